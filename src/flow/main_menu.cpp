// The main menu: five items under the menu backdrop, a cursor moved with the
// up and down arrows (wrapping at both ends), Enter to choose, "r" for the
// credits. Every entry starts afresh from the first step; nothing returns to
// whoever asked for it.
#include "flow/main_menu.h"

#include <string>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/timing.h"
#include "core/transfer.h"
#include "flow/credits_and_ending.h"
#include "flow/level_run.h"
#include "maze/draw_maze.h"
#include "maze/level_loader.h"
#include "maze/level_names.h"
#include "maze/level_select.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "scores/high_scores.h"
#include "scores/options_menu.h"

namespace {

constexpr const char* kMenuBackdropFile = "data002.dat";
constexpr int kChosenColour = kYellow;  // "Play the Game"
constexpr int kFarewellColour = kDarkGrey;
constexpr double kCursorColumn = 15;      // cells
constexpr int kItemCount = 5;             // menu items
constexpr int kCreditsKey = 'r';          // character code; lower case only
constexpr double kChosenSeconds = 0.5;    // seconds the chosen item shows the step image
constexpr int kBlankFirstColumn = 10;     // text columns blanked after a choice
constexpr int kBlankLastColumn = 70;      // text columns
constexpr int kBlankFirstRow = 6;         // text rows blanked after a choice
constexpr int kBlankLastRow = 24;         // text rows
constexpr int kFarewellRow = 12;          // text row
constexpr int kFarewellColumn = 28;       // text column
constexpr double kFarewellSeconds = 0.5;  // seconds
constexpr const char* kFarewellText = "Thanks For Playing ZOKII";

struct MenuText {
  int row, column;  // text grid
  const char* text;
};
constexpr MenuText kHeading = {6, 36, "Main Menu"};
constexpr MenuText kWhiteItems[] = {
    {14, 32, "Play  one  Level"},
    {16, 36, "Options"},
    {18, 35, "Highscore "},
    {20, 38, "End."},
};
constexpr MenuText kFirstItem = {12, 34, "Play the Game"};

// Cursor rows in cells, in the order of MenuItem: each item's text row is
// twice its cursor row minus 1.
constexpr double kCursorRows[kItemCount] = {6.5, 7.5, 8.5, 9.5, 10.5};

double CursorRow(MenuItem item) { return kCursorRows[static_cast<int>(item)]; }

MenuItem Neighbour(MenuItem item, int step) {
  return static_cast<MenuItem>((static_cast<int>(item) + step + kItemCount) % kItemCount);
}

// A missing or empty backdrop leaves the screen black: LoadLevel would send
// us back here, to meet the same missing file again without end.
void DrawBackdrop() {
  Machine().ClearScreen();
  if (LoadLevelIfPresent(kMenuBackdropFile)) DrawMaze();
}

void Print(const MenuText& text) { Machine().PrintText(text.row, text.column, text.text); }

void PrintMenuTexts() {
  Machine().SetTextColour(kWhite);
  Print(kHeading);
  for (const MenuText& item : kWhiteItems) Print(item);
  Machine().SetTextColour(kChosenColour);
  Print(kFirstItem);
  Machine().SetTextColour(kWhite);
}

void OpenCredits() {
  StopBlinkTimer();
  ShowCredits();
  StartBlinkTimer();
  EnterMainMenu();
}

// Moves the cursor until Enter is typed; menuChoice then holds the item.
// Several arrows between two polls count as one, the last one pressed; an
// arrow that arrives while the cursor is redrawn is cleared with the rest.
void ChooseItem() {
  MenuItem& choice = game.progress.menuChoice;
  for (;;) {
    DrawCell(kCursorColumn, CursorRow(choice), kKindPlayerLeft);
    ForgetArrow();
    ReadKey();  // a key typed while the cursor moved is dropped
    int step = 0;
    while (step == 0) {
      const int key = ReadKey();
      const char direction = LastArrow();
      if (direction == kDown) {
        step = 1;
      } else if (direction == kUp) {
        step = -1;
      } else if (key == kCreditsKey) {
        OpenCredits();
      } else if (key == kKeyEnter) {
        return;
      }
    }
    DrawCell(kCursorColumn, CursorRow(choice), kKindBlank);
    choice = Neighbour(choice, step);
  }
}

void BlankMiddle() {
  for (int column = kBlankFirstColumn; column <= kBlankLastColumn; ++column) {
    for (int row = kBlankFirstRow; row <= kBlankLastRow; ++row) Machine().PrintText(row, column, " ");
  }
}

[[noreturn]] void EndTheProgram() {
  Machine().ClearScreen();
  Machine().SetTextColour(kFarewellColour);
  Machine().PrintText(kFarewellRow, kFarewellColumn, kFarewellText);
  WaitSeconds(kFarewellSeconds);
  Machine().EndProgram(0);
}

// The chosen item's screen or game; each ends in a transfer of control or the
// program's end.
[[noreturn]] void ActOnChoice() {
  const MenuItem choice = game.progress.menuChoice;
  if (choice == MenuItem::Options) {
    StartBlinkTimer();
    RunOptionsMenu();
  } else if (choice == MenuItem::Highscore) {
    ShowHighScores();
    EnterMainMenu();
  } else if (choice == MenuItem::End) {
    EndTheProgram();
  } else {
    if (choice == MenuItem::PlayOneLevel) {
      StartBlinkTimer();
      SelectLevel();
      StopBlinkTimer();
    }
    StartGame();
  }
}

}  // namespace

[[noreturn]] void RunMainMenu() {
  game.run.screen = ScreenId::MainMenu;
  game.progress.livesLeft = game.settings.livesSetting;
  if (game.progress.customLevel == 0) game.progress.levelFileName = NumberedLevelFileName(game.progress);
  DrawBackdrop();
  StartBlinkTimer();
  PrintMenuTexts();
  game.progress.menuChoice = MenuItem::PlayTheGame;
  ChooseItem();
  DrawCell(kCursorColumn, CursorRow(game.progress.menuChoice), kKindPlayerLeftStep);
  WaitSeconds(kChosenSeconds);
  StopBlinkTimer();
  BlankMiddle();
  ActOnChoice();
}
