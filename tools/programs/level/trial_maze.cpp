/*
 * Turns the loaded level into a table of steps and answers questions of distance by searching it.
 * The constructor asks the game's rules about each field cell once; Walk and Room then read that
 * table alone, so a TrialMaze describes the level that was loaded when it was made.
 */
#include "trial_maze.h"

#include <algorithm>

#include "check_parts.h"
#include "maze/grid.h"
#include "player/move_player.h"

namespace {

// Where a figure that steps onto the cell stands: at the other end of a
// tunnel, by the game's own rule.
Cell Through(Cell cell) { return CellCode(cell.column, cell.row) == kCellTunnel ? TunnelExit(cell) : cell; }

}  // namespace

// Cells outside the field, such as column 0, count as out of reach instead of being looked up.
int Distances::At(Cell cell) const {
  const bool inField =
      cell.column >= 1 && cell.column <= kFieldColumns && cell.row >= 1 && cell.row <= kFieldRows;
  return inField ? steps[cell.row][cell.column] : kFarSteps;
}

TrialMaze::TrialMaze() {
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      CellWays& ways = ways_[row][column];
      for (int way = 0; way < kDirectionCount; ++way) {
        const Cell next{column + kDirections[way].dc, row + kDirections[way].dr};
        ways.free[way] = !CheckCellBlocked(next.column, next.row);
        ways.entered[way] = ways.free[way] ? next : Cell{column, row};
        ways.to[way] = ways.free[way] ? Through(next) : Cell{column, row};
      }
    }
  }
}

// Expects 0 at the sources and kFarSteps in the other cells, since only cells at 0 start the
// search.
Distances TrialMaze::Walk(Distances distances, const Distances* rivals) const {
  // Breadth first: every cell joins the queue once, when it is first reached.
  Cell queue[kFieldRows * kFieldColumns];
  std::size_t first = 0, last = 0;
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      if (distances.steps[row][column] == 0) queue[last++] = {column, row};
    }
  }
  while (first < last) {
    const Cell here = queue[first++];
    const int steps = distances.steps[here.row][here.column] + 1;
    const CellWays& ways = Ways(here);
    for (int way = 0; way < kDirectionCount; ++way) {
      if (!ways.free[way]) continue;
      for (int through = 0; through < 2; ++through) {  // the neighbour, then where a tunnel leaves the figure
        const Cell next = through == 0 ? ways.entered[way] : ways.to[way];
        int& reached = distances.steps[next.row][next.column];
        // A tie goes to the rivals: a cell they reach in 3 steps is entered in 2 but not in 3. The
        // first test also drops the second turn where no tunnel moves the figure, which keeps the
        // queue to one place per cell.
        if (reached <= steps || (rivals && rivals->steps[next.row][next.column] <= steps)) continue;
        reached = steps;
        queue[last++] = next;
      }
    }
  }
  return distances;
}

// The cell must lie in the field, as it is used as an index. It counts itself, so a figure hemmed
// in by rivals has room 1, and 0 means a rival stands on the cell.
int TrialMaze::Room(Cell cell, const Distances& rivals) const {
  if (rivals.At(cell) == 0) return 0;
  Distances steps;
  for (auto& row : steps.steps) std::fill(std::begin(row), std::end(row), kFarSteps);
  steps.steps[cell.row][cell.column] = 0;
  steps = Walk(steps, &rivals);
  int room = 0;
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column)
      room += steps.steps[row][column] < kFarSteps ? 1 : 0;
  }
  return room;
}
