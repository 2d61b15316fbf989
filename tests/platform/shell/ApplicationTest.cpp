// The application object: the program title, the program file, the error display's text.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/shell/Application.h"
#include "platform/shell/MessageWindow.h"

namespace {

struct TitleCase {
  const char* exePath;
  const char* title;
};

class ProgramTitleTest : public ::testing::TestWithParam<TitleCase> {};

// The file's name cut at its first '.', its first character kept, every further letter lower.
TEST_P(ProgramTitleTest, FollowsTheProgramFileName) {
  EXPECT_EQ(ProgramTitle(GetParam().exePath), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ProgramTitleTest,
    ::testing::Values(TitleCase{"/opt/games/Plinkar", "Plinkar"},
                      TitleCase{"/usr/bin/plinkar", "plinkar"},
                      TitleCase{"/x/PLINKAR.Game.bin", "Plinkar"},
                      TitleCase{"/x.y/My_Game2", "My_game2"}, TitleCase{"/x/.hidden", ""},
                      // Letters, not bytes: capitals beyond ASCII lower too.
                      TitleCase{"/x/PLINKÄR", "Plinkär"}, TitleCase{"/x/ÄÖÜ.exe", "Äöü"},
                      TitleCase{"/x/ÉCOLE", "École"}, TitleCase{"/x/ΠΛΙΝΚΑΡ", "Πλινκαρ"},
                      TitleCase{"/x/ИГРА", "Игра"}, TitleCase{"/x/𐐀𐐀", "𐐀𐐨"},
                      TitleCase{"/x/GAME½-2", "Game½-2"},
                      // A name that is not UTF-8 reads as Windows-1252.
                      TitleCase{"/x/PLINK\xC4R", "Plinkär"}));

TEST(Application, ExeNameIsTheRealProgramFile) {
  const std::filesystem::path exe = Application->ExeName();
  EXPECT_TRUE(exe.is_absolute());
  EXPECT_EQ(exe.filename(), "test_shell");
  EXPECT_TRUE(std::filesystem::is_regular_file(exe));
  EXPECT_EQ(Application->Title(), "test_shell");
}

struct DisplayCase {
  const char* message;
  const char* shown;
};

class ErrorTextTest : public ::testing::TestWithParam<DisplayCase> {};

// A "." is added when the last character sorts after ".".
TEST_P(ErrorTextTest, EndsTheMessage) {
  EXPECT_EQ(ErrorDisplayText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, ErrorTextTest,
                         ::testing::Values(DisplayCase{"File not found", "File not found."},
                                           DisplayCase{"I/O error 5", "I/O error 5."},
                                           DisplayCase{"'x' is not a valid integer value",
                                                       "'x' is not a valid integer value."},
                                           DisplayCase{"Done.", "Done."},
                                           DisplayCase{"Stop!", "Stop!"}, DisplayCase{"a,", "a,"},
                                           DisplayCase{"a/", "a/."}, DisplayCase{"", ""},
                                           DisplayCase{"\xC3\xA9", "\xC3\xA9."}));

}  // namespace
