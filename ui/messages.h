// The one way the windows show message boxes, so that tests can read the
// texts and give the answers. Every box shows its text as plain text: a
// path such as "a<b.plt" is a name, not markup.
#pragma once

#include <QString>

class QWidget;

namespace vanemark {

class Messages {
 public:
  virtual ~Messages() = default;
  // An error box with an OK button.
  virtual void Error(const QString& text) = 0;
  // A warning box with an OK button.
  virtual void Warning(const QString& text) = 0;
  // A warning box with Yes and No; true only for Yes.
  virtual bool AskYesNo(const QString& text) = 0;
  // An information box with an OK button.
  virtual void Information(const QString& text) = 0;
  // The short system sound of a refused entry.
  virtual void Beep() = 0;
};

// Real message boxes over `parent`.
class QtMessages : public Messages {
 public:
  explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void Error(const QString& text) override;
  void Warning(const QString& text) override;
  bool AskYesNo(const QString& text) override;
  void Information(const QString& text) override;
  void Beep() override;

 private:
  QWidget* parent_;
};

}  // namespace vanemark
