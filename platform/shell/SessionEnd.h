#pragma once

#include <functional>
#include <memory>

class QObject;

// What the game must do before its session ends under it. The session manager asks for it when
// the player logs out; when the window system's connection breaks (its server died, or the
// logout took it away) the toolkit ends the program at once, and it is done on the way out.
// While this lives, `save` is called at each of these; it may run on any thread, so it touches
// no control, and it must not throw.
class TSessionEndWatch {
 public:
  explicit TSessionEndWatch(std::function<void()> save);
  ~TSessionEndWatch();
  TSessionEndWatch(const TSessionEndWatch&) = delete;
  TSessionEndWatch& operator=(const TSessionEndWatch&) = delete;

  void Save() const { FSave(); }

 private:
  std::function<void()> FSave;
  std::unique_ptr<QObject> FReceiver;  // answers the session manager while this lives
};
