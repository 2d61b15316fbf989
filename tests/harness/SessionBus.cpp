#include "tests/harness/SessionBus.h"

#include <chrono>
#include <vector>

using namespace std::chrono_literals;

SessionBus::SessionBus()
    : FDaemon(
          "dbus",
          [](int pipe) {
            return std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                            "--print-address=" + std::to_string(pipe)};
          },
          10s) {}
