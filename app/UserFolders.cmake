# The player's folders an install goes into: the data folder (XDG_DATA_HOME, or
# ~/.local/share) and the folder of commands (BINDIR, or ~/.local/bin).
set(data_home "$ENV{XDG_DATA_HOME}")
if(NOT data_home)
  set(data_home "$ENV{HOME}/.local/share")
endif()
set(bin_home "$ENV{BINDIR}")
if(NOT bin_home)
  set(bin_home "$ENV{HOME}/.local/bin")
endif()
set(command "${bin_home}/plinkar")
