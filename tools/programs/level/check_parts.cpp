// The checker's shared pieces: findings placed at the bytes that wrote their
// cells, the grid questions of the rule groups, and the walk of a figure.
#include "check_parts.h"

#include <deque>
#include <string>

#include "maze/grid.h"

namespace {

struct Step {
  int dc = 0;  // columns
  int dr = 0;  // rows
};
constexpr Step kSteps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // left, right, up, down

constexpr int kGhostScanColumns = kFieldColumns + 1;  // ghosts look for their start up to column 22

// Notes a cell as reached in so many steps, unless it was reached before:
// the walk goes breadth first, so the first time is the fewest steps.
void MarkReached(Cell cell, int steps, Reach& reach) {
  if (reach.reached[cell.row][cell.column]) return;
  reach.reached[cell.row][cell.column] = true;
  reach.steps[cell.row][cell.column] = steps;
}

}  // namespace

Cell TunnelExit(Cell entered, const std::vector<Cell>& ends) {
  return entered == ends.front() ? ends.back() : ends.front();
}

void Findings::Add(Cell cell, bool error, std::string message) {
  FilePosition at = PositionOf(cell);
  list_.push_back({at.line, at.column, error, std::move(message), cell, {}});
}

FilePosition Findings::PositionOf(Cell cell) const {
  bool inGrid = cell.row >= 0 && cell.row < kGridSize && cell.column >= 0 && cell.column < kGridSize;
  if (inGrid && scan_.source[cell.row][cell.column].line > 0) return scan_.source[cell.row][cell.column];
  return {cell.row, cell.column};
}

std::optional<Cell> GhostStart() {
  std::optional<Cell> start;
  for (int column = 1; column <= kGhostScanColumns; ++column) {
    for (int row = 1; row <= kFieldRows; ++row) {
      if (game.level.grid[row][column] == kCellGhostStart) start = Cell{column, row};
    }
  }
  return start;
}

char CodeAt(Cell cell) {
  if (!IsInField(cell.column, cell.row)) return kCellNeverWritten;
  return game.level.grid[cell.row][cell.column];
}

bool IsWallPiece(char code) { return code >= '0' && code <= '9'; }

bool IsDrawnByMaze(char code) {
  return IsWallPiece(code) || code == kCellDot || code == kCellPowerPill || code == kCellGhostStart ||
         code == kCellBloodStain || code == kCellBlock;
}

std::string Describe(char code) {
  std::string quoted = std::string("\"") + code + "\"";
  switch (code) {
    case kCellNeverWritten: return "nothing";
    case kCellNothing: return "nothing (a cell the file left out)";
    case kCellDot: return quoted + " (a dot)";
    case kCellPowerPill: return quoted + " (a power pill)";
    case kCellGhostStart: return quoted + " (the ghost start)";
    case kCellFloor: return quoted + " (empty floor)";
    case kCellTunnel: return quoted + " (a tunnel end)";
    case kCellBloodStain: return quoted + " (a blood stain)";
    case kCellBlock: return quoted + " (a solid block)";
    case kCellHome: return quoted + " (the home cell)";
    default: return IsWallPiece(code) ? quoted + " (a wall piece)" : quoted + " (floor)";
  }
}

std::string CellName(Cell cell) {
  return "column " + std::to_string(cell.column) + ", row " + std::to_string(cell.row);
}

Reach WalkFrom(Cell start, const ScannedFile& scan) {
  Reach reach;
  bool stood[kGridSize][kGridSize] = {};  // cells a figure stands on between two steps
  bool paired = scan.tunnelEnds.size() >= 2;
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
    for (Step step : kSteps) {
      Cell next{here.column + step.dc, here.row + step.dr};
      char code = CodeAt(next);
      if (!IsOpenCode(code)) continue;
      MarkReached(next, steps, reach);
      if (code == kCellTunnel && paired) next = TunnelExit(next, scan.tunnelEnds);
      if (!IsInField(next.column, next.row) || stood[next.row][next.column]) continue;
      MarkReached(next, steps, reach);
      stood[next.row][next.column] = true;
      open.push_back({next, steps});
    }
  }
  return reach;
}
