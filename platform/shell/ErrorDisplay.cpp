/*
 * Gives an error's text its closing full stop and shows it in a modal message window.
 */
#include "platform/shell/ErrorDisplay.h"

#include <QApplication>
#include <QStyle>

#include "platform/shell/MessageWindow.h"

std::string ErrorDisplayText(const std::string& message) {
  // "Unknown error" gains a "."; the unsigned cast makes UTF-8 bytes count as above '.' too.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

void ShowErrorDisplay(const std::string& message) {
  ShowMessageWindow("ErrorDisplay", ErrorDisplayText(message),
                    QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical));
}
