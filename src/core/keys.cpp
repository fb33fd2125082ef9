/*
 * Brings keyboard input to the game by two paths. Arrow presses arrive as events and overwrite
 * requestedDirection, so only the latest is kept until it is read or forgotten. Other keys are
 * polled from the platform's queue, and ReadLine builds an edited line from them, keeping its
 * string and the echoed text in step.
 */
#include "core/keys.h"

#include "core/game_state.h"
#include "platform/platform.h"

namespace {

constexpr const char* kLinePrompt = "? ";
constexpr int kFirstPrintable = 32;  // character codes below are control keys
constexpr int kDelete = 127;         // the Delete character, not printable

// The four arrow keys and their directions.
struct Arrow {
  int scanCode;
  char direction;
};
// Searched both ways: by scan code for the event handler, by direction in ScanCodeOfDirection.
constexpr Arrow kArrows[] = {{kScanUp, kUp}, {kScanDown, kDown}, {kScanLeft, kLeft}, {kScanRight, kRight}};

char DirectionOfScanCode(int scanCode) {
  for (const Arrow& arrow : kArrows) {
    if (arrow.scanCode == scanCode) return arrow.direction;
  }
  return kNoDirection;
}

}  // namespace

void InstallEvents(void (*blink)()) {
  Machine().SetArrowHandler([](int scanCode) {
    char direction = DirectionOfScanCode(scanCode);
    // A scan code outside the table leaves the last direction standing.
    if (direction != kNoDirection) game.player.requestedDirection = direction;
  });
  Machine().SetTimerHandler(blink);
}

int ScanCodeOfDirection(char direction) {
  for (const Arrow& arrow : kArrows) {
    if (arrow.direction == direction) return arrow.scanCode;
  }
  return 0;
}

char LastArrow() { return game.player.requestedDirection; }

void ForgetArrow() { game.player.requestedDirection = kNoDirection; }

char TakeArrow() {
  const char arrow = LastArrow();
  ForgetArrow();
  return arrow;
}

int ReadKey() { return Machine().PopKey(); }

bool KeyWaiting() { return Machine().KeyWaiting(); }

int WaitForKey() {
  for (;;) {
    int key = ReadKey();
    if (key != kNoKey) return key;
  }
}

namespace {

// The window shows a blinking cursor where the next character goes; the
// game's screen never holds it.
void ShowCursorAt(int row, int column) {
  Machine().SetLineCursor({true, row, column, Machine().TextColour()});
}

// Clears the window's cursor when ReadLine's scope ends, whichever way it is left.
struct CursorShown {
  ~CursorShown() { Machine().SetLineCursor({}); }
};

}  // namespace

bool IsTypedCharacter(int key) {
  return key >= kFirstPrintable && key < kKeyWithoutCharacter && key != kDelete;
}

std::string ReadLine(int row, int column) {
  Machine().PrintText(row, column, kLinePrompt);
  // The prompt is two characters wide.
  const int firstColumn = column + 2;
  // The last character may land in column kTextColumns: with column 10, typing starts in column 12
  // and kTextColumns - 11 characters fit.
  const int maxLength = kTextColumns - firstColumn + 1;
  std::string line;
  const CursorShown cursorShown;
  for (;;) {
    ShowCursorAt(row, firstColumn + static_cast<int>(line.size()));
    int key = WaitForKey();
    if (key == kKeyEnter) return line;
    if (key == kKeyBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      // The line is already one shorter, so its size now gives the place of the deleted character.
      Machine().PrintText(row, firstColumn + static_cast<int>(line.size()), " ");
    } else if (key == kKeyEsc) {
      // Esc clears the whole line, as line editing does.
      Machine().PrintText(row, firstColumn, std::string(line.size(), ' '));
      // Cleared only after the blanks are printed, since their number comes from the line's size.
      line.clear();
    } else if (IsTypedCharacter(key) && static_cast<int>(line.size()) < maxLength) {
      char typed = static_cast<char>(key);
      Machine().PrintText(row, firstColumn + static_cast<int>(line.size()), std::string_view(&typed, 1));
      line.push_back(typed);
    }
  }
}
