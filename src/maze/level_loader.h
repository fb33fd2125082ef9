// Reads a level-format file into the grid, counting its dots and recording its
// tunnel ends and home cell.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/game_state.h"
#include "core/numbers.h"
#include "maze/grid.h"

// Bytes: the most a level file may hold. A full grid of 30 rows of 30 codes,
// each row ended by CR LF, is 960 bytes; the limit leaves room for any file an
// author makes by hand (long lines, notes after the maze), and a larger file
// is refused unread.
inline constexpr std::size_t kLevelFileLimit = 64 * 1024;

// Loads the file. A file that is missing, empty, larger than kLevelFileLimit,
// not a regular file, or not a plain file name in the current directory
// shows "Level doesn't exist!", beeps three times and enters the main menu
// instead of returning.
void LoadLevel(std::string_view fileName);

// Loads the file like LoadLevel when it is usable and returns true.
// Otherwise resets the level values and blanks the grid block as every load
// does, shows nothing, deletes nothing and returns false: for backdrops whose
// absence must not lead back to the main menu (a plain black backdrop).
bool LoadLevelIfPresent(std::string_view fileName);

// The byte-by-byte reading of a file's contents into the grid and the level
// values (reset first, as for a file), without any file access.
void LoadLevelFromBytes(std::string_view bytes);

// A cell code of a file as the loader stores it: the byte's offset in the
// file, the code, and the loader's counters at that byte (the row counter
// unrounded, as the home cell and the tunnel ends are recorded), with the
// grid row it lands in.
struct PlacedCode {
  std::size_t offset;
  char code;
  int column;
  double row;
  int gridRow;
};

// The loader's walk through a file: every byte "0" to "H" is a cell code at
// the counters as they stand; every other byte moves the row counter on by
// half a row and the column counter back to 0. Calls place for each code in
// file order, but for a code that would land beyond the grid (row or column
// above 30), which the loader drops whole.
template <typename Place>
void WalkCellCodes(std::string_view bytes, Place&& place) {
  constexpr int kLastIndex = kGridSize - 1;  // cells: the grid's last row and column
  constexpr double kRowsPerSeparator = 0.5;  // cells: a separator is half a line end
  double row = 1;
  int column = 0;
  for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
    const int gridRow = RoundHalfEven(row);
    if (gridRow > kLastIndex) return;  // past the last row nothing more can be stored
    const auto byte = static_cast<unsigned char>(bytes[offset]);
    column += 1;
    if (IsCellCodeByte(byte)) {
      if (column <= kLastIndex) place(PlacedCode{offset, static_cast<char>(byte), column, row, gridRow});
    } else {
      row += kRowsPerSeparator;
      column = 0;
    }
  }
}
