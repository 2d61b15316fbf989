#pragma once

#include <string>

// Shows the text in a modal dialog with one "OK" button and waits until it is closed.
void ShowMessage(const std::string& text);
