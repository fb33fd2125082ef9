// The maze grid: cell codes looked up and written at rounded positions.
#include "maze/grid.h"

#include <cmath>

#include "core/game_state.h"
#include "core/numbers.h"
#include "maze/cell_codes.h"

namespace {
constexpr int kLastIndex = kGridSize - 1;  // cells: rows and columns 0 to 30
}  // namespace

int GridIndex(double position) {
  // Only -0.5 to 30.5 round into the table (halves to even); this test also
  // turns away what is not finite.
  if (!(position >= -0.5 && position <= kLastIndex + 0.5)) return -1;
  return RoundWithinInt(position);
}

char CellCode(double column, double row) {
  int c = GridIndex(column);
  int r = GridIndex(row);
  if (c < 0 || r < 0) return kCellNeverWritten;
  return game.level.grid[r][c];
}

void SetCellCode(double column, double row, char code) {
  int c = GridIndex(column);
  int r = GridIndex(row);
  if (c < 0 || r < 0) return;
  game.level.grid[r][c] = code;
}

bool IsInField(double column, double row) {
  return column >= 1 && column <= kFieldColumns && row >= 1 && row <= kFieldRows;
}

bool IsOpenCode(char code, Walker walker) {
  const CellCodeRow& row = CellCodeOf(code);
  return walker == Walker::Player ? row.playerEnters : row.ghostEnters;
}

bool IsOpenCell(double column, double row, Walker walker) {
  return IsInField(column, row) && IsOpenCode(CellCode(column, row), walker);
}
