// The keys a window translates by where they lie on the keyboard: one table
// that the SDL window reads by the key's USB usage (SDL's scan code) and the
// web page by the browser's name of the key (page.js, handed the table when
// the page opens). The arrow keys and keypad 8, 2, 4, 6 are arrows, as the
// PC's scan codes; F1, Home, End, Page Up and Page Down are told apart for a
// program that asks; the window's own keys never reach the game.
#pragma once

#include <string_view>

#include "platform/platform.h"

enum class WindowKeyRole {
  Arrow,       // an arrow, with its PC scan code
  Told,        // a key without a character, told apart (Platform::TellFunctionKeys)
  StatusLine,  // F2
  Scaling,     // F8: whole-number scaling
  Mute,        // F9
  Pause,       // F3 and Pause
  FullScreen,  // F11 (the browser's own in the page)
  Screenshot,  // F12 (the browser's own in the page)
};

struct WindowKey {
  int usage;              // the USB HID usage of the key, which SDL's scan code is
  std::string_view name;  // the browser's KeyboardEvent.code, and its .key for the keys not arrows
  WindowKeyRole role;
  int value = 0;  // an arrow's scan code, a told key's code
};

inline constexpr WindowKey kWindowKeys[] = {
    {82, "ArrowUp", WindowKeyRole::Arrow, kScanUp},
    {96, "Numpad8", WindowKeyRole::Arrow, kScanUp},
    {81, "ArrowDown", WindowKeyRole::Arrow, kScanDown},
    {90, "Numpad2", WindowKeyRole::Arrow, kScanDown},
    {80, "ArrowLeft", WindowKeyRole::Arrow, kScanLeft},
    {92, "Numpad4", WindowKeyRole::Arrow, kScanLeft},
    {79, "ArrowRight", WindowKeyRole::Arrow, kScanRight},
    {94, "Numpad6", WindowKeyRole::Arrow, kScanRight},
    {58, "F1", WindowKeyRole::Told, kKeyF1},
    {74, "Home", WindowKeyRole::Told, kKeyHome},
    {77, "End", WindowKeyRole::Told, kKeyEnd},
    {75, "PageUp", WindowKeyRole::Told, kKeyPageUp},
    {78, "PageDown", WindowKeyRole::Told, kKeyPageDown},
    {59, "F2", WindowKeyRole::StatusLine},
    {65, "F8", WindowKeyRole::Scaling},
    {66, "F9", WindowKeyRole::Mute},
    {60, "F3", WindowKeyRole::Pause},
    {72, "Pause", WindowKeyRole::Pause},
    {68, "F11", WindowKeyRole::FullScreen},
    {69, "F12", WindowKeyRole::Screenshot},
};

// The row of the key with that USB usage; nullptr for a key of no row.
constexpr const WindowKey* WindowKeyOfUsage(int usage) {
  for (const WindowKey& key : kWindowKeys) {
    if (key.usage == usage) return &key;
  }
  return nullptr;
}

// Whether the key with that USB usage has that role.
constexpr bool HasRole(int usage, WindowKeyRole role) {
  const WindowKey* key = WindowKeyOfUsage(usage);
  return key && key->role == role;
}
