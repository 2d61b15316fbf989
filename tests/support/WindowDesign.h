#pragma once

// The main window's design as the tests hold it: where each control sits on its parent, in
// pixels. The window must not change by a pixel, so these are the design's numbers written
// out once, for the offscreen window's tests and for the screen tests that click and look at
// the real program.

#include <array>
#include <stdexcept>
#include <string_view>

struct Rect {
  int Left, Top, Width, Height;
};

// The client area.
constexpr int DesignWidth = 632;
constexpr int DesignHeight = 407;
// The colour count the spinner shows before the player changes it.
constexpr int DesignColourCount = 5;

struct DesignPlace {
  std::string_view Name;
  Rect Bounds;
  std::string_view Parent;
};

constexpr std::array<DesignPlace, 12> DesignPlaces = {{
    {"Panel2", {0, 0, 632, 61}, "Form1"},
    {"Panel3", {468, 61, 164, 346}, "Form1"},
    {"Panel1", {0, 61, 468, 346}, "Form1"},
    {"VrGradient1", {4, 4, 624, 53}, "Panel2"},
    {"Image1", {9, 13, 448, 320}, "Panel1"},
    {"VrGradient2", {4, 4, 156, 338}, "Panel3"},
    {"Edit1", {56, 12, 97, 23}, "Panel3"},
    {"SpinEdit1", {108, 40, 45, 24}, "Panel3"},
    {"bStart", {12, 68, 141, 25}, "Panel3"},
    {"vScore", {48, 124, 65, 29}, "Panel3"},
    {"Memo1", {7, 176, 149, 145}, "Panel3"},
    {"xSound", {56, 324, 61, 17}, "Panel3"},
}};

// Labels size themselves to their text: only their top left corner is the design's.
constexpr std::array<DesignPlace, 5> DesignLabels = {{
    {"Label1", {12, 15, 0, 0}, "Panel3"},
    {"Label2", {13, 44, 0, 0}, "Panel3"},
    {"bteller", {40, 96, 0, 0}, "Panel3"},
    {"Label3", {48, 162, 0, 0}, "Panel3"},
    {"fcLabel1", {36, 9, 0, 0}, "Panel2"},
}};

constexpr Rect PlaceOf(std::string_view name) {
  for (const DesignPlace& place : DesignPlaces)
    if (place.Name == name) return place.Bounds;
  for (const DesignPlace& place : DesignLabels)
    if (place.Name == name) return place.Bounds;
  throw std::logic_error("the design has no control of that name");
}

constexpr Rect Header = PlaceOf("Panel2");
constexpr Rect BoardPanel = PlaceOf("Panel1");
constexpr Rect SidePanel = PlaceOf("Panel3");
// Inside the side panel.
constexpr Rect StartButton = PlaceOf("bStart");
constexpr Rect NameField = PlaceOf("Edit1");
constexpr Rect ColourSpinner = PlaceOf("SpinEdit1");
constexpr Rect SoundCheckBox = PlaceOf("xSound");
constexpr Rect HighScoreList = PlaceOf("Memo1");
