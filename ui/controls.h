// Edit boxes that behave as the main window needs: enter and exit signals
// that ignore focus moving to and from other windows (our own message
// boxes included), a masked box, and a spin box that lets an out-of-range
// number be typed and stored before it is corrected. What a box's text
// means is the library's business (forms/forms.h); these only hold it.
#pragma once

#include <QFont>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <string>

#include "forms/dialog_design.h"
#include "forms/spin_box.h"
#include "geo/edit_mask.h"

namespace vanemark {

// The windows' font: "MS Sans Serif" where the system has it, else Qt's
// nearest, at a character height of `pixelSize` pixels.
QFont DesignedFont(int pixelSize);

// Puts `widget` at the place and size of its design.
void SetBounds(QWidget* widget, const tBounds& bounds);

// True for focus changes between controls of the window, false for the
// window itself losing or regaining the focus (another window, a message
// box, a menu).
bool IsFocusMoveWithinWindow(Qt::FocusReason reason);

// Texts as the windows show them, and back: folder and file names in the
// system's encoding, coordinate texts in Windows-1252, and messages, which
// may hold either (a text that is not UTF-8 is read as Windows-1252).
QString FromSystemText(const std::string& bytes);
std::string ToSystemText(const QString& text);
QString FromCoordinateText(const std::string& bytes);
std::string ToCoordinateText(const QString& text);
QString FromMessageText(const std::string& bytes);

// A plain edit box that reports entering and leaving it, and gives back
// the very bytes it was set with as long as its text was not edited (a
// folder name need not be valid in any encoding).
class TEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

  void SetBytes(const std::string& bytes);
  std::string Bytes() const;

 signals:
  void Entered();
  void Exited();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::string bytes_;
  QString shown_;
};

// An edit box with a fixed-position input mask (see tEditMask). Text()
// holds a blank in every empty position; isModified() says whether it was
// edited since it was last set. Escape puts back the text last set, or the
// text the box showed when the focus last came in (see MarkEntered).
class TMaskEdit : public TEdit {
  Q_OBJECT
 public:
  explicit TMaskEdit(QWidget* parent = nullptr) : TEdit(parent) {}

  void SetEditMask(const std::string& mask);
  const tEditMask& EditMask() const { return mask_; }

  // Puts `text` in position by position, as tEditMask::Fit does. Clears
  // the modified flag.
  void SetText(const std::string& text);
  std::string Text() const;
  // The focus came into the box: Escape now brings back the text as it is,
  // so that it abandons only what is typed from here on. Leaves
  // isModified() as it is. Not for the focus that a refused box takes back.
  void MarkEntered() { lastSet_ = Text(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  tEditMask mask_;
  std::string lastSet_;
};

// A whole-number spin box. Limits with min == max mean no limits. Any
// whole number can be typed; Value() reads the text as it stands (see
// SpinValue), and only after Exited has been handled is a number outside
// the limits brought back to them.
class TSpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  void SetLimits(int32_t minimum, int32_t maximum);
  int32_t Value() const;
  std::string Text() const;
  // Sets the value, kept within the limits when they differ.
  void SetValue(int32_t value);

 signals:
  void Exited();

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  int valueFromText(const QString& text) const override;
  void fixup(QString& input) const override;
  void stepBy(int steps) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int32_t minimum_ = 0;
  int32_t maximum_ = 0;
};

}  // namespace vanemark
