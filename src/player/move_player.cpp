// The player's pass: a turn when the asked-for way is free, one step with a
// half-way frame, the dot it walks into, a power pill under it and the jump
// through a tunnel end. One pass moves the player by one cell at most.
#include "player/move_player.h"

#include "flow/game_state.h"
#include "flow/input.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"

namespace {

constexpr unsigned char kFirstOpenCode = ':';  // cell codes below this (walls, blank, never written) block
constexpr double kChirpHighHertz = 8000;       // Hz, first tone of the dot chirp
constexpr double kChirpLowHertz = 7800;        // Hz, second tone
constexpr double kChirpTicks = 0.01;           // ticks, each tone (the speaker's shortest)
constexpr double kHalfStepSeconds = 0.095;     // seconds the half-way frame shows (2 ticks)
constexpr double kHalfCell = 0.5;              // cells, the half-way position
constexpr int kPowerPasses = 50;               // passes of power mode after a pill
constexpr int kTunnelLevelIndex = 3;           // the level whose tunnel passages open the warp room

// One way the player can go: the neighbour cell and the images of a step.
struct Way {
  char direction;
  int dc, dr;  // cells
  int halfStepKind, fullStepKind;
};
// In the order in which turns and steps are tested.
constexpr Way kWays[] = {{kLeft, -1, 0, kKindPlayerLeftStep, kKindPlayerLeft},
                         {kRight, 1, 0, kKindPlayerRightStep, kKindPlayerRight},
                         {kUp, 0, -1, kKindPlayerUpStep, kKindPlayerUp},
                         {kDown, 0, 1, kKindPlayerDownStep, kKindPlayerDown}};

const Way* WayOf(char direction) {
  for (const Way& way : kWays) {
    if (way.direction == direction) return &way;
  }
  return nullptr;
}

bool IsFree(double column, double row) {
  CheckCellBlocked(column, row);
  return game.player.cellBlocked == 0;
}

void TakeFreeTurn(double column, double row) {
  Player& player = game.player;
  const Way* way = WayOf(player.nextDirection);
  if (way != nullptr && IsFree(column + way->dc, row + way->dr))
    player.currentDirection = player.nextDirection;
}

// A dot is eaten from where the player stands, even one it cannot walk onto
// (beyond the field's edge). The step's drawing covers its image.
void EatDot(double column, double row) {
  if (CellCode(column, row) != kCellDot) return;
  SoundTone(kChirpHighHertz, kChirpTicks);
  SoundTone(kChirpLowHertz, kChirpTicks);
  --game.level.dotsLeft;
  ++game.progress.dotsEaten;
  SetCellCode(column, row, kCellFloor);
}

// Erases the player's image at a (possibly half-way) position and redraws a
// blood stain on the player's cell, which the erasing may have covered.
void EraseAt(double atColumn, double atRow, double column, double row) {
  DrawCell(atColumn, atRow, kKindBlank);
  if (CellCode(column, row) == kCellBloodStain) DrawCell(column, row, kKindBloodStain);
}

void Step(double& column, double& row) {
  const Way* way = WayOf(game.player.currentDirection);
  if (way == nullptr) return;
  const double targetColumn = column + way->dc;
  const double targetRow = row + way->dr;
  const bool free = IsFree(targetColumn, targetRow);
  EatDot(targetColumn, targetRow);
  if (!free) return;
  EraseAt(column, row, column, row);
  if (game.settings.fastMode != 1) {
    const double halfColumn = column + way->dc * kHalfCell;
    const double halfRow = row + way->dr * kHalfCell;
    DrawCell(halfColumn, halfRow, way->halfStepKind);
    WaitSeconds(kHalfStepSeconds);
    EraseAt(halfColumn, halfRow, column, row);
  }
  column = targetColumn;
  row = targetRow;
  DrawCell(column, row, way->fullStepKind);
}

// The player's image already covers the pill: nothing is drawn.
void TakePowerPill(double column, double row) {
  if (CellCode(column, row) != kCellPowerPill) return;
  game.ghosts.ghostKind = kGhostsEdible;
  game.ghosts.powerTimer = kPowerPasses;
  SetCellCode(column, row, kCellFloor);
}

void UseTunnel(double& column, double& row) {
  if (CellCode(column, row) != kCellTunnel) return;
  FindTunnelExit(column, row);
  const Player& player = game.player;
  if (player.tunnelExitCol == column && player.tunnelExitRow == row) return;  // a tunnel to nowhere
  const Way* way = WayOf(player.currentDirection);
  const int kind = way != nullptr ? way->fullStepKind : kKindPlayerRight;
  DrawCell(column, row, kKindBlank);
  column = player.tunnelExitCol;
  row = player.tunnelExitRow;
  DrawCell(column, row, kind);
}

}  // namespace

void MovePlayer(double& column, double& row) {
  const double startColumn = column;
  const double startRow = row;
  TakeFreeTurn(column, row);
  Step(column, row);
  TakePowerPill(column, row);
  UseTunnel(column, row);
  game.player.playerMoved = (column == startColumn && row == startRow) ? 0 : 1;
}

void CheckCellBlocked(double column, double row) {
  const unsigned char code = static_cast<unsigned char>(CellCode(column, row));
  const bool blocked =
      code < kFirstOpenCode || code == kCellGhostStart || code == kCellBlock || !IsInField(column, row);
  game.player.cellBlocked = blocked ? 1 : 0;
}

// A tunnel end whose partner lies outside the playing field (a level with a
// single "E", or one beyond the field's edge) leads nowhere: its exit is the
// end itself and no passage is counted, so no figure is ever carried off the
// field.
void FindTunnelExit(double column, double row) {
  const Level& level = game.level;
  Player& player = game.player;
  const bool atEndA = column == level.tunnelACol && row == level.tunnelARow;
  const double exitColumn = atEndA ? level.tunnelBCol : level.tunnelACol;
  const double exitRow = atEndA ? level.tunnelBRow : level.tunnelARow;
  if (!IsInField(exitColumn, exitRow)) {
    player.tunnelExitCol = column;
    player.tunnelExitRow = row;
    return;
  }
  int& passages = game.progress.teleportCount;
  passages = game.progress.levelIndex == kTunnelLevelIndex ? passages + 1 : 0;
  player.tunnelExitCol = exitColumn;
  player.tunnelExitRow = exitRow;
}
