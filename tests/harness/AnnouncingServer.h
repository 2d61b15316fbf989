#pragma once

// A server run in the background for a test or a benchmark (Xvfb, a session bus daemon) that
// tells on a pipe, once it accepts clients, the line they need to reach it.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"

class AnnouncingServer {
 public:
  // `arguments` makes the command line from the number under which the server finds the
  // pipe's writing end. The server dies with this process; its output goes to a temporary
  // log, shown when it fails to start.
  AnnouncingServer(const std::string& name,
                   const std::function<std::vector<std::string>(int pipe)>& arguments,
                   std::chrono::milliseconds startTimeout);
  // Stops the server: a polite signal first, a hard one when it does not end in time.
  ~AnnouncingServer();
  AnnouncingServer(const AnnouncingServer&) = delete;
  AnnouncingServer& operator=(const AnnouncingServer&) = delete;

  // The first line the server wrote to the pipe, without its line end.
  const std::string& Announcement() const { return FAnnouncement; }

 private:
  void Stop();

  std::filesystem::path FLog;
  std::unique_ptr<ChildProcess> FServer;
  std::string FAnnouncement;
};
