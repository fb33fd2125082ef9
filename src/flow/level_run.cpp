// The level run: a game from StartGame to the main menu or the ending.
//
// StartGame resets the counts and hands over to SetUpLevel, which loads the
// level, places the player and goes on with ResumeLevel; ResumeLevel unplaces
// the ghosts and runs the game loop. SetUpLevel and ResumeLevel are also
// entered by transfer (the warp room, a cleared level, the caught sequence).
//
// One pass of the game loop, in this order:
//   1. one typed key: Esc opens the quit dialog, other keys are dropped;
//   2. the frame delay, and playerMoved cleared;
//   3. the warp rule of the third level;
//   4. each ghost's step, each followed by its encounter with the player;
//   5. the last arrow pressed taken over as the player's direction;
//   6. the player's step;
//   7. every ghost's encounter once more;
//   8. the frame delay, when the player did not move;
//   9. the end of the level (all dots, or level 011's twenty ghosts);
//  10. the countdowns of power mode and of eaten ghosts.
// A pass has no fixed length: the player's half-step frame or the frame delay
// sets it, so a standing player does not speed the game up.
#include "flow/level_run.h"

#include <string>
#include <string_view>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/numbers.h"
#include "core/timing.h"
#include "core/transfer.h"
#include "flow/credits_and_ending.h"
#include "flow/warp_room.h"
#include "ghosts/ghost_encounters.h"
#include "ghosts/move_ghost.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"
#include "maze/level_loader.h"
#include "maze/level_names.h"
#include "maze/occupancy.h"
#include "maze/tunnels.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "player/move_player.h"
#include "player/place_player.h"
#include "scores/quit_dialog.h"

namespace {

constexpr const char* kFirstLevelFile = "level001.zml";
constexpr const char* kTransitionBackdrop = "data004.dat";
constexpr const char* kLevelStartCells = "DA";    // codes the player may start on without a home cell
constexpr double kBaseFrameDelay = 0.16;          // seconds, less kFrameDelayPerGhost per ghost
constexpr double kFrameDelayPerGhost = 0.01;      // seconds
constexpr int kWarpPassages = 15;                 // tunnel passages above which it opens
constexpr int kLevelElevenGhosts = 19;            // ghosts eaten above which level 011 is won
constexpr double kEndingGhostsAbove = 2;          // ghosts: with this many or fewer, no ending
constexpr double kRetryGhosts = 4;                // ghosts the game offers after a won game
constexpr double kTransitionRow = 8;              // cells: the row the player runs along
constexpr double kTransitionFrameSeconds = 0.05;  // seconds (1 tick) per cell of the run

struct Message {
  int row;  // text row; the text is centred
  double seconds;
  const char* text;
};
constexpr Message kSingleLevelWon = {15, 1, "ENDE (des Levels)"};
constexpr Message kTryFourGhosts = {15, 2, "Try it with 4 ghosts!"};
constexpr Message kKillTwenty = {14, 3, "In this Level, you must kill 20 ghosts!!!!"};

bool IsFullGame() { return game.progress.menuChoice == MenuItem::PlayTheGame; }

bool LevelNumberIs(char hundreds, char tens, char ones) {
  const Progress& p = game.progress;
  return p.levelDigitHundreds == hundreds && p.levelDigitTens == tens && p.levelDigitOnes == ones;
}

bool IsLevelEleven() { return game.progress.levelDigitTens == '1' && game.progress.levelDigitOnes == '1'; }

void AdvanceLevelNumber() {
  Progress& p = game.progress;
  if (p.levelDigitOnes < '9') {
    ++p.levelDigitOnes;
  } else {
    p.levelDigitOnes = '0';
    ++p.levelDigitTens;
  }
  ++p.levelIndex;
}

void Show(const Message& message) {
  Machine().SetTextColour(kWhite);
  const std::string_view text = message.text;
  Machine().PrintText(message.row, CentredColumn(static_cast<int>(text.size())), text);
  WaitSeconds(message.seconds);
}

// The screen has been cleared.
[[noreturn]] void EndSingleLevel() {
  Show(kSingleLevelWon);
  EnterMainMenu();
}

// Level 020 of a full game is cleared: the ending, or with too few ghosts
// another go with four (in memory only; the settings file keeps its value).
[[noreturn]] void WinGame() {
  if (game.settings.numGhosts > kEndingGhostsAbove) ShowEnding();
  Machine().ClearScreen();
  game.settings.numGhosts = kRetryGhosts;
  Show(kTryFourGhosts);
  EnterMainMenu();
}

[[noreturn]] void ClearLevel() {
  Machine().ClearScreen();
  if (!IsFullGame()) EndSingleLevel();
  AdvanceLevelNumber();
  if (LevelNumberIs('0', '2', '1')) WinGame();
  const bool elevenNext = IsLevelEleven();
  if (elevenNext) game.progress.levelElevenKillBase = game.progress.ghostsEaten;
  PlayLevelTransition();
  if (elevenNext) Show(kKillTwenty);
  EnterSetUpLevel();
}

// Level 011 is won by eating twenty ghosts, whatever its dots.
void ApplyLevelElevenRule() {
  const int eaten = game.progress.ghostsEaten;
  if (!IsFullGame()) {
    if (eaten <= kLevelElevenGhosts) return;
    Machine().ClearScreen();
    EndSingleLevel();
  }
  if (eaten <= kLevelElevenGhosts + game.progress.levelElevenKillBase) return;
  AdvanceLevelNumber();
  PlayLevelTransition();
  EnterSetUpLevel();
}

// A dot under the player at the level start is eaten without a sound.
void EatDotUnderPlayer() {
  const Player& player = game.player;
  if (CellCode(player.playerCol, player.playerRow) != kCellDot) return;
  --game.level.dotsLeft;
  ++game.progress.dotsEaten;
  SetCellCode(player.playerCol, player.playerRow, kCellFloor);
}

// The steps of one pass ------------------------------------------------------

void ReadTypedKey() {
  if (ReadKey() == kKeyEsc) RunQuitDialog();
}

void SetFrameDelay() {
  game.progress.frameDelay =
      game.settings.fastMode == 1 ? 0 : kBaseFrameDelay - kFrameDelayPerGhost * game.settings.numGhosts;
  game.player.playerMoved = 0;
}

void ApplyWarpRule() {
  if (!IsFullGame() || game.progress.levelIndex != kWarpLevelIndex) return;
  if (game.progress.teleportCount <= kWarpPassages) return;
  RunWarpRoom();
  EnterSetUpLevel();
}

void MoveGhostsAndMeetPlayer() {
  for (int ghost = 1; ghost <= GhostCount(); ++ghost) {
    MoveGhost(ghost, game.ghosts.ghostKind);
    ResolveGhostEncounter(ghost);
  }
}

// The last arrow pressed stays offered every pass until it can be taken.
void TakeArrowInput() {
  Player& player = game.player;
  if (player.currentDirection == kNoDirection) {
    player.currentDirection = LastArrow();
  } else {
    player.nextDirection = LastArrow();
  }
}

void MovePlayerIfGoing() {
  Player& player = game.player;
  if (player.currentDirection != kNoDirection) player.playerMoved = MovePlayer(player) ? 1 : 0;
}

void MeetPlayerAgain() {
  for (int ghost = 1; ghost <= GhostCount(); ++ghost) ResolveGhostEncounter(ghost);
}

void WaitIfStanding() {
  if (game.player.playerMoved == 0) WaitSeconds(game.progress.frameDelay);
}

void TestEndOfLevel() {
  if (IsLevelEleven()) {
    ApplyLevelElevenRule();
  } else if (game.level.dotsLeft == 0) {
    ClearLevel();
  }
}

// SetUpLevel's work: the level loaded and drawn, the player on its start cell.
void LoadLevelAndPlacePlayer() {
  game.run.screen = ScreenId::Game;
  ClearOccupancy();
  if (game.ghosts.permanentPower == 0) game.ghosts.ghostKind = GhostMode::Hunting;
  std::string& fileName = game.progress.levelFileName;
  if (IsFullGame()) fileName = NumberedLevelFileName(game.progress);
  if (fileName.empty()) fileName = kFirstLevelFile;
  Machine().ClearScreen();
  LoadLevel(fileName);
  PlacePlayer(kLevelStartCells);
  DrawMaze();
  EatDotUnderPlayer();
  DrawCell(game.player.playerCol, game.player.playerRow, kKindPlayerRight);
}

// ResumeLevel's work: every ghost waits to be placed, the player stands.
void UnplaceFiguresForPlay() {
  game.run.screen = ScreenId::Game;
  for (int ghost = 1; ghost <= GhostCount(); ++ghost) game.ghosts.ghostCol[ghost] = kGhostUnplaced;
  Player& player = game.player;
  ForgetArrow();
  player.currentDirection = kNoDirection;
  player.nextDirection = kNoDirection;
}

}  // namespace

void RunGamePass() {
  ++game.run.passes;
  ReadTypedKey();
  SetFrameDelay();
  ApplyWarpRule();
  MoveGhostsAndMeetPlayer();
  TakeArrowInput();
  MovePlayerIfGoing();
  MeetPlayerAgain();
  WaitIfStanding();
  TestEndOfLevel();
  CountDownPowerMode();
  CountDownGhostRespawns();
}

[[noreturn]] void StartGame() {
  Progress& p = game.progress;
  p.ghostsEaten = 0;
  p.dotsEaten = 0;
  if (IsFullGame()) SetFirstLevel(p);
  EnterSetUpLevel();
}

[[noreturn]] void SetUpLevel() {
  LoadLevelAndPlacePlayer();
  ResumeLevel();
}

[[noreturn]] void ResumeLevel() {
  UnplaceFiguresForPlay();
  RunGameLoop();
}

void SetUpLevelForPlay() {
  LoadLevelAndPlacePlayer();
  UnplaceFiguresForPlay();
}

[[noreturn]] void RunGameLoop() {
  for (;;) RunGamePass();
}

void PlayLevelTransition() {
  game.run.screen = ScreenId::Transition;
  Machine().ClearScreen();
  LoadLevel(kTransitionBackdrop);
  DrawMaze();
  for (int column = 1; column <= kFieldColumns; ++column) {
    DrawCell(column, kTransitionRow, kKindPlayerRight);
    WaitSeconds(kTransitionFrameSeconds);
    DrawCell(column, kTransitionRow, kKindBlank);
  }
}
