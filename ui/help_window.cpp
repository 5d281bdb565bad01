/*
 * Builds a fixed-size window of read-only text and shrinks the font until the whole text fits
 * without scrolling. The constructor fills the text box before fitting it, and each showing
 * centres the window on the primary screen. frmHelp ties the rest together: ShowHelp runs the
 * window it points to or makes one, and closing empties it before the object is deleted, so a
 * later call starts with a new window.
 */
#include "ui/help_window.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include "forms/control_design.h"
#include "forms/dialog_design.h"
#include "forms/font_fit.h"
#include "forms/window_texts.h"
#include "ui/controls.h"

namespace vanemark {

TfrmHelp* frmHelp = nullptr;

TfrmHelp::TfrmHelp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(QString::fromLatin1(kHelpCaption));
  const tHelpDesign& design = HelpDesign();
  setFixedSize(design.Form.Width, design.Form.Height);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  SetBounds(Memo1, design.Memo1);
  Memo1->setReadOnly(true);
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  QPalette tooltip = Memo1->palette();
  tooltip.setColor(QPalette::Base, tooltip.color(QPalette::ToolTipBase));
  tooltip.setColor(QPalette::Text, tooltip.color(QPalette::ToolTipText));
  Memo1->setPalette(tooltip);
  QStringList lines;
  for (const std::string& line : HelpLines()) lines << QString::fromLatin1(line);
  Memo1->setPlainText(lines.join(QLatin1Char('\n')));
  FitText();

  btnClose = new QPushButton(QString::fromLatin1(kHelpCloseButton), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  SetBounds(btnClose, design.btnClose);
  // A push button in a dialog is auto-default unless told otherwise, and Enter would then press
  // it.
  btnClose->setAutoDefault(false);
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  setTabOrder(Memo1, btnClose);
}

TfrmHelp::~TfrmHelp() {
  if (frmHelp == this) frmHelp = nullptr;
}

// close() reaches done() through the dialog's reject(), so the button ends the window just as
// Escape does.
void TfrmHelp::btnCloseClick() { close(); }

void TfrmHelp::FitText() {
  // The room for text: the box less its frame, its scroll bar and the
  // document's margins.
  const int frame = 2 * Memo1->frameWidth();
  const int margin = 2 * static_cast<int>(Memo1->document()->documentMargin());
  const int scrollBar = Memo1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Memo1);
  const int width = Memo1->width() - frame - margin - scrollBar - 1;
  const int height = Memo1->height() - frame - margin;
  QFont font = DesignedFont(kHelpFontPixels);
  const auto lines = static_cast<int>(HelpLines().size());
  // Each candidate size is measured by the longest line and by the line count times the line
  // spacing: 40 lines at a spacing of 15 pixels need a height of 600.
  font.setPixelSize(FittingFontPixels(kHelpFontPixels, {width, height}, [&](int pixels) {
    QFont smaller = font;
    smaller.setPixelSize(pixels);
    const QFontMetrics metrics(smaller);
    int widest = 0;
    for (const std::string& line : HelpLines()) {
      widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(line)));
    }
    return tTextExtent{widest, metrics.lineSpacing() * lines};
  }));
  Memo1->setFont(font);
}

void TfrmHelp::showEvent(QShowEvent* event) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(event);
}

void TfrmHelp::done(int result) {
  QDialog::done(result);
  // Cleared here and not left to the destructor: the deletion waits for the event loop, and a
  // ShowHelp before then would reuse a window about to go.
  if (frmHelp == this) frmHelp = nullptr;
  deleteLater();
}

void ShowHelp() {
  if (frmHelp == nullptr) frmHelp = new TfrmHelp;
  frmHelp->exec();
}

}  // namespace vanemark
