#pragma once

#include <functional>
#include <memory>

#include "platform/controls/Control.h"

class QObject;
class TEndingSignals;

// What the game must do before its session ends under it. The session manager asks for it when
// the player logs out; a logout without one (a Wayland session, systemd's SIGTERM), a closed
// terminal (SIGHUP) and Ctrl+C end the game by a signal, which waits for it; when the window
// system's connection breaks (its server died, or the logout took it away) the toolkit ends the
// program at once, and it is done on the way out. While this lives, `save` is called at each of
// these; it may run on any thread, so it touches no control, and it must not throw. It tells
// whether it entered something. After a save at the session manager's request the game may go on
// (the logout may be cancelled): `saved` then runs as an event handler on the game's own thread,
// to show what was entered.
class TSessionEndWatch {
 public:
  TSessionEndWatch(std::function<bool()> save, TNotifyEvent saved);
  ~TSessionEndWatch();
  TSessionEndWatch(const TSessionEndWatch&) = delete;
  TSessionEndWatch& operator=(const TSessionEndWatch&) = delete;

  bool Save() const { return FSave(); }

 private:
  std::function<bool()> FSave;
  TNotifyEvent FSaved;
  std::unique_ptr<QObject> FReceiver;  // answers the session manager while this lives
  std::unique_ptr<TEndingSignals> FSignals;
};
