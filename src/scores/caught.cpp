// The caught sequence: four ghosts close in on the player, the lives are
// shown and one is struck out. Then the level resumes, or the game is over:
// the game-over pattern, a name for a high enough score, the table saved.
#include "scores/caught.h"

#include <cstdint>
#include <limits>
#include <string>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/sound.h"
#include "core/timing.h"
#include "core/transfer.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"
#include "maze/occupancy.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "player/place_player.h"
#include "scores/high_scores.h"

namespace {

constexpr const char* kResumeCells = "DAF";  // codes the resumed player may stand on: stains count
constexpr double kSceneColumn = 11;          // cells: the player in the scene
constexpr double kSceneRow = 7;              // cells
constexpr double kGhostStep = 0.5;           // cells per frame
constexpr double kLastFrameColumn = 10;      // cells: the left ghost's place in the last frame
constexpr double kFrameSeconds = 0.1;        // seconds
constexpr double kSplashSeconds = 3;         // seconds
constexpr double kLivesShownSeconds = 2;     // seconds
constexpr double kGameOverSeconds = 4;       // seconds
constexpr double kClickHertz = 37;           // Hz: the speaker's lowest tone
constexpr double kClickTicks = 1.0 / 32;     // ticks: its shortest duration
constexpr double kLivesRow = 7;              // cells
constexpr double kFirstLifeColumn = 9;       // cells
constexpr double kFewestFigures = 1;         // figures in the lives display
constexpr double kMostFigures = 5;
constexpr int kGameOverRow = 15;                                         // text row
constexpr int kGameOverColumn = 32;                                      // text column
constexpr int kHighestScore = std::numeric_limits<std::int16_t>::max();  // dots: the table holds 16 bits
constexpr int kSceneGhosts = 4;

// A ghost of the scene: where it starts and its step per frame, in cells.
struct SceneGhost {
  double column, row, columnStep, rowStep;
};

// In drawing order: left, lower, right, upper. In the last frame they touch
// the player on all four sides.
constexpr SceneGhost kSceneStart[kSceneGhosts] = {
    {5, 7, kGhostStep, 0}, {11, 13, 0, -kGhostStep}, {17, 7, -kGhostStep, 0}, {11, 1, 0, kGhostStep}};

bool BloodOn() { return game.settings.bloodOn == 1; }
int LostFigureKind() { return BloodOn() ? kKindBloodSplat : kKindBlank; }

void Click() { SoundTone(kClickHertz, kClickTicks); }

void DrawGhosts(const SceneGhost (&ghosts)[kSceneGhosts], int kind) {
  for (const SceneGhost& g : ghosts) DrawCell(g.column, g.row, kind);
}

// The ghosts close in; false when a key or an arrow cut the scene short.
bool PlayApproach() {
  SceneGhost ghosts[kSceneGhosts];
  for (int g = 0; g < kSceneGhosts; ++g) ghosts[g] = kSceneStart[g];
  for (;;) {
    if (ReadKey() != kNoKey || LastArrow() != kNoDirection) return false;
    DrawGhosts(ghosts, kKindGhost);
    WaitSeconds(kFrameSeconds);
    if (ghosts[0].column != kLastFrameColumn) DrawGhosts(ghosts, kKindBlank);
    for (SceneGhost& g : ghosts) {
      g.column += g.columnStep;
      g.row += g.rowStep;
    }
    if (ghosts[0].column > kLastFrameColumn) return true;
  }
}

void ShowSplash() {
  Click();
  DrawCell(kSceneColumn, kSceneRow, LostFigureKind());
  WaitSeconds(kSplashSeconds);
}

// One figure per life, one to five of them; the last is struck out.
void ShowLives() {
  Machine().ClearScreen();
  double shown = game.progress.livesLeft;
  if (!(shown >= kFewestFigures)) shown = kFewestFigures;
  if (shown > kMostFigures) shown = kMostFigures;
  double last = kFirstLifeColumn;
  for (double column = kFirstLifeColumn; column <= kFirstLifeColumn - 1 + shown; ++column) {
    DrawCell(column, kLivesRow, kKindPlayerRight);
    last = column;
  }
  WaitSeconds(kFrameSeconds);
  Click();
  DrawCell(last, kLivesRow, LostFigureKind());
  WaitSeconds(kLivesShownSeconds);
}

[[noreturn]] void ResumeAfterCatch() {
  PlacePlayer(kResumeCells);
  ClearOccupancy();
  for (int g = 1; g <= GhostCount(); ++g) {
    game.ghosts.ghostCol[g] = kGhostUnplaced;
    game.ghosts.ghostRow[g] = kGhostUnplaced;
  }
  game.run.screen = ScreenId::Game;
  Machine().ClearScreen();
  DrawMaze();
  DrawCell(game.player.playerCol, game.player.playerRow, kKindPlayerRight);
  EnterResumeLevel();
}

void DrawGameOverPattern() {
  const int first = BloodOn() ? kKindBloodSplat : kKindPlayerRight;
  const int second = BloodOn() ? kKindBloodStain : kKindDot;
  for (int column = 1; column <= kFieldColumns; ++column) {
    for (int row = 1; row <= kFieldRows; ++row)
      DrawCell(column, row, (column + row) % 2 == 0 ? first : second);
  }
}

// A result earns a place when its score, as the table holds it (16 bits),
// beats entry 10.
bool ScoreQualifies() {
  const int score = game.progress.dotsEaten > kHighestScore ? kHighestScore : game.progress.dotsEaten;
  return score > game.files.highScores[kHighScoreCount].score;
}

[[noreturn]] void EndGame() {
  game.run.screen = ScreenId::GameOver;
  Machine().ClearScreen();
  DrawGameOverPattern();
  Machine().SetTextColour(kWhite);
  Machine().PrintText(kGameOverRow, kGameOverColumn, " =>  GAME OVER ! ");
  WaitSeconds(kGameOverSeconds);
  const bool entered = ScoreQualifies();
  if (entered) InsertHighScore(AskPlayerName(), game.progress.dotsEaten, game.progress.ghostsEaten);
  SaveHighScores();
  if (entered) {
    ShowHighScores();
    Machine().ClearScreen();
  }
  EnterMainMenu();
}

}  // namespace

void HandlePlayerCaught() {
  game.run.screen = ScreenId::Caught;
  ForgetArrow();
  ReadKey();
  Machine().ClearScreen();
  DrawCell(kSceneColumn, kSceneRow, kKindPlayerRight);
  if (PlayApproach()) {
    ShowSplash();
    ShowLives();
  }
  game.progress.livesLeft -= 1;
  if (game.progress.livesLeft == 0) EndGame();
  ResumeAfterCatch();
}
