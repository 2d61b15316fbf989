#pragma once

// Holds back what the controls tell a listening screen reader while a move rearranges the
// board, and tells it once when the move is over: each control's last name change, and a
// control shown or hidden only when it ends otherwise than it began. A move recolours, hides
// and shows the same cells many times over (the column shift alone runs twelve passes), and a
// reader asks the game about each change it hears: Orca 43 sends a dozen questions for every
// one. Focus changes and everything else go through at once. Nothing is held or built while
// no reader listens. Batches do not nest.
class TAccessibilityBatch {
 public:
  TAccessibilityBatch();
  ~TAccessibilityBatch();
  TAccessibilityBatch(const TAccessibilityBatch&) = delete;
  TAccessibilityBatch& operator=(const TAccessibilityBatch&) = delete;

 private:
  bool FHolding = false;
};
