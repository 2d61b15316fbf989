#pragma once

#include <string>

// The text the error display shows: the message, with "." added when its last character
// sorts after ".".
std::string ErrorDisplayText(const std::string& message);

// Shows the message in a modal box with the error icon, captioned with the program title.
void ShowErrorDisplay(const std::string& message);
