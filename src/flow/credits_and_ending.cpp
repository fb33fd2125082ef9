// Two screens without a game: the credits, left with Esc, and the ending of a
// won full game, which closes with the enlarged ending picture and the
// farewell texts and then ends the program.
#include "flow/credits_and_ending.h"

#include <string_view>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/numbers.h"
#include "core/timing.h"
#include "flow/picture_file.h"
#include "maze/draw_maze.h"
#include "maze/level_loader.h"
#include "platform/palette.h"
#include "platform/platform.h"

namespace {

constexpr int kCreditsColour = kDarkGrey;

struct ScreenText {
  int row, column;  // text grid; column kCentred: centred on the row
  std::string_view text;
};
constexpr int kCentred = 0;  // text column: centre the text on its row
constexpr ScreenText kCreditsTexts[] = {
    {20, 30, "ZOKII Was Written By"},        {21, kCentred, "The ZOKII Developers"},
    {23, 31, "Special Thanks To:"},          {24, kCentred, "Every Player Of ZOKII"},
    {25, kCentred, "And You, For Playing!"}, {1, 1, "ESC"},
};

constexpr const char* kRunInBackdropFile = "data001.dat";
constexpr const char* kTheBackdropFile = "data005.dat";
constexpr const char* kEndingPictureFile = "datae05.dat";
constexpr double kFigureRow = 8;         // cells: the row the figure runs along
constexpr double kRunInFirstColumn = 1;  // cells
constexpr int kRunInSteps = 19;          // half-cell positions from column 1 to 10
constexpr double kRunInStep = 0.5;       // cells
constexpr double kRunInSeconds = 0.05;   // seconds per position
constexpr double kStopColumn = 10;       // cells: where the figure stops and jumps
constexpr double kJumpRow = 7.5;         // cells: half a cell up
constexpr double kArrivalSeconds = 0.1;  // seconds
constexpr int kJumps = 5;                // jumps
constexpr double kJumpSeconds = 0.2;     // seconds up, and again down
constexpr double kPauseSeconds = 2;      // seconds after the jumps, and on "The"
constexpr double kOfSeconds = 0.5;       // seconds
constexpr double kPictureSeconds = 5;    // seconds
constexpr double kFarewellSeconds = 1;   // seconds, each farewell text
constexpr ScreenText kThe = {2, 38, "The"};
constexpr ScreenText kOf = {14, 39, "of"};
constexpr ScreenText kThankYou = {14, 26, "Thank You For Playing ZOKII"};
constexpr ScreenText kSeeYou = {14, 26, "See You Later (ZOK3...)!!! "};
// The enlarged picture: each pixel a block 6 wide and 11 high, covering
// pixels 160 to 410 across and -20 to 480 down.
constexpr double kPictureLeft = 32;  // picture columns left of the first block
constexpr double kPictureTop = -2;   // picture rows above the first block
constexpr double kBlockWidth = 5;    // pixels, one less than a block's width
constexpr double kBlockHeight = 10;  // pixels, one less than a block's height

void Print(const ScreenText& text) {
  const int column =
      text.column == kCentred ? CentredColumn(static_cast<int>(text.text.size())) : text.column;
  Machine().PrintText(text.row, column, text.text);
}

void PrintAlone(const ScreenText& text, double seconds) {
  Machine().ClearScreen();
  Print(text);
  WaitSeconds(seconds);
}

void RunIn() {
  Machine().ClearScreen();
  LoadLevel(kRunInBackdropFile);
  DrawMaze();
  for (int step = 0; step < kRunInSteps; ++step) {
    const double column = kRunInFirstColumn + step * kRunInStep;
    DrawCell(column, kFigureRow, kKindPlayerRight);
    WaitSeconds(kRunInSeconds);
    DrawCell(column, kFigureRow, kKindBlank);
  }
  DrawCell(kStopColumn, kFigureRow, kKindPlayerRight);
  WaitSeconds(kArrivalSeconds);
}

void Jump() {
  DrawCell(kStopColumn, kFigureRow, kKindBlank);
  DrawCell(kStopColumn, kJumpRow, kKindPlayerRight);
  WaitSeconds(kJumpSeconds);
  DrawCell(kStopColumn, kJumpRow, kKindBlank);
  DrawCell(kStopColumn, kFigureRow, kKindPlayerRight);
  WaitSeconds(kJumpSeconds);
}

void ShowThe() {
  LoadLevel(kTheBackdropFile);
  Machine().ClearScreen();
  DrawMaze();
  Print(kThe);
  WaitSeconds(kPauseSeconds);
}

}  // namespace

void ShowCredits() {
  game.run.screen = ScreenId::Credits;
  Machine().ClearScreen();
  Machine().SetTextColour(kCreditsColour);
  for (const ScreenText& text : kCreditsTexts) Print(text);
  Machine().SetTextColour(kWhite);
  while (ReadKey() != kKeyEsc) {
  }
}

void ShowEnding() {
  game.run.screen = ScreenId::Ending;
  Machine().SetTextColour(kWhite);
  RunIn();
  for (int jump = 0; jump < kJumps; ++jump) Jump();
  WaitSeconds(kPauseSeconds);
  ShowThe();
  PrintAlone(kOf, kOfSeconds);
  ReadPicture(kEndingPictureFile);
  Machine().ClearScreen();
  DrawScaledPicture(kPictureLeft, kPictureTop, kBlockWidth, kBlockHeight);
  WaitSeconds(kPictureSeconds);
  PrintAlone(kThankYou, kFarewellSeconds);
  PrintAlone(kSeeYou, kFarewellSeconds);
  Machine().EndProgram(0);
}

// Column by column, left to right, each column top to bottom: where blocks
// share a pixel row or column, the one drawn later wins.
void DrawScaledPicture(double left, double top, double blockWidth, double blockHeight) {
  for (int x = 1; x <= kPictureSize; ++x) {
    for (int y = 1; y <= kPictureSize; ++y) {
      FillPixelBlock(blockWidth * (left + x), blockHeight * (top + y), game.files.picture[y][x], blockWidth,
                     blockHeight);
    }
  }
}

// Pixel by pixel, so the picture is seen growing. Colour 0 draws nothing:
// black picture pixels leave the screen as it is.
void FillPixelBlock(double x, double y, double colour, double width, double height) {
  const int shade = PictureColour(colour);
  if (shade == 0) return;
  Machine().Plot(RoundHalfEven(x), RoundHalfEven(y), shade);
  for (double a = 0; a <= width; ++a) {
    for (double b = 0; b <= height; ++b) Machine().Plot(RoundHalfEven(x - a), RoundHalfEven(y - b), shade);
  }
}
