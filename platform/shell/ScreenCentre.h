#pragma once

class QWidget;

// Places a top-level window in the middle of the screen before it is first shown, by its own
// size, since no frame is known yet. Once a window manager has framed it, it is centred once
// more with the frame, so what the player sees is in the middle. Without a window manager the
// window has no frame and stays where it is.
void CentreOnScreen(QWidget& window);
