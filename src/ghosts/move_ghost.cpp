// One ghost's step: an unplaced ghost enters on the start cell, then the
// direction rule picks a neighbour cell and the ghost is drawn half-way and
// on its new cell, with whatever it passed restored behind it. Ghosts never
// eat or change the grid; a tunnel end carries them to the other end.
#include "ghosts/move_ghost.h"

#include "core/game_state.h"
#include "ghosts/choose_ghost_direction.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"
#include "maze/tunnels.h"

namespace {

constexpr int kStartScanLastColumn = 22;  // cells: start cells are sought up to column 22
constexpr int kPercentLow = 1;            // the draw of the first direction, 1 to 100
constexpr int kPercentHigh = 100;
constexpr int kFirstRightBelow = 25;  // below 25 "r" (24 in 100)
constexpr int kFirstUpBelow = 50;     // below 50 "o" (25 in 100)
constexpr int kFirstDownBelow = 75;   // below 75 "u" (25 in 100), else "l" (26 in 100)
constexpr double kHalfCell = 0.5;     // cells, the half-way frame

// The step of a direction; a step down for any other code, as a ghost's
// direction is always one of the four when it steps.
const Direction& StepOf(char direction) {
  const Direction* way = DirectionOf(direction);
  return way != nullptr ? *way : *DirectionOf(kDown);
}

char FirstDirection() {
  const int value = DrawGhostRandom(kPercentLow, kPercentHigh);
  if (value < kFirstRightBelow) return kRight;
  if (value < kFirstUpBelow) return kUp;
  if (value < kFirstDownBelow) return kDown;
  return kLeft;
}

// Puts the ghost on the start cell, not drawn yet. A maze without a start
// cell leaves it unplaced: it is never drawn and never meets the player.
bool Place(int ghost) {
  Ghosts& ghosts = game.ghosts;
  const std::optional<Position> start = FindStartCell();
  if (!start) return false;
  ghosts.ghostCol[ghost] = start->column;
  ghosts.ghostRow[ghost] = start->row;
  ghosts.ghostDir[ghost] = FirstDirection();
  return true;
}

// Redraws what the grid holds under a ghost that has left the cell.
void RestoreCell(double column, double row) {
  switch (CellCode(column, row)) {
    case kCellDot: DrawCell(column, row, kKindDot); break;
    case kCellPowerPill: DrawCell(column, row, kKindPowerPill); break;
    case kCellBloodStain: DrawCell(column, row, kKindBloodStain); break;
    case kCellGhostStart: DrawCellByCode(column, row, kCellGhostStart); break;
    default: break;
  }
}

// The ghost vanishes into a tunnel end and comes out, undrawn, at the other.
void UseTunnel(int ghost) {
  Ghosts& ghosts = game.ghosts;
  const double column = ghosts.ghostCol[ghost];
  const double row = ghosts.ghostRow[ghost];
  if (CellCode(column, row) != kCellTunnel) return;
  const Position exit = FindTunnelExit(column, row);
  game.level.tunnelExitCol = exit.column;  // the last exit found, whoever found it
  game.level.tunnelExitRow = exit.row;
  if (exit == Position{column, row}) return;  // a tunnel to nowhere
  DrawCell(column, row, kKindBlank);
  ghosts.ghostCol[ghost] = exit.column;
  ghosts.ghostRow[ghost] = exit.row;
}

void TakeStep(int ghost, int kind) {
  Ghosts& ghosts = game.ghosts;
  const double c = ghosts.ghostCol[ghost];
  const double r = ghosts.ghostRow[ghost];
  const Direction& step = StepOf(ghosts.ghostDir[ghost]);
  const double halfColumn = c + step.dc * kHalfCell;
  const double halfRow = r + step.dr * kHalfCell;
  DrawCell(c, r, kKindBlank);
  RestoreCell(c, r);
  DrawCell(halfColumn, halfRow, kind);
  DrawCell(halfColumn, halfRow, kKindBlank);
  DrawCell(c + step.dc, r + step.dr, kind);
  RestoreCell(c, r);  // the half-way erase wiped part of it
  ghosts.ghostCol[ghost] = c + step.dc;
  ghosts.ghostRow[ghost] = r + step.dr;
  UseTunnel(ghost);
}

}  // namespace

std::optional<Position> FindStartCell() {
  std::optional<Position> found;
  for (int c = 1; c <= kStartScanLastColumn; ++c) {
    for (int r = 1; r <= kFieldRows; ++r) {
      if (game.level.grid[r][c] == kCellGhostStart)
        found = Position{static_cast<double>(c), static_cast<double>(r)};
    }
  }
  return found;
}

int GhostImageKind(GhostMode mode) { return mode == GhostMode::Edible ? kKindEdibleGhost : kKindGhost; }

void MoveGhost(int ghost, GhostMode mode) {
  if (ghost < 1 || ghost > kMaxGhosts) return;
  Ghosts& ghosts = game.ghosts;
  if (ghosts.ghostCol[ghost] == kGhostEaten) return;  // the idle wait of an eaten ghost takes no machine time
  if (ghosts.ghostCol[ghost] == kGhostUnplaced && !Place(ghost)) return;
  const GhostView view =
      LookAroundGhost(ghosts.ghostCol[ghost], ghosts.ghostRow[ghost], ghosts.ghostDir[ghost]);
  ghosts.ghostChoice = ChooseGhostDirection(view, DrawGhostRandom);
  if (ghosts.ghostChoice == kStay) return;
  ghosts.ghostDir[ghost] = ghosts.ghostChoice;
  TakeStep(ghost, GhostImageKind(mode));
}
