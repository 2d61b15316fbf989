// The application object: the program title, the program file, file error messages.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/base/Exceptions.h"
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

struct ErrorCase {
  int err;
  const char* message;
};

class FileErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FileErrorTest, HasTheGamesWording) {
  const EInOutError error = EInOutError::FromErrno(GetParam().err);
  EXPECT_STREQ(error.what(), GetParam().message);
  EXPECT_EQ(error.ErrorCode, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FileErrorTest,
    ::testing::Values(ErrorCase{ENOENT, "File not found"}, ErrorCase{ENOTDIR, "File not found"},
                      ErrorCase{EACCES, "File access denied"},
                      ErrorCase{EROFS, "File access denied"}, ErrorCase{ENOSPC, "Disk full"},
                      ErrorCase{EFBIG, "Disk full"}, ErrorCase{EIO, "I/O error 5"},
                      ErrorCase{EISDIR, "I/O error 21"}));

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
