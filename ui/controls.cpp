#include "ui/controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <limits>

#include "ui/messages.h"

namespace vanemark {

namespace {

// While a masked box takes the focus back after a refused exit, the control
// that briefly had it was never really entered or left.
int gRefusals = 0;

}  // namespace

QFont DesignedFont(int pixelSize) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixelSize);
  return font;
}

bool ExitRefusalPending() { return gRefusals > 0; }

bool IsFocusMoveWithinWindow(Qt::FocusReason reason) {
  return gRefusals == 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (IsFocusMoveWithinWindow(event->reason())) emit Entered();
}

void TEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (IsFocusMoveWithinWindow(event->reason())) emit Exited();
}

// ---------------------------------------------------------------------------

namespace {

// Characters with a meaning of their own in Qt's masks.
bool IsQtMaskSpecial(QChar c) { return QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};").contains(c); }

constexpr QChar kQtBlank = QLatin1Char('_');

}  // namespace

TMaskEdit::TMaskEdit(Messages& messages, QWidget* parent) : QLineEdit(parent), messages_(messages) {}

void TMaskEdit::SetEditMask(const QString& mask) {
  mask_ = mask;
  slots_.clear();
  QString qtMask;
  for (int i = 0; i < mask.size(); ++i) {
    const QChar c = mask[i];
    if (c == QLatin1Char(';')) break;
    if (c == QLatin1Char('0')) {
      qtMask += QLatin1Char('9');
      slots_.push_back(Slot::Digit);
    } else if (c == QLatin1Char('L')) {
      qtMask += QLatin1Char('A');
      slots_.push_back(Slot::Letter);
    } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
      qtMask += c;
    } else {
      QChar literal = c;
      if (c == QLatin1Char('\\') && i + 1 < mask.size()) literal = mask[++i];
      if (IsQtMaskSpecial(literal)) qtMask += QLatin1Char('\\');
      qtMask += literal;
      slots_.push_back(Slot::Fixed);
    }
  }
  // Qt keeps the old characters where they fit the new mask; our callers
  // always write the text afresh after changing the mask.
  setInputMask(qtMask + QLatin1Char(';') + kQtBlank);
  setModified(false);
}

void TMaskEdit::SetText(const QString& text) {
  setText(QString());
  for (int i = 0; i < slots_.size() && i < text.size(); ++i) {
    const QChar c = text[i];
    const bool fits = (slots_[i] == Slot::Digit && c.isDigit()) || (slots_[i] == Slot::Letter && c.isLetter());
    if (!fits) continue;
    setCursorPosition(i);
    insert(QString(c));
  }
  setCursorPosition(0);
  setModified(false);
  lastSet_ = Text();
}

QString TMaskEdit::Text() const {
  QString text = displayText();
  for (int i = 0; i < text.size() && i < slots_.size(); ++i) {
    if (slots_[i] != Slot::Fixed && text[i] == kQtBlank) text[i] = QLatin1Char(' ');
  }
  return text;
}

bool TMaskEdit::HasEmptyRequired() const {
  const QString text = Text();
  for (int i = 0; i < slots_.size(); ++i) {
    if (slots_[i] != Slot::Fixed && (i >= text.size() || text[i] == QLatin1Char(' '))) return true;
  }
  return false;
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (IsFocusMoveWithinWindow(event->reason())) emit Entered();
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (!IsFocusMoveWithinWindow(event->reason())) return;
  if (isModified() && HasEmptyRequired()) {
    messages_.Beep();
    ++gRefusals;
    // Take the focus back once the event that moved it is done, so that a
    // button pressed to leave the box loses its press and does not fire.
    QTimer::singleShot(0, this, [this] {
      setFocus(Qt::OtherFocusReason);
      --gRefusals;
      messages_.Error(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
    });
    return;
  }
  emit Exited();
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && isModified()) {
    SetText(lastSet_);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {
  // The box itself takes any whole number; the limits are applied by us,
  // after the exit handler has seen what was typed.
  setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

void TSpinEdit::SetLimits(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  SetValue(value());
}

int TSpinEdit::Clamped(int value) const {
  if (minimum_ == maximum_) return value;
  return std::clamp(value, minimum_, maximum_);
}

int TSpinEdit::Value() const {
  bool ok = false;
  const int value = text().trimmed().toInt(&ok);
  return ok ? value : minimum_;
}

void TSpinEdit::SetValue(int value) { setValue(Clamped(value)); }

QValidator::State TSpinEdit::validate(QString& input, int&) const {
  const QString text = input.trimmed();
  if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+")) {
    return QValidator::Intermediate;
  }
  bool ok = false;
  text.toInt(&ok);
  if (ok) return QValidator::Acceptable;
  // Digits that would overflow can't be typed; anything else isn't a number.
  return QValidator::Invalid;
}

int TSpinEdit::valueFromText(const QString& text) const {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : minimum_;
}

void TSpinEdit::fixup(QString& input) const {
  bool ok = false;
  input.trimmed().toInt(&ok);
  if (!ok) input = QString::number(minimum_);
}

void TSpinEdit::stepBy(int steps) {
  const long long next = static_cast<long long>(Value()) + steps;
  const long long limited =
      std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  SetValue(static_cast<int>(limited));
  selectAll();
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  const bool ownMove = IsFocusMoveWithinWindow(event->reason());
  if (ownMove) emit Exited();
  QSpinBox::focusOutEvent(event);
  if (ownMove) SetValue(Value());
}

}  // namespace vanemark
