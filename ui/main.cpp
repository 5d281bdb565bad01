// Vanemark: puts a vector arrow on an OziExplorer map as a track file.
#include <QApplication>

#include "mapapi/ds04api.h"
#include "settings/settings.h"
#include "ui/fmainmenu.h"
#include "ui/messages.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vanemark"));

  vanemark::QtMessages messages;
  const std::unique_ptr<vanemark::OziApi> ozi = vanemark::OpenOziApi();
  vanemark::TfrmMainMenu window({*ozi, messages, vanemark::ProgramFolder()});
  messages.SetParent(&window);
  window.show();
  return app.exec();
}
