// The level loader. A level file is read byte by byte: the 25 bytes "0" to
// "H" are cell codes, stored at the current row and column; every other byte
// is a separator that moves the row counter on by half a row and starts the
// column counter again. A line ended by CR LF therefore moves exactly one row.
#include "maze/level_loader.h"

#include <optional>
#include <string>
#include <utility>

#include "flow/game_state.h"
#include "flow/input.h"
#include "flow/numbers.h"
#include "flow/transfer.h"
#include "maze/grid.h"
#include "platform/platform.h"

namespace {

constexpr int kClearedColumns = kFieldColumns + 1;  // cells: columns 1 to 22 are blanked
constexpr int kClearedRows = kFieldRows + 1;        // cells: rows 1 to 16 are blanked
constexpr int kLastIndex = kGridSize - 1;           // cells: the table's last row and column
constexpr double kFirstRow = 1;                     // cells: the row counter's start
constexpr double kRowsPerSeparator = 0.5;           // cells: a separator is half a line end
constexpr int kMissingRow = 14;                     // text row of the missing-file message
constexpr int kMissingBeeps = 3;                    // beeps of 800 Hz
constexpr double kMissingWaitSeconds = 1;           // seconds
constexpr const char* kMissingText = "Level doesn't exist!";

bool IsCellCodeByte(unsigned char byte) { return byte >= kFirstCellCode && byte <= kLastCellCode; }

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
// the table (row or column above 30) is dropped whole: it is neither stored
// nor counted nor recorded, so nothing refers to a cell that cannot exist.
void StoreCellCode(char code, double column, double row) {
  const int gridRow = RoundHalfEven(row);
  if (gridRow > kLastIndex || column > kLastIndex) return;
  Level& level = game.level;
  if (code == kCellDot) ++level.dotsLeft;
  if (code == kCellTunnel) {
    if (level.tunnelACol == 0) {
      level.tunnelACol = column;
      level.tunnelARow = row;
    } else {
      level.tunnelBCol = column;
      level.tunnelBRow = row;
    }
  }
  if (code == kCellHome) {
    level.homeCol = column;
    level.homeRow = row;
  }
  level.grid[gridRow][static_cast<int>(column)] = code;
}

void ReadBytes(std::string_view bytes) {
  double row = kFirstRow;
  double column = 0;
  for (unsigned char byte : bytes) {
    // Past the table's last row nothing more can be stored.
    if (RoundHalfEven(row) > kLastIndex) return;
    column += 1;
    if (IsCellCodeByte(byte)) {
      StoreCellCode(static_cast<char>(byte), column, row);
    } else {
      row += kRowsPerSeparator;
      column = 0;
    }
  }
}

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
