// What a window draws over the game's screen, onto the picture it presents:
// the status line under the field and the blinking cursor of the line input.
// The game's framebuffer never holds them, so screenshots, recordings and
// replays show the game's own screen, and they cost no machine time.
#pragma once

#include <string>

#include "platform/framebuffer.h"
#include "platform/machine_model.h"
#include "platform/palette.h"
#include "platform/platform.h"

inline constexpr int kStatusTextRow = kTextRows;  // the screen's last 16 pixel rows, under the field
inline constexpr int kStatusColour = kDarkGrey;
inline constexpr MachineUs kCursorBlinkUs = 250'000;  // microseconds of real time the cursor is on, then off

struct ScreenExtras {
  StatusLine status;  // drawn when shown
  LineCursor cursor;  // drawn when shown
  bool operator==(const ScreenExtras&) const = default;
  bool Any() const { return status.shown || cursor.shown; }
};

// The extras a window shows at real time realUs: the status line when the
// player has it on, the cursor in the lit half of its blink.
ScreenExtras ExtrasNow(const Platform& platform, bool statusLineOn, MachineUs realUs);
// The real time after realUs at which the cursor's blink next changes the
// extras (a window's sleep ends then); never while no cursor is shown.
MachineUs NextBlinkChangeUs(const Platform& platform, MachineUs realUs);

// The picture to present: the screen itself without extras, else a copy of
// it in picture with the extras drawn over it.
const Framebuffer& PictureWithExtras(const Framebuffer& screen, const ScreenExtras& extras,
                                     Framebuffer& picture);

// The status line's text, as wide as the screen at most.
std::string StatusText(const StatusLine& status);
