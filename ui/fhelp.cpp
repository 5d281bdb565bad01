/*
 * Shows a fixed usage text in a modal, read-only window. ShowHelp makes the dialog, keeps it in
 * the global frmHelp and runs it until it is closed. Each way of closing ends in done, which
 * clears the global and has the dialog delete itself, so the next ShowHelp builds a fresh one.
 */
#include "ui/fhelp.h"

#include "ui/controls.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace vanemark {

TfrmHelp* frmHelp = nullptr;

// Each list element becomes one line of the memo and an empty QString a blank one. Neighbouring
// literals inside one QStringLiteral are joined by the compiler, so they stay on a single line
// that the memo wraps to its width.
QStringList HelpLines() {
  return {
      QStringLiteral("Using Vanemark"),
      QStringLiteral("-------------------------"),
      QString(),
      QStringLiteral("Vanemark is a simple utility to help you to draw a vector arrow onto the map. Your "
                     "arrow's size is specified in metres, so the "),
      QStringLiteral("arrow will scale when you zoom in and out."),
      QString(),
      QStringLiteral("Use:"),
      QStringLiteral("---------"),
      QStringLiteral("This program wants you to have the Oziexplorer API installed. If you do not have it "
                     "installed, the program will continue to function "),
      QStringLiteral("but will NOT interact with Ozi.  You'll have to set the point manually and will then "
                     "also have to load the generated Track "),
      QStringLiteral("File manually. "),
      QString(),
      QStringLiteral("If you have the Ozi API installed, start OziExplorer first. "),
      QStringLiteral("Next, start Vanemark, selecting your desired position format. "),
      QStringLiteral("In OziExplorer. DOUBLE-CLICK on the point where you want your arrow's tip placed. "),
      QStringLiteral("Back in Vanemark, TAB through the LAT and LON text-entry fields. They should be "
                     "automatically populated with a position. "),
      QStringLiteral("Feel free to make manual adjustments to this position, or to capture a totally new "
                     "one. "),
      QString(),
      QStringLiteral("Decide on the length of your desired arrow, in metres, as well as the heading (in "
                     "degrees TRUE), then select a directory to "),
      QStringLiteral("place your resulting track file, as well as a name for the file. "),
      QString(),
      QStringLiteral("If you want Vanemark to load your trackfile (and the API is functional) then check the "
                     "box titled \"LOAD TRACKFILE IN OZI'. "),
      QString(),
      QStringLiteral("When you're happy with the parameters, click on the Create button. The file will be "
                     "created and dropped into your chosen "),
      QStringLiteral("directory. If you have checked the autoload checkbox then your tracklog will be loaded "
                     "at track 50. "),
  };
}

TfrmHelp::TfrmHelp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(QStringLiteral("Halocast Help"));
  setFixedSize(780, 580);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(1, 5, 767, 512);
  Memo1->setReadOnly(true);
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setFont(DesignedFont(13));
  // Base and Text are replaced together: taking only the tooltip background could leave the text
  // unreadable under a dark theme.
  QPalette tooltip = Memo1->palette();
  tooltip.setColor(QPalette::Base, tooltip.color(QPalette::ToolTipBase));
  tooltip.setColor(QPalette::Text, tooltip.color(QPalette::ToolTipText));
  Memo1->setPalette(tooltip);
  Memo1->setPlainText(HelpLines().join(QLatin1Char('\n')));

  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setGeometry(659, 525, 75, 25);
  // Push buttons in a QDialog are auto-default unless told otherwise. With this off, Enter does
  // not close the window; Space on the button, Alt+C and Escape do.
  btnClose->setAutoDefault(false);
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  setTabOrder(Memo1, btnClose);
}

TfrmHelp::~TfrmHelp() {
  // The comparison matters because deletion is deferred: by now frmHelp may already point to a
  // newer dialog, which must not be forgotten.
  if (frmHelp == this) frmHelp = nullptr;
}

// close() leads through reject() to done, so the button needs no clean-up of its own.
void TfrmHelp::btnCloseClick() { close(); }

void TfrmHelp::showEvent(QShowEvent* event) {
  // Centred on the full screen, task bars included. On 1920 x 1080 the centre is (959, 539), less
  // half of 780 x 580 gives (569, 249). Without a screen the position is left alone.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(event);
}

// exec() is still running on this object when done is called, so the dialog is only marked for
// deletion here; a plain delete would pull it from under its own event loop.
void TfrmHelp::done(int result) {
  QDialog::done(result);
  if (frmHelp == this) frmHelp = nullptr;
  deleteLater();
}

void ShowHelp() {
  if (frmHelp == nullptr) frmHelp = new TfrmHelp;
  frmHelp->exec();
}

}  // namespace vanemark
