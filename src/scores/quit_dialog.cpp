// The "Sure? (y/n)" question that Esc opens during play, and the three hidden
// codes that can be typed while it is open.
#include "scores/quit_dialog.h"

#include <string_view>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/sound.h"
#include "core/transfer.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"
#include "maze/occupancy.h"
#include "platform/palette.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view kExtraLivesCode = "quarztoffel";
constexpr std::string_view kPowerCode = "quarztbunky";  // same length, same first six letters
constexpr std::string_view kBloodCode = "zebrafischtanzbox";
constexpr double kExtraLives = 99999;  // lives
constexpr std::string_view kQuestion = "Sure? (y/n)";
constexpr std::string_view kQuestionBlank = "           ";  // as long as the question
constexpr int kQuestionRow = 1;                             // text row
constexpr int kQuestionColumn = 1;                          // text column
constexpr int kCoveredCells = 4;                            // cells of row 1 under the question
constexpr char kYes = 'y';
constexpr char kNo = 'n';
static_assert(kExtraLivesCode.size() == kPowerCode.size() && kExtraLivesCode[0] == kPowerCode[0]);

// Waits for the keys after a code's first letter, each position tested
// against letter p of the code and of its twin on its own. Returns the last
// key when every key matched; otherwise kNoKey, and the key that broke the
// code is dropped.
int TypedRestOf(std::string_view code, std::string_view twin) {
  int key = kNoKey;
  for (std::size_t p = 1; p < code.size(); ++p) {
    key = WaitForKey();
    if (key != static_cast<unsigned char>(code[p]) && key != static_cast<unsigned char>(twin[p]))
      return kNoKey;
  }
  return key;
}

void TogglePermanentPower() {
  Ghosts& g = game.ghosts;
  if (g.permanentPower == 0) {
    g.ghostKind = GhostMode::Edible;
    g.permanentPower = 1;
  } else {
    g.permanentPower = 0;
    g.ghostKind = GhostMode::Hunting;
  }
}

void EnterTwoCode() {
  const int lastKey = TypedRestOf(kExtraLivesCode, kPowerCode);
  if (lastKey == kNoKey) return;
  Beep();
  if (lastKey == static_cast<unsigned char>(kExtraLivesCode.back())) {
    game.progress.livesLeft += kExtraLives;
  } else {
    TogglePermanentPower();
  }
}

void StainEveryFloorCell() {
  for (int column = 1; column <= kFieldColumns; ++column) {
    for (int row = 1; row <= kFieldRows; ++row) {
      if (game.level.grid[row][column] != kCellFloor) continue;
      game.level.grid[row][column] = kCellBloodStain;
      if (GetCellOccupant(column, row) == kNoFigure) DrawCellByCode(column, row, kCellBloodStain);
    }
  }
}

void EnterBloodCode() {
  if (TypedRestOf(kBloodCode, kBloodCode) == kNoKey) return;
  Beep();
  StainEveryFloorCell();
}

// Removes the question and repairs the cells it covered.
void CloseQuestion() {
  Machine().PrintText(kQuestionRow, kQuestionColumn, kQuestionBlank);
  for (int column = 1; column <= kCoveredCells; ++column) {
    DrawCellByCode(column, kQuestionRow, game.level.grid[kQuestionRow][column]);
  }
}

}  // namespace

void RunQuitDialog() {
  game.run.screen = ScreenId::QuitDialog;
  ReadKey();
  Machine().SetTextColour(kWhite);
  Machine().PrintText(kQuestionRow, kQuestionColumn, kQuestion);
  for (;;) {
    const int key = ReadKey();
    if (key == static_cast<unsigned char>(kExtraLivesCode[0])) {
      EnterTwoCode();
    } else if (key == static_cast<unsigned char>(kBloodCode[0])) {
      EnterBloodCode();
    } else if (key == kNo) {
      CloseQuestion();
      game.run.screen = ScreenId::Game;
      return;
    } else if (key == kYes) {
      EnterMainMenu();
    }
  }
}
