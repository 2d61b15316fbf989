/*
 * Runs a session bus daemon that prints its address to a pipe given by number.
 */
#include "tests/harness/MessageBus.h"

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

MessageBus::MessageBus(const std::vector<std::string>& runAs)
    : FDaemon(
          "dbus",
          [&](int pipe) {
            std::vector<std::string> command = runAs;
            // With --nofork the daemon stays the process that was started, not a detached child.
            command.insert(command.end(), {"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                           "--print-address=" + std::to_string(pipe)});
            return command;
          },
          10s) {}
