#pragma once

#include <string>

// The game's two message windows share one modal window: the text word-wrapped at half the
// screen's width, one "OK" button that Enter and Esc press, captioned with the program title and
// wide enough for a title bar to show all of the caption; centred on the screen. When it
// closes, the window that was active before is active again, with the focus on the control that
// had it.

// The message dialog: shows the text and waits until it is closed.
void ShowMessage(const std::string& text);

// The text the error display shows: the message, with "." added when its last character
// sorts after ".".
std::string ErrorDisplayText(const std::string& message);

// The error display: the message beside the error icon.
void ShowErrorDisplay(const std::string& message);
