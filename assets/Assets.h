#pragma once

#include <QIcon>
#include <cstdint>
#include <span>

// The pictures stored inside the program file.
// The board's background photograph: a 448 × 320 baseline JPEG.
std::span<const std::uint8_t> BackgroundPicture();
// The program icon, drawn at each size from 16 × 16 to 128 × 128 px.
QIcon ProgramIcon();
