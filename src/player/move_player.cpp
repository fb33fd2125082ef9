// The player's pass: a turn when the asked-for way is free, one step with a
// half-way frame, the dot it walks into, a power pill under it and the jump
// through a tunnel end. One pass moves the player by one cell at most.
#include "player/move_player.h"

#include "core/game_state.h"
#include "core/sound.h"
#include "core/timing.h"
#include "maze/directions.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"
#include "maze/tunnels.h"

namespace {

constexpr double kChirpHighHertz = 8000;    // Hz, first tone of the dot chirp
constexpr double kChirpLowHertz = 7800;     // Hz, second tone
constexpr double kChirpTicks = 0.01;        // ticks, each tone (the speaker's shortest)
constexpr double kHalfStepSeconds = 0.095;  // seconds the half-way frame shows (2 ticks)
constexpr double kHalfCell = 0.5;           // cells, the half-way position
constexpr int kPowerPasses = 50;            // passes of power mode after a pill

// The player's look at a cell, kept in cellBlocked as the state shows it.
bool IsFree(Player& player, double column, double row) {
  player.cellBlocked = CheckCellBlocked(column, row) ? 1 : 0;
  return player.cellBlocked == 0;
}

void TakeFreeTurn(Player& player) {
  const Direction* way = DirectionOf(player.nextDirection);
  if (way != nullptr && IsFree(player, player.playerCol + way->dc, player.playerRow + way->dr))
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

void Step(Player& player) {
  const Direction* way = DirectionOf(player.currentDirection);
  if (way == nullptr) return;
  const PlayerStepKinds kinds = PlayerStepKindsFacing(way->code);
  double& column = player.playerCol;
  double& row = player.playerRow;
  const double targetColumn = column + way->dc;
  const double targetRow = row + way->dr;
  const bool free = IsFree(player, targetColumn, targetRow);
  EatDot(targetColumn, targetRow);
  if (!free) return;
  EraseAt(column, row, column, row);
  if (game.settings.fastMode != 1) {
    const double halfColumn = column + way->dc * kHalfCell;
    const double halfRow = row + way->dr * kHalfCell;
    DrawCell(halfColumn, halfRow, kinds.halfStep);
    WaitSeconds(kHalfStepSeconds);
    EraseAt(halfColumn, halfRow, column, row);
  }
  column = targetColumn;
  row = targetRow;
  DrawCell(column, row, kinds.fullStep);
}

// The player's image already covers the pill: nothing is drawn.
void TakePowerPill(const Player& player) {
  if (CellCode(player.playerCol, player.playerRow) != kCellPowerPill) return;
  game.ghosts.ghostKind = GhostMode::Edible;
  game.ghosts.powerTimer = kPowerPasses;
  SetCellCode(player.playerCol, player.playerRow, kCellFloor);
}

void UseTunnel(Player& player) {
  if (CellCode(player.playerCol, player.playerRow) != kCellTunnel) return;
  const Position exit = FindTunnelExit(player.playerCol, player.playerRow);
  game.level.tunnelExitCol = exit.column;
  game.level.tunnelExitRow = exit.row;
  if (exit == Position{player.playerCol, player.playerRow}) return;  // a tunnel to nowhere
  const int kind = PlayerStepKindsFacing(player.currentDirection).fullStep;
  DrawCell(player.playerCol, player.playerRow, kKindBlank);
  player.playerCol = exit.column;
  player.playerRow = exit.row;
  DrawCell(player.playerCol, player.playerRow, kind);
}

}  // namespace

bool MovePlayer(Player& player) {
  const Position start{player.playerCol, player.playerRow};
  TakeFreeTurn(player);
  Step(player);
  TakePowerPill(player);
  UseTunnel(player);
  return !(Position{player.playerCol, player.playerRow} == start);
}

bool CheckCellBlocked(double column, double row) { return !IsOpenCell(column, row, Walker::Player); }
