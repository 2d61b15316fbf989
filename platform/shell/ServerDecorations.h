#pragma once

// On a Wayland compositor that draws the title bars itself, the toolkit is told to draw none:
// its own would need the OpenGL stack loaded (some 50 MiB). Elsewhere nothing changes. To be
// called once the toolkit is up, before the first window is shown.
void LeaveTitleBarsToCompositor();
