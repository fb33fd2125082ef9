// The tunnel rule, the same for the player and the ghosts.
#include "maze/tunnels.h"

#include "core/game_state.h"

namespace {

// The other end as the loader paired them: the first "E" of a file with the
// last, every other "E" with the first. It may lie outside the field.
Position TunnelPartner(double column, double row) {
  const Level& level = game.level;
  const bool atEndA = column == level.tunnelACol && row == level.tunnelARow;
  return atEndA ? Position{level.tunnelBCol, level.tunnelBRow} : Position{level.tunnelACol, level.tunnelARow};
}

}  // namespace

// A single "E", or a partner beyond the field's edge, never carries a figure
// off the field.
Position TunnelExitOf(double column, double row) {
  const Position partner = TunnelPartner(column, row);
  return IsInField(partner.column, partner.row) ? partner : Position{column, row};
}

Position FindTunnelExit(double column, double row) {
  const Position partner = TunnelPartner(column, row);
  if (!IsInField(partner.column, partner.row)) return {column, row};
  int& passages = game.progress.teleportCount;
  passages = game.progress.levelIndex == kWarpLevelIndex ? passages + 1 : 0;
  return partner;
}
