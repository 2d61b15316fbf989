#include "platform/MessageDialog.h"

#include "platform/MessageWindow.h"

void ShowMessage(const std::string& text) {
  ShowMessageWindow("MessageDialog", text);
}
