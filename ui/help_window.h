// The help window: how to use the program, as read-only text.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace vanemark {

class TfrmHelp : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmHelp(QWidget* parent = nullptr);
  ~TfrmHelp() override;

  QPlainTextEdit* Memo1;
  QPushButton* btnClose;

  void btnCloseClick();

 private:
  // Each line of the text reads as one line, and all of them fit the first
  // view: the font gets smaller until they do.
  void FitText();

 protected:
  void showEvent(QShowEvent* event) override;
  // Every way of closing frees the window once control is back in the
  // event loop.
  void done(int result) override;
};

// The window that exists, or null; cleared when it closes.
extern TfrmHelp* frmHelp;

// Opens the help window modally, making a new one when there is none.
void ShowHelp();

}  // namespace vanemark
