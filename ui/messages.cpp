#include "ui/messages.h"

#include <QApplication>
#include <QMessageBox>

namespace vanemark {

namespace {

struct Counting {
  explicit Counting(int& count) : count_(count) { ++count_; }
  ~Counting() { --count_; }
  int& count_;
};

QMessageBox::StandardButton Show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                 const QString& text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, title, text, buttons, parent);
  box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtMessages::Error(const QString& text) {
  Counting count(showing_);
  Show(parent_, QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessages::Warning(const QString& text) {
  Counting count(showing_);
  Show(parent_, QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessages::AskYesNo(const QString& text) {
  Counting count(showing_);
  return Show(parent_, QMessageBox::Warning, QStringLiteral("Warning"), text,
              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void QtMessages::Information(const QString& text) {
  Counting count(showing_);
  Show(parent_, QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok,
       QMessageBox::Ok);
}

void QtMessages::Beep() { QApplication::beep(); }

QString ErrorText(const QString& message) {
  if (message.endsWith(QLatin1Char('.'))) return message;
  return message + QLatin1Char('.');
}

}  // namespace vanemark
