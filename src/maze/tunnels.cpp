// The tunnel rule, the same for the player and the ghosts.
#include "maze/tunnels.h"

#include "core/game_state.h"

namespace {
constexpr int kTunnelLevelIndex = 3;  // the level whose tunnel passages open the warp room
}  // namespace

// A single "E", or a partner beyond the field's edge, never carries a figure
// off the field.
Position FindTunnelExit(double column, double row) {
  const Level& level = game.level;
  const bool atEndA = column == level.tunnelACol && row == level.tunnelARow;
  const Position exit =
      atEndA ? Position{level.tunnelBCol, level.tunnelBRow} : Position{level.tunnelACol, level.tunnelARow};
  if (!IsInField(exit.column, exit.row)) return {column, row};
  int& passages = game.progress.teleportCount;
  passages = game.progress.levelIndex == kTunnelLevelIndex ? passages + 1 : 0;
  return exit;
}
