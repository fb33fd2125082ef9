// The level loader. A level file is read byte by byte: the 25 bytes "0" to
// "H" are cell codes, stored at the current row and column; every other byte
// is a separator that moves the row counter on by half a row and starts the
// column counter again. A line ended by CR LF therefore moves exactly one row.
#include "maze/level_loader.h"

#include <optional>
#include <string>
#include <utility>

#include "core/game_state.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "core/timing.h"
#include "core/transfer.h"
#include "maze/grid.h"
#include "platform/platform.h"

namespace {

constexpr int kClearedColumns = kFieldColumns + 1;  // cells: columns 1 to 22 are blanked
constexpr int kClearedRows = kFieldRows + 1;        // cells: rows 1 to 16 are blanked
constexpr int kMissingRow = 14;                     // text row of the missing-file message
constexpr int kMissingBeeps = 3;                    // beeps of 800 Hz
constexpr double kMissingWaitSeconds = 1;           // seconds
constexpr const char* kMissingText = "Level doesn't exist!";

// Steps before the file is opened: the level values and the grid block that
// every load starts from. Tunnel end A's row and tunnel end B keep their
// values, so a file with a single "E" pairs it with an earlier file's end B.
void ResetLevel() {
  Level& level = game.level;
  level.homeCol = 0;
  level.homeRow = 0;
  level.dotsLeft = 0;
  level.tunnelACol = 0;
  for (int row = 1; row <= kClearedRows; ++row) {
    for (int column = 1; column <= kClearedColumns; ++column) level.grid[row][column] = kCellNothing;
  }
}

// One cell code at the counters as they stand. A code that would land beyond
// the table (row or column above 30) never comes here: it is neither stored
// nor counted nor recorded, so nothing refers to a cell that cannot exist.
void StoreCellCode(const PlacedCode& placed) {
  Level& level = game.level;
  if (placed.code == kCellDot) ++level.dotsLeft;
  if (placed.code == kCellTunnel) {
    if (level.tunnelACol == 0) {
      level.tunnelACol = placed.column;
      level.tunnelARow = placed.row;
    } else {
      level.tunnelBCol = placed.column;
      level.tunnelBRow = placed.row;
    }
  }
  if (placed.code == kCellHome) {
    level.homeCol = placed.column;
    level.homeRow = placed.row;
  }
  level.grid[placed.gridRow][placed.column] = placed.code;
}

void ReadBytes(std::string_view bytes) { WalkCellCodes(bytes, StoreCellCode); }

// The contents of a usable level file: one that is a plain file name in the
// current directory and a regular file with a length above 0 and within
// kLevelFileLimit.
std::optional<std::string> ReadUsableFile(std::string_view fileName) {
  if (!Platform::IsPlainFileName(fileName)) return std::nullopt;
  FileRead contents = Machine().ReadFile(fileName, kLevelFileLimit);
  if (!contents.Found() || contents.bytes.empty()) return std::nullopt;
  return std::move(contents.bytes);
}

[[noreturn]] void ReportMissingLevel(std::string_view fileName) {
  game.run.screen = ScreenId::LevelMissing;
  Machine().ClearScreen();
  const std::string_view text = kMissingText;
  Machine().PrintText(kMissingRow, CentredColumn(static_cast<int>(text.size())), text);
  for (int beep = 0; beep < kMissingBeeps; ++beep) Beep();
  WaitSeconds(kMissingWaitSeconds);
  // An empty file of that name goes, so no file of the name remains; the
  // platform touches nothing but an empty regular file in this directory.
  Machine().DeleteEmptyFile(fileName);
  EnterMainMenu();
}

}  // namespace

void LoadLevel(std::string_view fileName) {
  ResetLevel();
  std::optional<std::string> contents = ReadUsableFile(fileName);
  if (!contents) ReportMissingLevel(fileName);
  ReadBytes(*contents);
}

bool LoadLevelIfPresent(std::string_view fileName) {
  ResetLevel();
  std::optional<std::string> contents = ReadUsableFile(fileName);
  if (!contents) return false;
  ReadBytes(*contents);
  return true;
}

void LoadLevelFromBytes(std::string_view bytes) {
  ResetLevel();
  ReadBytes(bytes);
}
