#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "board/BoardGeometry.h"
#include "platform/controls/Keys.h"
#include "platform/shell/Form.h"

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
// defined in the folder of its subsystem.
class TForm1 : public TForm {
 public:
  TForm1();

  // Design (ui/)
  TPanel* Panel1;  // board
  TPanel* Panel2;  // header
  TPanel* Panel3;  // side panel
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
  TLabel* bteller;
  TVrNum* vScore;
  TMemo* Memo1;
  TCheckBox* xSound;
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

  // High scores (scores/)
  void RefreshHighScores();
  bool SaveScore();
  std::string HighScorePath() const;

  // The cell button of (column, row), reached through CellIndex.
  TColorButton& Cell(int column, int row) const;

  std::string AppDir;
  std::array<std::array<int, RowCount>, ColumnCount> CellIndex{};
  int BlocksLeft = 0;

 private:
  void CreateDesign();
  void CreateCells();
  bool FMoveRunning = false;
};
