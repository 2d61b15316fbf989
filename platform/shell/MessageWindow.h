#pragma once

#include <QIcon>
#include <string>

// The modal window that the message dialog and the error display share: the text word-wrapped
// at half the screen's width, the icon (if any) at its left, one "OK" button that Enter and Esc
// press, captioned with the program title and wide enough for a title bar to show all of the
// caption; centred on the screen. When it closes, the window that was active before is active
// again, with the focus on the control that had it.
void ShowMessageWindow(const char* objectName, const std::string& text, const QIcon& icon = {});
