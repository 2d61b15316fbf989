#pragma once

// A session manager of the test's own, as a desktop runs one (X Session Management Protocol):
// the programs started with its address in SESSION_MANAGER connect to it, and it asks them to
// save their state, as at a logout. It answers them on a thread of its own.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class XsmpManager {
 public:
  XsmpManager();
  ~XsmpManager();
  XsmpManager(const XsmpManager&) = delete;
  XsmpManager& operator=(const XsmpManager&) = delete;

  // The NAME=VALUE entry that leads a program to it.
  std::string Address() const { return "SESSION_MANAGER=" + FAddress; }
  // Whether a client has registered with it.
  bool HasClient() const { return FClients > 0; }
  // Asks every client to save, as at a logout (shutdown, with interaction allowed).
  void AskToSave();
  // How many times a client has told it that its save is done.
  int SavesDone() const { return FSavesDone; }

 private:
  void Run();
  void Serve(IceConn connection);

  static Status NewClient(SmsConn client, SmPointer self, unsigned long* mask,
                          SmsCallbacks* callbacks, char** failure);

  IceListenObj* FListeners = nullptr;
  int FListenerCount = 0;
  std::string FAddress;
  std::mutex FMutex;  // guards the lists below and every call into the library
  std::vector<IceConn> FConnections;
  std::vector<SmsConn> FClientConnections;
  std::atomic<int> FClients = 0;
  std::atomic<int> FSavesDone = 0;
  std::atomic<bool> FStopping = false;
  std::thread FThread;
};
