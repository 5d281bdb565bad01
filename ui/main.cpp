// Vanemark: puts a vector arrow on an OziExplorer map as a track file.
#include <QApplication>

#include "mapapi/ozi_api.h"
#include "settings/settings.h"
#include "ui/folder_dialog.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/messages.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vanemark"));
  // Lets the desktop match the window to its menu entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("vanemark"));

  vanemark::QtMessages messages;
  const std::unique_ptr<vanemark::OziApi> ozi = vanemark::OpenOziApi();
  vanemark::TfrmMainMenu window({*ozi, messages, vanemark::ProgramFolder()});
  messages.SetParent(&window);
  window.FormCreate();
  // The folder chooser and the help window exist from the start, hidden;
  // each frees itself when closed and is made anew when next asked for.
  vanemark::frmDirectoryDlg = new vanemark::TfrmDirectoryDlg;
  vanemark::frmHelp = new vanemark::TfrmHelp;
  window.show();
  const int result = app.exec();
  delete vanemark::frmDirectoryDlg;
  delete vanemark::frmHelp;
  return result;
}
