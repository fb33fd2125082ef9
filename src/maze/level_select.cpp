// The level selection screen of "Play  one  Level": the left and right arrows
// page through levels 001 to 020 by title, Enter takes the numbered level and
// "s" or "S" asks for the name of a self-made level file.
#include "maze/level_select.h"

#include <string>
#include <string_view>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/numbers.h"
#include "maze/level_names.h"
#include "platform/platform.h"

namespace {

constexpr int kHeadingRow = 10;          // text row of "Temporary Level"
constexpr int kHeadingColumn = 32;       // text column
constexpr int kTitleRow = 12;            // text row of the level's title
constexpr int kTitleFirstColumn = 10;    // text columns blanked before a title is shown:
constexpr int kTitleLastColumn = 70;     //   10 to 70
constexpr int kArrowsRow = 14;           // text row of "<<     >>"
constexpr int kArrowsColumn = 36;        // text column
constexpr int kHintRow = 18;             // text row of the self-made levels hint
constexpr int kHintColumn = 26;          // text column
constexpr int kPromptRow = 20;           // text row of the name prompt, centred, clear of the input
constexpr int kNameRow = 22;             // text row of the name input
constexpr int kNameColumn = 36;          // text column of the name input's "? "
constexpr int kFirstLevel = 1;           // level index of 001
constexpr int kLastLevel = kLevelCount;  // level index of 020
constexpr const char* kHeadingText = "Temporary Level";
constexpr const char* kArrowsText = "<<     >>";
constexpr const char* kHintText = "Press S for self-made Levels";
constexpr const char* kPromptText = "Enter name without extension.";

// The title of the current level; levels without one (021 after a full game
// won with few ghosts) show an empty title.
std::string_view CurrentTitle() {
  const int index = game.progress.levelIndex;
  if (index < kFirstLevel || index > kLastLevel) return {};
  return game.files.levelTitles[index];
}

void ShowTitle() {
  const std::string blanks(kTitleLastColumn - kTitleFirstColumn + 1, ' ');
  Machine().PrintText(kTitleRow, kTitleFirstColumn, blanks);
  const std::string_view title = CurrentTitle();
  if (title.empty()) return;
  // A title too long for the row starts at its first column instead of
  // before the screen's left edge.
  int column = CentredColumn(static_cast<int>(title.size()));
  if (column < 1) column = 1;
  Machine().PrintText(kTitleRow, column, title);
}

// One level on. The tens digit "2" is the end (020, or 021 after a full game).
void PageRight() {
  Progress& p = game.progress;
  if (p.levelDigitTens == '2') return;
  if (p.levelDigitOnes < '9') {
    ++p.levelDigitOnes;
  } else {
    p.levelDigitOnes = '0';
    ++p.levelDigitTens;
  }
  if (p.levelIndex < kLastLevel) ++p.levelIndex;
}

// One level back; 001 is the start.
void PageLeft() {
  Progress& p = game.progress;
  if (p.levelDigitOnes == '1' && p.levelDigitTens == '0') return;
  if (p.levelDigitOnes > '0') {
    --p.levelDigitOnes;
  } else {
    p.levelDigitOnes = '9';
    --p.levelDigitTens;
  }
  if (p.levelIndex > kFirstLevel) --p.levelIndex;
}

void ChooseNumberedLevel() {
  Progress& p = game.progress;
  p.levelFileName = NumberedLevelFileName(p);
  p.customLevel = 0;
}

// The typed name is kept as typed, or as the one file of the directory that
// has it in other letter case; the loader decides whether it names a usable
// file in the current directory.
void ChooseTypedLevel() {
  const std::string_view prompt = kPromptText;
  Machine().PrintText(kPromptRow, CentredColumn(static_cast<int>(prompt.size())), prompt);
  game.progress.levelFileName =
      Machine().FileNameAnyCase(ReadLine(kNameRow, kNameColumn) + std::string(kLevelExtension));
  game.progress.customLevel = 1;
}

}  // namespace

void SelectLevel() {
  game.run.screen = ScreenId::LevelSelect;
  Machine().PrintText(kHeadingRow, kHeadingColumn, kHeadingText);
  Machine().PrintText(kArrowsRow, kArrowsColumn, kArrowsText);
  Machine().PrintText(kHintRow, kHintColumn, kHintText);
  for (;;) {
    ShowTitle();
    ForgetArrow();
    for (;;) {
      const int key = ReadKey();
      // An arrow seen in the same poll as a key wins; the key is dropped.
      if (LastArrow() == kRight) {
        PageRight();
        break;
      }
      if (LastArrow() == kLeft) {
        PageLeft();
        break;
      }
      if (key == kKeyEnter) return ChooseNumberedLevel();
      if (key == 's' || key == 'S') return ChooseTypedLevel();
    }
  }
}
