// The start-up sequence: initial values, the sprite images, the title picture
// with "presents", the files the game needs from the start, and the title
// screen that waits for a key.
//
// The high scores, settings and level titles are read before the title
// backdrop is loaded: a missing backdrop sends LoadLevel to the main menu,
// and the menu must still find them in place.
#include "flow/startup.h"

#include <string>
#include <utility>

#include "core/file_error.h"
#include "core/game_state.h"
#include "core/keys.h"
#include "core/timing.h"
#include "core/transfer.h"
#include "flow/level_run.h"
#include "flow/picture_file.h"
#include "maze/draw_maze.h"
#include "maze/level_loader.h"
#include "maze/level_names.h"
#include "platform/item_reader.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "scores/high_scores.h"
#include "scores/settings.h"
#include "sprites/build_sprites.h"

namespace {

constexpr const char* kTitlePictureFile = "datae04.dat";
constexpr const char* kTitleBackdropFile = "data003.dat";
constexpr const char* kLevelTitlesFile = "datae02.dat";
constexpr int kPictureLeft = 295;  // pixels: picture pixel x is plotted at 295 + x
constexpr int kPictureTop = 225;   // pixels: picture pixel y is plotted at 225 + y
constexpr const char* kPresentsText = "presents";
constexpr int kPresentsRow = 20;     // text row
constexpr int kPresentsColumn = 37;  // text column, one right of centred
constexpr int kPresentsColour = kDarkGrey;
constexpr double kPresentsSeconds = 1;  // seconds "presents" stands alone
constexpr double kTitleSeconds = 2;     // seconds of title before the key wait

void SetInitialValues() {
  game.ghosts.ghostKind = GhostMode::Hunting;
  SetFirstLevel(game.progress);
}

void ShowTitlePicture() {
  ReadPicture(kTitlePictureFile);
  for (int x = 1; x <= kPictureSize; ++x) {
    for (int y = 1; y <= kPictureSize; ++y) {
      Machine().Plot(kPictureLeft + x, kPictureTop + y, PictureColour(game.files.picture[y][x]));
    }
  }
  Machine().SetTextColour(kPresentsColour);
  Machine().PrintText(kPresentsRow, kPresentsColumn, kPresentsText);
  Machine().SetTextColour(kWhite);
  WaitSeconds(kPresentsSeconds);
}

void LoadLevelTitles() {
  const FileRead text = Machine().ReadFile(kLevelTitlesFile, kItemFileLimit);
  if (!text.Found()) StopWithReadError(kLevelTitlesFile, text);
  if (!ParseLevelTitles(text.bytes)) StopWithFileError(kLevelTitlesFile, "fewer than 20 level titles");
}

// The files the game needs from the start: the high scores, the settings and
// the level titles.
void LoadStartupFiles() {
  LoadHighScores();
  LoadSettings();
  LoadLevelTitles();
}

// The title backdrop with its blinking dots, until a key is typed. Arrow keys
// never reach the key queue, so they do not end the wait.
void ShowTitleScreen() {
  LoadLevel(kTitleBackdropFile);
  Machine().ClearScreen();
  DrawMaze();
  StartBlinkTimer();
  WaitSeconds(kTitleSeconds);
  while (!KeyWaiting()) {
  }
  ReadKey();
  StopBlinkTimer();
}

// The state's initial values, a clear screen and the sprites: what every
// start begins with.
void PrepareToStart() {
  game.run.screen = ScreenId::Startup;
  SetInitialValues();
  Machine().ClearScreen();
  BuildSprites();
}

}  // namespace

// Entries 1 to 20 of levelTitles, one text item each. Read into a copy first,
// so that a short file leaves the titles as they were.
bool ParseLevelTitles(std::string_view text) {
  std::string read[kLevelCount + 1];
  ItemReader reader(text);
  for (int level = 1; level <= kLevelCount; ++level) {
    if (!reader.NextText(read[level])) return false;
  }
  for (int level = 1; level <= kLevelCount; ++level) game.files.levelTitles[level] = std::move(read[level]);
  return true;
}

[[noreturn]] void RunStartup() {
  PrepareToStart();
  ShowTitlePicture();
  LoadStartupFiles();
  ShowTitleScreen();
  EnterMainMenu();
}

[[noreturn]] void StartSingleLevel() {
  PrepareToStart();
  LoadStartupFiles();
  Progress& progress = game.progress;
  progress.menuChoice = MenuItem::PlayOneLevel;
  progress.customLevel = 1;
  progress.livesLeft = game.settings.livesSetting;
  StartGame();
}
