#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "board/BoardGeometry.h"
#include "platform/controls/Keys.h"
#include "platform/shell/Form.h"
#include "platform/shell/SessionEnd.h"

class TPanel;
class TVrGradient;
class TfcLabel;
class TImage;
class TLabel;
class TEdit;
class TSpinEdit;
class TColorButton;
class TVrNum;
class TMemo;
class TCheckBox;
class TPopupMenu;
class TMenuItem;

// The game's one window: header, board panel with its 140 cell buttons, and the side panel.
// The board's state lives in the cell buttons; the game's rules are the methods below, each
// defined in the folder of its subsystem. The names and signatures of the controls and methods
// are the game's design as it was drawn up, results that no caller reads included:
// `DestroyBlocks`, `ColShift` and `SaveScore` always report success, `b00Click` handles the
// click of every cell, and `CheckGameOver` is true while a move remains.
class TForm1 : public TForm {
 public:
  TForm1();

  // Design (ui/)
  TPanel* Panel1;  // the board panel: the picture and the 140 cells
  TPanel* Panel2;  // the header with the title
  TPanel* Panel3;  // the side panel with the player's controls
  TVrGradient* VrGradient1;
  TVrGradient* VrGradient2;
  TfcLabel* fcLabel1;
  TImage* Image1;
  TLabel* Label1;
  TLabel* Label2;
  TLabel* Label3;
  TEdit* Edit1;
  TSpinEdit* SpinEdit1;
  TColorButton* bStart;
  TLabel* bteller;  // the counter, "140 blocks left"
  TVrNum* vScore;   // the score display, which holds the game's score
  TMemo* Memo1;
  TCheckBox* xSound;       // sound on or off: the cues play only while it is checked
  TPopupMenu* PopupMenu1;  // the board's menu
  TMenuItem* xShapes;      // "Shapes on the blocks"

  // Activation (ui/)
  void FormActivate(TComponent* Sender);

  // Dealing (board/)
  void PrepareBoard();
  void bStartClick(TComponent* Sender);
  // The colour count N from the spinner, always within 3 … 9.
  int ColourCount() const;

  // Shapes on the blocks (board/): every cell shows the symbol of its colour while xShapes is
  // checked.
  void xShapesClick(TComponent* Sender);

  // A move (board/)
  void b00Click(TComponent* Sender);
  bool SameColor(int column, int row, TColor colour, int direction);
  void NextBlock(int column, int row, TColor colour);
  void Pause();
  bool DestroyBlocks();
  bool ColShift();
  static int ScoreFactor(int colourCount);
  void PlayCue(const std::string& name);

  // Playing from the keyboard (board/)
  bool CellKeyDown(TComponent* Sender, TKey Key);
  bool bStartKeyDown(TComponent* Sender, TKey Key);
  void KeepFocusOnBoard();

  // End of game (board/)
  // True while a move remains: two neighbouring blocks, side by side or one above the other,
  // share a colour. False ends the game as lost.
  bool CheckGameOver();
  void EndOfMove();
  // Shows the ending's message, then enters the score. The entry is owed from the moment the
  // message opens: a session that ends before it closes gets the score entered on its way out.
  void AnnounceEnd(const std::string& message);
  // Enters the owed score, if one is owed, in the table only, for the session's end; true when
  // it entered it.
  bool EnterOwedScore() noexcept;

  // High scores (scores/)
  void RefreshHighScores();
  bool SaveScore();
  // The entry itself: the table rewritten with the new score placed in it.
  void EnterInTable(int score, const std::string& player);
  std::string HighScorePath() const;

  // The cell button of (column, row), reached through CellIndex.
  TColorButton& Cell(int column, int row) const;

  std::string AppDir;
  // The folder of the high-score table, with its trailing separator: AppDir where the program's
  // folder is the player's, else the player's own data folder for the game.
  std::string HighScoreDir;
  std::array<std::array<int, RowCount>, ColumnCount> CellIndex{};
  int BlocksLeft = 0;

 private:
  void CreateDesign();
  void CreateCells();
  bool FMoveRunning = false;
  // Held while an ending's message is open; whoever takes the flag enters the score.
  std::atomic<bool> FScoreOwed = false;
  int FOwedScore = 0;
  std::string FOwedPlayer;
  // A save the session manager asked for while the game goes on shows in the list at once.
  TSessionEndWatch FSessionEnd{[this] { return EnterOwedScore(); },
                               [this](TComponent*) { RefreshHighScores(); }};
};
