/*
 * Plays a level with the game's own code and lets a caller go back to a copied moment of it. The
 * constructor saves a snapshot that has no level yet, Start rewinds to it and sets the level up,
 * and Pass runs the game loop once, turning the exceptions that leave it into a result. Arrows
 * queued by PressArrow reach the game through Deliver, which also ends a pass at a catch by
 * throwing.
 */
#include "trial_game.h"

#include "core/keys.h"
#include "core/transfer.h"
#include "flow/level_run.h"
#include "maze/draw_maze.h"
#include "sprites/build_sprites.h"

namespace {

constexpr const char* kTrialFile = "trial.zml";  // the name the level is played under

// The caught sequence has begun: the trial's pass ends there.
struct Caught {};

// The ghost on the player's cell.
int GhostOnPlayer() {
  // Positions must match exactly; of several ghosts on the cell the lowest number is returned, and
  // 0 means none.
  for (int ghost = 1; ghost <= GhostCount(); ++ghost) {
    if (game.ghosts.ghostCol[ghost] == game.player.playerCol &&
        game.ghosts.ghostRow[ghost] == game.player.playerRow) {
      return ghost;
    }
  }
  return 0;
}

}  // namespace

void TrialGame::Machine::Deliver(MachineUs nowUs, Platform& platform) {
  while (!state.arrows.empty() && state.arrows.front().atUs <= nowUs) {
    const int scanCode = state.arrows.front().scanCode;
    state.arrows.erase(state.arrows.begin());
    platform.PressArrow(scanCode);
  }
  if (game.run.screen == ScreenId::Caught) {
    state.caughtUs = nowUs;
    state.catcher = GhostOnPlayer();
    throw Caught{};
  }
  HeadlessBackend::Deliver(nowUs, platform);
}

TrialGame::TrialGame(std::string_view levelBytes) {
  platform_.emplace(machine_);
  ResetGame(*platform_);
  InstallEvents(BlinkDots);
  platform_->KeepFilesInMemory({{kTrialFile, std::string(levelBytes)}});
  BuildSprites();
  fresh_ = std::make_unique<Saved>();
  Save(*fresh_);
  started_ = std::make_unique<Saved>();
}

bool TrialGame::Start(const TrialSettings& settings) {
  Restore(*fresh_);
  game.settings = kDeliveredSettings;
  game.settings.numGhosts = settings.ghosts;
  game.ghosts.random.seed(settings.seed);
  Progress& progress = game.progress;
  progress.menuChoice = MenuItem::PlayOneLevel;
  progress.levelFileName = kTrialFile;
  progress.customLevel = 1;
  progress.livesLeft = kDeliveredSettings.livesSetting;
  try {
    platform_->Spend(settings.startDelayUs);
    SetUpLevelForPlay();
  } catch (const Transfer&) {
    return false;  // "Level doesn't exist!"
  }
  // Saved does not hold openedUs_, so a copy may only be put back while the Start it was taken
  // after is the latest.
  openedUs_ = NowUs();
  Save(*started_);
  return true;
}

PassEnd TrialGame::Pass() {
  try {
    RunGamePass();
    return PassEnd::Played;
  } catch (const Caught&) {
    return PassEnd::Caught;
  } catch (const Transfer&) {
    return PassEnd::Cleared;  // the main menu entry that follows a single level won
  }
}

void TrialGame::PressArrow(char direction, MachineUs atUs) {
  // Appended unsorted, while Deliver looks only at the front: after a press for 500, one for 300
  // would wait until 500 too.
  machine_.state.arrows.push_back({atUs, ScanCodeOfDirection(direction)});
}

void TrialGame::Save(Saved& into) const {
  into.game = game;
  into.platform.reset();
  into.platform.emplace(*platform_);
  into.machine = machine_.state;
}

void TrialGame::Restore(const Saved& saved) {
  platform_.reset();
  platform_.emplace(*saved.platform);
  game = saved.game;
  // The assignment above brings back the pointer of the saved game, so this has to come after it.
  game.run.platform = &*platform_;
  machine_.state = saved.machine;
}
