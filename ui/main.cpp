// Vanemark: puts a vector arrow on an OziExplorer map as a track file.
#include <QApplication>

#include "mapapi/ozi_api.h"
#include "settings/settings.h"
#include "ui/desktop_opener.h"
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
  // OziExplorer's API library is a Windows DLL: here the map program is the
  // one the desktop opens each file type with.
  const std::unique_ptr<vanemark::OziApi> ozi = vanemark::MakeAbsentOziApi();
  vanemark::QtDesktopOpener desktop;
  vanemark::TfrmMainMenu window({*ozi, messages, vanemark::ProgramFolder(), &desktop});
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
