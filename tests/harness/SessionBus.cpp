/*
 * Runs a D-Bus session daemon in the foreground, behind the command prefix in runAs if there is
 * one, and has it print its address to FDaemon's pipe.
 */
#include "tests/harness/SessionBus.h"

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

SessionBus::SessionBus(const std::vector<std::string>& runAs)
    : FDaemon(
          "dbus",
          [&](int pipe) {
            std::vector<std::string> command = runAs;
            command.insert(command.end(), {"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                           "--print-address=" + std::to_string(pipe)});
            return command;
          },
          10s) {}
