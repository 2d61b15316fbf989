#pragma once

#include <cstdint>

// A colour value holds red in its lowest byte, then green, then blue (0x00BBGGRR).
using TColor = std::uint32_t;

// Converts the usual #RRGGBB notation into a colour value.
constexpr TColor Rgb(std::uint32_t rrggbb) {
  return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

constexpr std::uint8_t RedOf(TColor c) {
  return c & 0xFF;
}
constexpr std::uint8_t GreenOf(TColor c) {
  return (c >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(TColor c) {
  return (c >> 16) & 0xFF;
}

constexpr TColor clBlack = Rgb(0x000000);
constexpr TColor clWhite = Rgb(0xFFFFFF);
constexpr TColor clMaroon = Rgb(0x800000);
constexpr TColor clGreen = Rgb(0x008000);
constexpr TColor clOlive = Rgb(0x808000);
constexpr TColor clNavy = Rgb(0x000080);
constexpr TColor clPurple = Rgb(0x800080);
constexpr TColor clTeal = Rgb(0x008080);
constexpr TColor clRed = Rgb(0xFF0000);
constexpr TColor clYellow = Rgb(0xFFFF00);
constexpr TColor clFuchsia = Rgb(0xFF00FF);
constexpr TColor clSilver = Rgb(0xC0C0C0);
constexpr TColor clGray = Rgb(0x808080);
constexpr TColor clBtnFace = Rgb(0xF0F0F0);
constexpr TColor clBtnShadow = Rgb(0xA0A0A0);
constexpr TColor clBtnHighlight = Rgb(0xFFFFFF);
