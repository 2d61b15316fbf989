/*
 * Shows a plain text in the message window, without an icon.
 */
#include "platform/shell/MessageDialog.h"

#include "platform/shell/MessageWindow.h"

void ShowMessage(const std::string& text) {
  ShowMessageWindow("MessageDialog", text);
}
