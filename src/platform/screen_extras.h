// What a window draws over the game's screen, onto the picture it presents:
// the status line under the field, the blinking cursor of the line input, a
// first start's hint in the status band, F1's panel of the keys and F3's
// pause. The game's framebuffer never holds them, so screenshots, recordings
// and replays show the game's own screen, and they cost no machine time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/key_map.h"
#include "platform/machine_model.h"
#include "platform/palette.h"
#include "platform/platform.h"

inline constexpr int kStatusTextRow = kTextRows;  // the screen's last 16 pixel rows, under the field
inline constexpr int kStatusColour = kDarkGrey;
inline constexpr int kHintColour = kLightGrey;
inline constexpr int kPanelFrameColour = kLightCyan;  // the frame of F1's panel and of the pause
inline constexpr MachineUs kCursorBlinkUs = 250'000;  // microseconds of real time the cursor is on, then off
inline constexpr MachineUs kHintUs = 6'000'000;       // microseconds of real time a first start's hint shows
// The hint, in the game's character set (Latin-1: the dots are U+00B7).
inline constexpr std::string_view kHintText = "F1 keys \xB7 F2 status line \xB7 F3 pause";
inline constexpr std::string_view kPausedText = "Paused (F3)";

// F1's panel and F3's pause: while either shows, the machine stands still,
// as it does while the window is in the background, and the game sees no key.
struct Standstill {
  bool help = false;    // F1's panel of the keys; F1 or Esc closes it
  bool paused = false;  // F3 or Pause, until pressed again
  bool Any() const { return help || paused; }
  bool operator==(const Standstill&) const = default;

  // The keys that work it, as a window tells them.
  enum class Key { F1, Esc, Pause, K, Other };  // Pause: F3 or the Pause key
  enum class Taken { No, Yes, KeyMapSwitch };
  // What a key press does: F1 shows the panel and closes it (unless the
  // program tells F1 apart, as the level editor does), Esc closes it, F3 and
  // Pause pause and go on, and K on the panel asks for the key map's switch.
  // A held key's repeats are taken and change nothing. Taken::No: the key is
  // none of these, and goes on.
  Taken Take(Key key, bool programTellsF1, bool repeat);
};

// What F1's panel lists beside the game's keys, the window's and the
// controller's.
struct HelpKeys {
  bool page = false;          // the web page: F11 and F12 are the browser's, its Sound button mutes
  bool keyMapSwitch = false;  // K in the panel switches the key map (the game's own window)
  KeyMap keyMap;              // its keys are listed while it is on
  bool operator==(const HelpKeys&) const = default;
};

// What the window itself has on, beside what the game hands over.
struct WindowShows {
  bool statusLine = false;    // F2
  MachineUs hintUntilUs = 0;  // real time until which a first start's hint shows
  Standstill standstill;
  HelpKeys keys;  // what F1's panel lists
};

struct ScreenExtras {
  StatusLine status;    // drawn when shown
  LineCursor cursor;    // drawn when shown
  bool hint = false;    // the first-start hint, in the status band instead of the status line
  bool paused = false;  // "Paused (F3)"
  bool help = false;    // F1's panel, listing keys
  HelpKeys keys;
  bool operator==(const ScreenExtras&) const = default;
  bool Any() const { return status.shown || cursor.shown || hint || paused || help; }
};

// The extras a window shows at real time realUs: the status line when the
// player has it on, the cursor in the lit half of its blink, the hint until
// its time is up, the panel and the pause while they stand.
ScreenExtras ExtrasNow(const Platform& platform, const WindowShows& shows, MachineUs realUs);
// The real time after realUs at which the extras next change by themselves
// (the cursor's blink, the hint's end): a window's sleep ends then.
MachineUs NextExtrasChangeUs(const Platform& platform, const WindowShows& shows, MachineUs realUs);

// The picture to present: the screen itself without extras, else a copy of
// it in picture with the extras drawn over it.
const Framebuffer& PictureWithExtras(const Framebuffer& screen, const ScreenExtras& extras,
                                     Framebuffer& picture);

// The status line's text, as wide as the screen at most.
std::string StatusText(const StatusLine& status);

// The window's title (UTF-8): during play "TITLE – Level 001 – Lives 3 –
// Dots 12", with the dots eaten as the status line counts them; elsewhere the
// title itself.
std::string WindowTitle(std::string_view title, const StatusLine& status);

// A line of F1's panel: the keys, and what they do; an empty line parts groups.
struct HelpLine {
  std::string keys;
  std::string what;
};
std::vector<HelpLine> HelpLines(const HelpKeys& keys);
