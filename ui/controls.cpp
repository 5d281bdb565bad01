/*
 * Adapts Qt's edit and spin boxes to texts kept as bytes and to handlers that run when the focus
 * enters or leaves a box. Text passes through the conversion functions on its way in and out, one
 * pair for each encoding. The focus handlers share one test of the focus reason, so a message box
 * opened by a handler doesn't set off another exit. The masked box must get its mask before its
 * text, since the mask decides where each character goes. The spin box reads its text afresh for
 * each value and applies its own limits, not Qt's range.
 */
#include "ui/controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStringDecoder>
#include <limits>

#include "forms/spin_box.h"
#include "geo/edit_mask.h"

namespace vanemark {

QFont DesignedFont(int pixelSize) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixelSize);
  return font;
}

void SetBounds(QWidget* widget, const tBounds& bounds) {
  widget->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

bool IsFocusMoveWithinWindow(Qt::FocusReason reason) {
  // Every other reason counts as a move, including Tab, a mouse click and a plain setFocus() call,
  // which gives OtherFocusReason.
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QString FromSystemText(const std::string& bytes) {
  return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToSystemText(const QString& text) { return text.toLocal8Bit().toStdString(); }

// Coordinate texts are Windows-1252, which agrees with Latin-1 on every
// character they can hold.
QString FromCoordinateText(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToCoordinateText(const QString& text) { return text.toLatin1().toStdString(); }

QString FromMessageText(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  // The decoder runs only when its result is converted to a QString, so this must stay a QString,
  // and come before hasError(). For example, "45" followed by the byte B0 is not valid UTF-8 and
  // is read again as "45°".
  const QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!utf8.hasError()) return text;
  return FromCoordinateText(bytes);
}

// ---------------------------------------------------------------------------

void TEdit::SetBytes(const std::string& bytes) {
  bytes_ = bytes;
  // Decoding may replace bytes that are not valid in the system's encoding, so the decoded form is
  // kept for Bytes() to compare with.
  shown_ = FromSystemText(bytes);
  setText(shown_);
}

// The comparison is by text, not by the modified flag: an edit that is typed back to the same text
// gives the original bytes again.
std::string TEdit::Bytes() const { return text() == shown_ ? bytes_ : ToSystemText(text()); }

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

void TMaskEdit::SetEditMask(const std::string& mask) {
  mask_ = tEditMask(mask);
  // The same mask in Qt's words, for the editing itself.
  QString qtMask;
  const std::string blank = mask_.Blank();
  // Here i runs over the characters of the mask and at over the positions of the text. They drift
  // apart at '>', '<' and '\', which take up no position. The first ';' ends the part that
  // describes positions.
  for (size_t i = 0, at = 0; i < mask.size() && mask[i] != ';'; ++i) {
    if (mask[i] == '>' || mask[i] == '<') {
      qtMask += QLatin1Char(mask[i]);
      continue;
    }
    if (mask[i] == '\\') ++i;
    switch (mask_.SlotAt(at)) {
      case tEditMask::tSlot::Digit:
        qtMask += QLatin1Char('9');
        break;
      case tEditMask::tSlot::Letter:
        qtMask += QLatin1Char('A');
        break;
      case tEditMask::tSlot::Fixed: {
        const QChar literal = QChar::fromLatin1(blank[at]);
        // A fixed 'N' must go out as "\N", or Qt would take it for a slot; a '.' needs no
        // backslash.
        if (IsQtMaskSpecial(literal)) qtMask += QLatin1Char('\\');
        qtMask += literal;
        break;
      }
    }
    ++at;
  }
  // Qt keeps the old characters where they fit the new mask; our callers
  // always write the text afresh after changing the mask.
  setInputMask(qtMask + QLatin1Char(';') + kQtBlank);
  // A new mask is not an edit by the user.
  setModified(false);
}

void TMaskEdit::SetText(const std::string& text) {
  const std::string fitted = mask_.Fit(text);
  setText(QString());
  // Each character is inserted at its own position, so a blank leaves its slot empty and the ones
  // after it don't shift. With slots digit, digit, fixed, digit and the text " 5.2", the 5 goes in
  // at 1 and the 2 at 3.
  for (size_t i = 0; i < fitted.size(); ++i) {
    if (mask_.SlotAt(i) == tEditMask::tSlot::Fixed || fitted[i] == ' ') continue;
    setCursorPosition(static_cast<int>(i));
    insert(QString(QChar::fromLatin1(fitted[i])));
  }
  setCursorPosition(0);
  setModified(false);
  // Read back from the box, so that Escape restores what the slots really took.
  lastSet_ = Text();
}

std::string TMaskEdit::Text() const {
  // text() would leave out the empty slots and shift what follows them; displayText() keeps every
  // position. A fixed '_' stays, because only open slots are turned into spaces.
  QString text = displayText();
  for (int i = 0; i < text.size(); ++i) {
    if (mask_.SlotAt(static_cast<size_t>(i)) != tEditMask::tSlot::Fixed && text[i] == kQtBlank) {
      text[i] = QLatin1Char(' ');
    }
  }
  return ToCoordinateText(text);
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
  // SetText clears the modified flag, so a second Escape goes on to QLineEdit like any other key.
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

void TSpinEdit::SetLimits(int32_t minimum, int32_t maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  // The value already in the box is brought within the new limits at once.
  SetValue(value());
}

std::string TSpinEdit::Text() const { return text().toStdString(); }

int32_t TSpinEdit::Value() const { return SpinValue(Text(), minimum_); }

void TSpinEdit::SetValue(int32_t value) { setValue(SpinLimited(value, minimum_, maximum_)); }

QValidator::State TSpinEdit::validate(QString& input, int&) const {
  // Digits that would overflow can't be typed; anything else isn't a number.
  const std::string text = input.trimmed().toStdString();
  // Qt refuses a keystroke that makes the text Invalid, but lets an Intermediate one stand while
  // typing goes on.
  if (!CanBecomeWholeNumber(text)) return QValidator::Invalid;
  return ReadWholeNumber(text) ? QValidator::Acceptable : QValidator::Intermediate;
}

int TSpinEdit::valueFromText(const QString& text) const { return SpinValue(text.toStdString(), minimum_); }

void TSpinEdit::fixup(QString& input) const {
  input = QString::number(SpinValue(input.toStdString(), minimum_));
}

// Steps from the number in the text, even if Qt has not taken it over yet, and keeps the result
// within our limits.
void TSpinEdit::stepBy(int steps) {
  SetValue(SpinStepped(Value(), steps));
  selectAll();
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  const bool ownMove = IsFocusMoveWithinWindow(event->reason());
  // Sent before the base class handles the event, since that may rewrite the text. With limits 1
  // to 100 and 250 typed, the handler still reads 250, and the SetValue below then makes it 100.
  if (ownMove) emit Exited();
  QSpinBox::focusOutEvent(event);
  if (ownMove) SetValue(Value());
}

}  // namespace vanemark
