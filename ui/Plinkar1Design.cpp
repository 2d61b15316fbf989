// The window's design: every place, size, colour, font and caption of the main window.

#include "assets/Assets.h"
#include "platform/controls/QtFont.h"
#include "platform/controls/TCheckBox.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TMemo.h"
#include "platform/controls/TPanel.h"
#include "platform/controls/TPopupMenu.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TVrGradient.h"
#include "platform/controls/TVrNum.h"
#include "platform/controls/TfcLabel.h"
#include "scores/HighScoreTable.h"
#include "ui/Plinkar1.h"

namespace {

constexpr TColor HeaderGrey = Rgb(0xCECECE);
constexpr TColor GradientTop = Rgb(0x007095);
constexpr TColor GradientBottom = Rgb(0xCEEDFF);
constexpr TColor FieldBackground = Rgb(0xD5ECFF);
constexpr TColor StartFace = Rgb(0x9DD3FF);
constexpr TColor ScoreUnlit = Rgb(0x003E71);
constexpr TColor ScoreLit = Rgb(0x84C8FF);
constexpr TColor ListBackground = Rgb(0x236C94);
constexpr TColor TitleNear = Rgb(0x008CFF);

// Members left out keep TFont's defaults. Designated initialisers must follow the order in which
// TFont declares its members: height, then bold, then colour.
const TFont Regular{};
const TFont NavyBold{.Bold = true, .Color = clNavy};
const TFont NavySmall{.Height = 11, .Color = clNavy};
const TFont Bold{.Bold = true};
const TFont WhiteBold{.Bold = true, .Color = clWhite};
const TFont WhiteSmall{.Height = 11, .Color = clWhite};
const TFont Title{.Height = 32, .Bold = true, .Color = clSilver};

// Coordinates are relative to `parent`, not to the window. T is deduced from the `new` expression,
// so the result keeps its concrete type and can be stored in a typed field and configured further
// without a cast.
template <class T>
T* Place(T* control, TWinControl* parent, int left, int top, int width, int height) {
  control->SetBounds(left, top, width, height);
  control->SetParent(parent);
  return control;
}

}  // namespace

// Runs once, from the constructor, and the order of the steps matters. Panels come before what
// stands on them, Panel1 is placed before CreateCells reads its top, labels get their captions
// before those are reused as accessible names, and the menu exists before it is attached.
void TForm1::CreateDesign() {
  SetCaption(" Plinkar");
  // The three panels tile this area exactly: 468 + 164 = 632 across and 61 + 346 = 407 down. A
  // change of size here has to be carried into their bounds below.
  SetClientSize(632, 407);
  setFont(ToQFont(Regular));
  setWindowIcon(ProgramIcon());

  Panel2 = Place(new TPanel(this, "Panel2"), this, 0, 0, 632, 61);
  Panel2->SetAlign(TAlign::alTop);
  Panel2->SetBevel(TBevelCut::bvRaised, 4);
  Panel2->SetColor(HeaderGrey);

  Panel3 = Place(new TPanel(this, "Panel3"), this, 468, 61, 164, 346);
  Panel3->SetAlign(TAlign::alRight);
  Panel3->SetBevel(TBevelCut::bvRaised, 4);
  Panel3->SetColor(HeaderGrey);

  // Takes what the header and the side panel leave over: 632 - 164 = 468 wide and 407 - 61 = 346
  // high, starting at 61. CreateCells relies on this left of 0 and top of 61.
  Panel1 = Place(new TPanel(this, "Panel1"), this, 0, 61, 468, 346);
  Panel1->SetAlign(TAlign::alClient);
  Panel1->SetBevel(TBevelCut::bvRaised, 1);
  Panel1->SetColor(clBlack);

  // Header
  VrGradient1 = Place(new TVrGradient(this, "VrGradient1"), Panel2, 4, 4, 624, 53);
  // The bounds above already leave room for the panel's bevel of 4 on each side: 632 - 8 = 624 and
  // 61 - 8 = 53.
  VrGradient1->SetAlign(TAlign::alClient);
  VrGradient1->SetStartColor(GradientTop);
  VrGradient1->SetEndColor(GradientBottom);

  fcLabel1 = Place(new TfcLabel(this, "fcLabel1"), Panel2, 36, 9, 201, 47);
  fcLabel1->SetFont(Title);
  fcLabel1->SetExtrusionColors(TitleNear, clGray);
  fcLabel1->SetCaption("Plinkar");

  // Board
  Image1 = Place(new TImage(this, "Image1"), Panel1, 9, 13, 448, 320);
  Image1->LoadJpeg(BackgroundPicture());
  // Needs Panel1 in place, and comes after Image1 because Qt stacks later siblings above earlier
  // ones: cells made before the picture would lie beneath it once they share its parent.
  CreateCells();

  // Side panel; created in its tab order: Memo1, Edit1, bStart, SpinEdit1, xSound.
  VrGradient2 = Place(new TVrGradient(this, "VrGradient2"), Panel3, 4, 4, 156, 338);
  VrGradient2->SetAlign(TAlign::alClient);
  VrGradient2->SetStartColor(GradientTop);
  VrGradient2->SetEndColor(GradientBottom);
  // The colours are set as in the header and then exchanged, so this gradient runs the opposite
  // way with the same pair.
  VrGradient2->SetSwapColors(true);

  Memo1 = Place(new TMemo(this, "Memo1"), Panel3, 7, 176, 149, 145);
  Memo1->SetColor(ListBackground);
  Memo1->SetFont(WhiteSmall);
  Memo1->SetLines({"Memo1"});

  Label1 = Place(new TLabel(this, "Label1"), Panel3, 12, 15, 36, 15);
  Label1->SetFont(NavyBold);
  Label1->SetCaption("Player");

  Edit1 = Place(new TEdit(this, "Edit1"), Panel3, 56, 12, 97, 23);
  Edit1->SetColor(FieldBackground);
  Edit1->SetFont(NavyBold);
  Edit1->SetText("Vostel");
  Edit1->SetMaxLength(MaxPlayerNameLength);  // every line of the high-score file stays short

  Label2 = Place(new TLabel(this, "Label2"), Panel3, 13, 44, 89, 14);
  Label2->SetFont(NavySmall);
  Label2->SetCaption("Number of colours");

  bStart = Place(new TColorButton(this, "bStart"), Panel3, 12, 68, 141, 25);
  bStart->SetFont(Bold);
  bStart->SetCaption("START GAME");
  bStart->SetColor(StartFace);
  bStart->SetBevelSize(4);
  // The handlers set in this file capture the form's bare address, so the form must stay alive as
  // long as any control can still call them.
  bStart->OnClick = [this](TComponent* sender) { bStartClick(sender); };
  bStart->OnKeyDown = [this](TComponent* sender, TKey key) { return bStartKeyDown(sender, key); };

  SpinEdit1 = Place(new TSpinEdit(this, "SpinEdit1"), Panel3, 108, 40, 45, 24);
  // The limits go in before the value, so that the starting 5 is set against the real range.
  SpinEdit1->SetMinValue(MinColourCount);
  SpinEdit1->SetMaxValue(MaxColourCount);
  SpinEdit1->SetIncrement(1);
  SpinEdit1->SetValue(5);
  SpinEdit1->SetColor(FieldBackground);
  SpinEdit1->SetFont(Bold);

  bteller = Place(new TLabel(this, "bteller"), Panel3, 40, 96, 83, 15);
  bteller->SetFont(WhiteBold);
  bteller->SetAlignment(TAlignment::taCenter);
  // Shows a full board, "140 blocks left", although BlocksLeft is still 0 until a deal.
  bteller->SetCaption(BlocksLeftCaption(CellCount));

  vScore = Place(new TVrNum(this, "vScore"), Panel3, 48, 124, 65, 29);
  // Four digits and the upper limit belong together: 9999 is the largest number that four digits
  // can show, so widening one means widening the other.
  vScore->SetDigits(4);
  vScore->SetRange(0, 9999);
  vScore->SetDigitSize(11, 20);
  vScore->SetSpacing(4);
  vScore->SetColor(clBlack);
  vScore->SetColorLow(ScoreUnlit);
  vScore->SetColorHigh(ScoreLit);

  Label3 = Place(new TLabel(this, "Label3"), Panel3, 48, 162, 66, 14);
  Label3->SetFont(NavySmall);
  Label3->SetAlignment(TAlignment::taCenter);
  Label3->SetCaption("HIGHSCORES");

  xSound = Place(new TCheckBox(this, "xSound"), Panel3, 56, 324, 61, 17);
  xSound->SetCaption("sound");
  xSound->SetColor(GradientTop);
  xSound->SetChecked(true);

  // The board's menu, made after every other control, which keep their places in the list.
  PopupMenu1 = new TPopupMenu(this, "PopupMenu1");
  xShapes = new TMenuItem(this, "xShapes");
  xShapes->SetCaption("Shapes on the blocks");
  xShapes->SetAutoCheck(true);
  xShapes->OnClick = [this](TComponent* sender) { xShapesClick(sender); };
  PopupMenu1->Add(xShapes);
  Panel1->SetPopupMenu(PopupMenu1);

  // What a screen reader calls the controls that have no caption of their own.
  Panel1->SetAccessibleName("board");
  Panel2->SetAccessibleName("header");
  Panel3->SetAccessibleName("side panel");
  Image1->SetAccessibleName("background picture");
  VrGradient1->SetAccessibleName("header background");
  VrGradient2->SetAccessibleName("side panel background");
  // These three names are read from the labels beside the controls, so the captions must be set by
  // now. Edit1 is announced as "Player" and SpinEdit1 as "Number of colours", and rewording a
  // label above rewords its control's name too.
  Edit1->SetAccessibleName(Label1->Caption());
  SpinEdit1->SetAccessibleName(Label2->Caption());
  Memo1->SetAccessibleName(Label3->Caption());
  vScore->SetAccessibleName("score");
  PopupMenu1->SetAccessibleName("board menu");

  // Qt moves the second widget to just behind the first, so the calls must run as a chain, each
  // starting where the previous one ended. Shuffled, they would give another order. The widgets
  // must also share a window, hence after they have their parents.
  setTabOrder(Memo1, Edit1);
  setTabOrder(Edit1, bStart);
  setTabOrder(bStart, SpinEdit1);
  setTabOrder(SpinEdit1, xSound);

  // Activation prepares the board and refreshes the high scores, which needs the controls built
  // above, so it is bound when they are all there.
  OnActivate = [this](TComponent* sender) { FormActivate(sender); };
}

// The design puts 52 cells (columns 9 to 13, b88 and b89) on the board panel and the other 88
// on the window at their window position; activation moves them all onto the board panel.
void TForm1::CreateCells() {
  // Rows run fastest, so the cells of one column are created one after another. As Cell looks
  // cells up by their place in the component list, swapping the loops or creating another control
  // among them would shift those places.
  for (int column = 0; column < ColumnCount; ++column) {
    for (int row = 0; row < RowCount; ++row) {
      auto* cell = new TColorButton(this, CellName(column, row));
      // Columns 9 to 13 give 5 × 10 = 50 cells and column 8 adds rows 8 and 9, which makes 52. So
      // (8, 8) starts on the panel, while (8, 7) starts on the window.
      const bool onBoard = column >= 9 || (column == 8 && row >= 8);
      // CellTop counts from the panel's top edge. A cell whose parent is the window needs the
      // panel's 61 added to appear at the same height; the left needs no such shift because the
      // panel starts at 0.
      const int designTop = onBoard ? CellTop(row) : Panel1->Top() + CellTop(row);
      // The cast gives both branches one type: TPanel* and TForm1* do not convert to each other,
      // so without it the conditional would not compile.
      Place(cell, onBoard ? static_cast<TWinControl*>(Panel1) : this, CellLeft(column), designTop,
            CellSize, CellSize);
      cell->SetBevelSize(CellBevel);
      cell->SetVisible(false);  // no grey buttons flash up before activation hides them
      cell->SetColor(clBtnFace);
      cell->SetAccessibleName("column " + std::to_string(column) + ", row " + std::to_string(row));
      cell->DescribeColor = CellContents;
      cell->SymbolOfColor = CellSymbol;
      // Keys are bound for every cell here, unlike clicks. One handler serves them all, since the
      // sender tells it which cell has the key.
      cell->OnKeyDown = [this](TComponent* sender, TKey key) { return CellKeyDown(sender, key); };
      // The design binds the first cell alone; activation binds all 140 (board/Deal.cpp).
      if (column == 0 && row == 0) cell->OnClick = [this](TComponent* sender) { b00Click(sender); };
    }
  }
}
