#include "platform/ErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/Application.h"

std::string ErrorDisplayText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

void ShowErrorDisplay(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(Application->Title()),
                  QString::fromStdString(ErrorDisplayText(message)), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setObjectName("ErrorDisplay");
  box.exec();
}
