// The wording of the game's errors.

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/base/Exceptions.h"

namespace {

struct ErrorCase {
  int err;
  const char* message;
};

class FileErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FileErrorTest, HasTheGamesWording) {
  const EInOutError error = EInOutError::FromErrno(GetParam().err);
  EXPECT_STREQ(error.what(), GetParam().message);
  // The code stays the raw errno even where the wording is shared: ENOTDIR reads as "File not
  // found" but is not turned into ENOENT.
  EXPECT_EQ(error.ErrorCode, GetParam().err);
}

// An error without wording of its own shows its number, 5 for EIO and 21 for EISDIR on Linux.
INSTANTIATE_TEST_SUITE_P(
    Errors, FileErrorTest,
    ::testing::Values(ErrorCase{ENOENT, "File not found"}, ErrorCase{ENOTDIR, "File not found"},
                      ErrorCase{EACCES, "File access denied"},
                      ErrorCase{EROFS, "File access denied"}, ErrorCase{ENOSPC, "Disk full"},
                      ErrorCase{EFBIG, "Disk full"}, ErrorCase{EIO, "I/O error 5"},
                      ErrorCase{EISDIR, "I/O error 21"}));

}  // namespace
