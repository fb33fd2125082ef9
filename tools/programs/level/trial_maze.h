// The maze of a trial game as its figures walk it: the ways out of every
// cell, taken once from the game's own rules (walls never move), and the steps
// from some cells to all others. The trial players choose by them; whether a
// choice survives is always left to the game.
#pragma once

#include "core/game_state.h"
#include "level_check.h"
#include "maze/directions.h"

// A way is an index of kDirections, kNoDirectionIndex for none.
inline constexpr int kFarSteps = 999;  // steps to a cell that cannot be reached

// Steps from the nearest of some cells, by field cell.
struct Distances {
  int steps[kFieldRows + 1][kFieldColumns + 1];  // [row][column] from 1
  int At(Cell cell) const;
};

class TrialMaze {
 public:
  // The maze of the level the game has loaded.
  TrialMaze();
  // The player may step that way from the cell.
  bool Free(Cell cell, int way) const { return Ways(cell).free[way]; }
  // Where a step that way leaves a figure: on the next cell, or at the other
  // end of the tunnel that cell is an end of. The cell itself when blocked.
  Cell Step(Cell cell, int way) const { return Ways(cell).to[way]; }
  // The room of a figure on the cell: the cells it can walk to, each sooner
  // than the rivals, who are so many steps from every cell, reach it.
  int Room(Cell cell, const Distances& rivals) const;
  // Steps from the nearest cell for which isSource is true, through tunnels.
  template <typename IsSource>
  Distances From(IsSource&& isSource) const;

 private:
  struct CellWays {
    bool free[kDirectionCount] = {};
    Cell entered[kDirectionCount] = {};  // the neighbour cell
    Cell to[kDirectionCount] = {};       // where the step leaves the figure
  };
  const CellWays& Ways(Cell cell) const { return ways_[cell.row][cell.column]; }
  // Fills in the steps from the cells at 0; a cell is entered only sooner
  // than the rivals reach it, when there are rivals.
  Distances Walk(Distances distances, const Distances* rivals) const;

  CellWays ways_[kFieldRows + 1][kFieldColumns + 1];  // [row][column] from 1
};

template <typename IsSource>
Distances TrialMaze::From(IsSource&& isSource) const {
  Distances distances;
  for (int row = 0; row <= kFieldRows; ++row) {
    for (int column = 0; column <= kFieldColumns; ++column) {
      const bool source = row >= 1 && column >= 1 && isSource(Cell{column, row});
      distances.steps[row][column] = source ? 0 : kFarSteps;
    }
  }
  return Walk(distances, nullptr);
}
