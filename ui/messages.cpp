/*
 * Builds and runs modal Qt message boxes over a parent widget. The QtMessages methods hand their
 * icon, caption kind and buttons to one local helper, which returns the button that ended the box;
 * only the yes-or-no question uses that answer.
 */
#include "ui/messages.h"

#include <QApplication>
#include <QMessageBox>

#include "forms/main_menu_logic.h"

namespace vanemark {

namespace {

QMessageBox::StandardButton Show(QWidget* parent, QMessageBox::Icon icon, tBox kind, const QString& text,
                                 QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, QString::fromLatin1(BoxCaption(kind)), text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtMessages::Error(const QString& text) {
  Show(parent_, QMessageBox::Critical, tBox::Error, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessages::Warning(const QString& text) {
  Show(parent_, QMessageBox::Warning, tBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessages::AskYesNo(const QString& text) {
  // No is the default button, so pressing Enter at once does not agree. Escape or closing the box
  // also gives No, which the comparison turns into false.
  return Show(parent_, QMessageBox::Warning, tBox::YesNo, text, QMessageBox::Yes | QMessageBox::No,
              QMessageBox::No) == QMessageBox::Yes;
}

void QtMessages::Information(const QString& text) {
  Show(parent_, QMessageBox::Information, tBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessages::Beep() { QApplication::beep(); }

}  // namespace vanemark
