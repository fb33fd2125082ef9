// A ghost and the player on one cell: a hunting ghost catches the player, an
// edible one is eaten. Also the two per-pass clocks: the power mode and the
// return of eaten ghosts.
#include "ghosts/ghost_encounters.h"

#include "core/game_state.h"
#include "core/sound.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"
#include "scores/caught.h"

namespace {

constexpr double kCaughtHertz = 37;    // Hz, the low tone of a catch
constexpr double kCaughtTicks = 6;     // ticks
constexpr double kClickHertz = 37;     // Hz, the click of an eaten ghost
constexpr double kClickTicks = 0.001;  // ticks (the speaker plays its shortest tone)
constexpr int kReturnPasses = 20;      // passes until an eaten ghost comes back

void EatGhost(int ghost) {
  Ghosts& ghosts = game.ghosts;
  const double column = ghosts.ghostCol[ghost];
  const double row = ghosts.ghostRow[ghost];
  SoundTone(kClickHertz, kClickTicks);
  ghosts.playerRedrawKind = PlayerStepKindsFacing(game.player.currentDirection).fullStep;
  if (game.settings.bloodOn == 1) {
    DrawCell(column, row, kKindBloodStain);
    SetCellCode(column, row, kCellBloodStain);
  }
  DrawCell(column, row, ghosts.playerRedrawKind);
  ++game.progress.ghostsEaten;
  ghosts.ghostCol[ghost] = kGhostEaten;
  ghosts.ghostRow[ghost] = kGhostEaten;
  ghosts.ghostRespawnTimer[ghost] = kReturnPasses;
}

}  // namespace

// Only a ghost on the maze meets the player: an eaten one is off it, and one
// still waiting for a start cell (a maze without any) is not on it yet.
void ResolveGhostEncounter(int ghost) {
  if (ghost < 1 || ghost > kMaxGhosts) return;
  Ghosts& ghosts = game.ghosts;
  const Player& player = game.player;
  if (ghosts.ghostCol[ghost] == kGhostEaten || ghosts.ghostCol[ghost] == kGhostUnplaced) return;
  if (ghosts.ghostCol[ghost] != player.playerCol || ghosts.ghostRow[ghost] != player.playerRow) return;
  if (ghosts.ghostKind == GhostMode::Hunting) {
    SoundTone(kCaughtHertz, kCaughtTicks);
    HandlePlayerCaught();
  }
  EatGhost(ghost);
}

void CountDownPowerMode() {
  Ghosts& ghosts = game.ghosts;
  if (ghosts.ghostKind != GhostMode::Edible || ghosts.permanentPower != 0) return;
  if (ghosts.powerTimer > 0) {
    --ghosts.powerTimer;
  } else {
    ghosts.ghostKind = GhostMode::Hunting;
  }
}

void CountDownGhostRespawns() {
  Ghosts& ghosts = game.ghosts;
  for (int ghost = 1; ghost <= GhostCount(); ++ghost) {
    if (ghosts.ghostCol[ghost] != kGhostEaten) continue;
    if (--ghosts.ghostRespawnTimer[ghost] > 0) continue;
    ghosts.ghostCol[ghost] = kGhostUnplaced;
    ghosts.ghostRow[ghost] = kGhostUnplaced;
  }
}
