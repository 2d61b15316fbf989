# Runs first at install time. A file named plinkar in the folder of commands that is no link is
# the player's own: it is kept, and nothing is installed.
include("${CMAKE_CURRENT_LIST_DIR}/UserFolders.cmake")
if(EXISTS "${command}" AND NOT IS_SYMLINK "${command}")
  message(FATAL_ERROR "${command} is there already and is no link to the game; it stays as it "
                      "is. Move it away, or name another folder for the command with BINDIR=.")
endif()
