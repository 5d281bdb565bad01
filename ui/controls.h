// Edit boxes that behave as the main window needs: enter and exit signals
// that ignore focus moving to and from other windows (our own message
// boxes included), a masked box with a check on exit, and a spin box that
// lets an out-of-range number be typed and stored before it is corrected.
#pragma once

#include <QFont>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <QVector>

namespace vanemark {

class Messages;

// The windows' font: "MS Sans Serif" where the system has it, else Qt's
// nearest, at a character height of `pixelSize` pixels.
QFont DesignedFont(int pixelSize);

// True for focus changes between controls of the window, false for the
// window itself losing or regaining the focus (another window, a message
// box, a menu).
bool IsFocusMoveWithinWindow(Qt::FocusReason reason);

// A masked box has refused to be left and is about to take the focus back:
// a button pressed to leave it must not act on that press.
bool ExitRefusalPending();

// A plain edit box that reports entering and leaving it.
class TEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

 signals:
  void Entered();
  void Exited();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// An edit box with a fixed-position input mask:
//   "0" a required digit, "L" a required letter, ">" capitals from here on,
//   "<" small letters, "\" takes the next character as it is; any other
//   character is fixed and part of the text. A ";" ends the mask.
// Text() holds a blank in every empty position. Leaving a box whose text
// was changed since it was last set, with a required position still empty,
// beeps, keeps the focus there and shows "Invalid input value.  Use escape
// key to abandon changes"; Exited is not sent. Escape puts back the text
// last set.
class TMaskEdit : public QLineEdit {
  Q_OBJECT
 public:
  TMaskEdit(Messages& messages, QWidget* parent = nullptr);

  void SetEditMask(const QString& mask);
  QString EditMask() const { return mask_; }

  // Puts `text` in position by position: a blank leaves its position empty,
  // a fixed character is taken as it stands. Clears the changed flag.
  void SetText(const QString& text);
  QString Text() const;

  // A required position is still empty.
  bool HasEmptyRequired() const;

 signals:
  void Entered();
  void Exited();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Slot { Fixed, Digit, Letter };

  Messages& messages_;
  QString mask_;
  QVector<Slot> slots_;
  QString lastSet_;
};

// A whole-number spin box. Limits with min == max mean no limits. Any
// whole number can be typed; Value() reads the text as it stands (a text
// that is no whole number reads as the minimum), and only after Exited has
// been handled is a number outside the limits brought back to them.
class TSpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  void SetLimits(int minimum, int maximum);
  int Value() const;
  // Sets the value, kept within the limits when they differ.
  void SetValue(int value);

 signals:
  void Exited();

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  int valueFromText(const QString& text) const override;
  void fixup(QString& input) const override;
  void stepBy(int steps) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int Clamped(int value) const;

  int minimum_ = 0;
  int maximum_ = 0;
};

}  // namespace vanemark
