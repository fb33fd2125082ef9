/*
 * Registers a callback that builds a new status line from the global game state on each call,
 * empty outside the game, quit dialog and caught screens, and changes nothing in that state.
 */
#include "flow/status_line.h"

#include <string>

#include "core/game_state.h"
#include "core/numbers.h"
#include "maze/level_names.h"
#include "platform/platform.h"

namespace {

bool GameRuns(ScreenId screen) {
  return screen == ScreenId::Game || screen == ScreenId::QuitDialog || screen == ScreenId::Caught;
}

// A self-made level by its typed name, a numbered one by its three digits.
std::string LevelShown(const Progress& progress) {
  if (progress.customLevel == 1) {
    std::string name = progress.levelFileName;
    // Cut only at the end of the name; a name without the extension shows whole.
    if (name.ends_with(kLevelExtension)) name.resize(name.size() - kLevelExtension.size());
    return name;
  }
  // Leading zeros stay: digits 0, 0 and 3 give "003".
  return {progress.levelDigitHundreds, progress.levelDigitTens, progress.levelDigitOnes};
}

StatusLine CurrentStatusLine() {
  if (!GameRuns(game.run.screen)) return {};
  const Progress& progress = game.progress;
  return {true, LevelShown(progress), RoundHalfEven(progress.livesLeft), progress.dotsEaten,
          progress.ghostsEaten};
}

}  // namespace

void InstallStatusLine() { Machine().SetStatusSource(CurrentStatusLine); }
