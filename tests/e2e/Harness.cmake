# The harness that runs the real program on a private X server: the server, child processes,
# and reading the board off the screen. Shared by the end-to-end, install and memcheck tests
# and by the start-up benchmark, which may be built without the tests.
pkg_check_modules(PLINKAR_X REQUIRED IMPORTED_TARGET x11 xtst)
add_library(plinkar_x_harness STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AnnouncingServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChildProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenBoard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XSession.cpp
)
target_include_directories(plinkar_x_harness PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(plinkar_x_harness PUBLIC PkgConfig::PLINKAR_X)
set_target_properties(plinkar_x_harness PROPERTIES AUTOMOC OFF)
