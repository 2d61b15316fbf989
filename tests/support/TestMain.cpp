#include <gtest/gtest.h>

#include <QApplication>

#include "platform/shell/Application.h"

// Every test program runs real Qt widgets, on the offscreen platform unless told otherwise, and
// plays its cues into SDL's silent driver: a test run never sounds through the speakers.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication qt(argc, argv);
  TApplication application;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
