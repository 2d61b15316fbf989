#pragma once

#include <string>
#include <vector>

#include "tests/harness/AnnouncingServer.h"

// A private D-Bus session bus, as every desktop session has one. Without it, each Qt program
// spends some 20 ms at start-up failing to launch a bus for its accessibility bridge, which no
// player's desktop makes it do.
class MessageBus {
 public:
  // `runAs` are the command words the daemon is started under: env and setpriv, say, for a
  // session of another user's.
  explicit MessageBus(const std::vector<std::string>& runAs = {});

  // The value for DBUS_SESSION_BUS_ADDRESS.
  const std::string& Address() const { return FDaemon.Announcement(); }

 private:
  AnnouncingServer FDaemon;
};
