// The options menu: lives, ghosts, sound, blood and turbo, changed with the
// arrow keys, and Back to the Main Menu, which saves them.
#include "scores/options_menu.h"

#include <string>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/numbers.h"
#include "core/timing.h"
#include "core/transfer.h"
#include "maze/draw_maze.h"
#include "platform/item_reader.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "scores/settings.h"

namespace {

enum Entry { kLives, kGhosts, kSound, kBlood, kTurbo, kBack, kEntryCount };

constexpr int kTextRows[kEntryCount] = {12, 14, 16, 18, 20, 22};                // text rows
constexpr double kCursorRows[kEntryCount] = {6.5, 7.6, 8.6, 9.75, 10.7, 11.8};  // cells
constexpr double kCursorColumn = 15;  // cells: pixel x 421, right of every text
constexpr int kBlankFromColumn = 10;  // text columns blanked on a changed row
constexpr int kBlankToColumn = 52;
constexpr double kLeaveSeconds = 0.5;  // seconds the stepping cursor shows

// A number as the menu shows it: a blank before it, a minus sign instead for
// a negative one.
std::string ShownNumber(double value) {
  std::string digits = PlainDecimal(value);
  return digits[0] == '-' ? digits : " " + digits;
}

const char* OnOff(double setting) { return setting == 1 ? "on" : "off"; }

std::string EntryText(int entry) {
  const Settings& s = game.settings;
  switch (entry) {
    case kLives: return "Number of lifes (" + ShownNumber(s.livesSetting) + " )";
    case kGhosts: return "Number of ghosts (" + ShownNumber(s.numGhosts) + " )";
    case kSound: return std::string("Sound ( ") + OnOff(s.soundOn) + " )";
    case kBlood: return std::string("Blood ( ") + OnOff(s.bloodOn) + " )";
    case kTurbo: return std::string("Turbo ( ") + OnOff(s.fastMode) + " )";
    default: return "Back to the Main Menu";
  }
}

void PrintEntries() {
  Machine().SetTextColour(kWhite);
  for (int entry = 0; entry < kEntryCount; ++entry) {
    const std::string text = EntryText(entry);
    Machine().PrintText(kTextRows[entry], CentredColumn(static_cast<int>(text.size())), text);
  }
}

void DrawCursor(int entry, int kind) { DrawCell(kCursorColumn, kCursorRows[entry], kind); }

// Sound is on after a toggle only from exactly 0; blood and turbo are off
// after one only from exactly 1.
void Toggle(int entry) {
  Settings& s = game.settings;
  if (entry == kSound) s.soundOn = s.soundOn == 0 ? 1 : 0;
  if (entry == kBlood) s.bloodOn = s.bloodOn == 1 ? 0 : 1;
  if (entry == kTurbo) s.fastMode = s.fastMode == 1 ? 0 : 1;
}

// One step of a count towards its bound (down to the fewest, up to the
// most), when it is short of it; false when not (a count that is not a
// number never is).
bool StepTowards(double& count, int step, double bound) {
  const bool shortOfBound = step < 0 ? count > bound : count < bound;
  if (shortOfBound) count += step;
  return shortOfBound;
}

// Left (step -1) or right (step +1) on the cursor's entry; false when it
// changes nothing.
bool ChangeEntry(int entry, int step) {
  Settings& s = game.settings;
  switch (entry) {
    case kLives: return StepTowards(s.livesSetting, step, step < 0 ? kFewestLives : kMostLives);
    case kGhosts: return StepTowards(s.numGhosts, step, step < 0 ? kFewestGhosts : kMostGhosts);
    case kSound:
    case kBlood:
    case kTurbo: Toggle(entry); return true;
    default: return false;
  }
}

void BlankRow(int entry) {
  Machine().PrintText(kTextRows[entry], kBlankFromColumn,
                      std::string(kBlankToColumn - kBlankFromColumn + 1, ' '));
}

[[noreturn]] void Leave(int entry) {
  DrawCursor(entry, kKindPlayerLeftStep);
  WaitSeconds(kLeaveSeconds);
  SaveSettings();
  EnterMainMenu();
}

}  // namespace

void RunOptionsMenu() {
  game.run.screen = ScreenId::Options;
  int cursor = kLives;
  PrintEntries();
  for (;;) {
    DrawCursor(cursor, kKindPlayerLeft);
    ForgetArrow();
    // Poll until an arrow or Enter does something; other keys are dropped.
    for (;;) {
      const int key = ReadKey();
      const char direction = LastArrow();
      if (direction == kUp || direction == kDown) {
        DrawCursor(cursor, kKindBlank);
        cursor = (cursor + (direction == kUp ? kEntryCount - 1 : 1)) % kEntryCount;
        break;
      }
      const int step = direction == kLeft ? -1 : direction == kRight ? 1 : 0;
      if (step != 0 && ChangeEntry(cursor, step)) {
        BlankRow(cursor);
        PrintEntries();
        break;
      }
      if (cursor == kBack && key == kKeyEnter) Leave(cursor);
    }
  }
}
