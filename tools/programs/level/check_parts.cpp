// The checker's shared pieces: findings placed at the bytes that wrote their
// cells, the grid questions of the rule groups, and the walk of a figure.
#include "check_parts.h"

#include <deque>
#include <string>

#include "ghosts/move_ghost.h"
#include "maze/cell_codes.h"
#include "maze/directions.h"
#include "maze/grid.h"
#include "maze/tunnels.h"

namespace {

// Notes a cell as reached in so many steps, unless it was reached before:
// the walk goes breadth first, so the first time is the fewest steps.
void MarkReached(Cell cell, int steps, Reach& reach) {
  if (reach.reached[cell.row][cell.column]) return;
  reach.reached[cell.row][cell.column] = true;
  reach.steps[cell.row][cell.column] = steps;
}

}  // namespace

void Findings::Add(Cell cell, bool error, std::string message) {
  FilePosition at = PositionOf(cell);
  list_.push_back({at.line, at.column, error, std::move(message), cell, {}});
}

FilePosition Findings::PositionOf(Cell cell) const {
  bool inGrid = cell.row >= 0 && cell.row < kGridSize && cell.column >= 0 && cell.column < kGridSize;
  if (inGrid && scan_.source[cell.row][cell.column].line > 0) return scan_.source[cell.row][cell.column];
  return {cell.row, cell.column};
}

Cell CellAt(Position position) { return {GridIndex(position.column), GridIndex(position.row)}; }

std::optional<Cell> GhostStart() {
  const std::optional<Position> start = FindStartCell();
  return start ? std::optional<Cell>(CellAt(*start)) : std::nullopt;
}

Cell TunnelExit(Cell end) { return CellAt(TunnelExitOf(end.column, end.row)); }

char CodeAt(Cell cell) {
  if (!IsInField(cell.column, cell.row)) return kCellNeverWritten;
  return game.level.grid[cell.row][cell.column];
}

bool IsWallPiece(char code) { return code >= '0' && code <= '9'; }

bool IsDrawnByMaze(char code) { return CellCodeOf(code).image != nullptr; }

std::string Describe(char code) { return WithCode(CellCodeOf(code).checkerWord, code); }

std::string CellName(Cell cell) {
  return "column " + std::to_string(cell.column) + ", row " + std::to_string(cell.row);
}

Reach WalkFrom(Cell start, Walker walker) {
  Reach reach;
  bool stood[kGridSize][kGridSize] = {};  // cells a figure stands on between two steps
  struct Standing {
    Cell cell;
    int steps = 0;  // taken to stand there; a tunnel end may have been stepped onto sooner
  };
  std::deque<Standing> open{{start, 0}};
  reach.reached[start.row][start.column] = stood[start.row][start.column] = true;
  while (!open.empty()) {
    const Cell here = open.front().cell;
    const int steps = open.front().steps + 1;
    open.pop_front();
    for (const Direction& way : kDirections) {
      Cell next{here.column + way.dc, here.row + way.dr};
      if (!IsOpenCell(next.column, next.row, walker)) continue;
      MarkReached(next, steps, reach);
      if (CodeAt(next) == kCellTunnel) next = TunnelExit(next);
      if (!IsInField(next.column, next.row) || stood[next.row][next.column]) continue;
      MarkReached(next, steps, reach);
      stood[next.row][next.column] = true;
      open.push_back({next, steps});
    }
  }
  return reach;
}
