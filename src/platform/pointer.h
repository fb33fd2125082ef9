// The pointer (a mouse): where it is on the screen, in pixels, and which of
// its buttons are held. A program that follows it gets every move and every
// change of the buttons as a PointerEvent (Platform::SetPointerHandler).
#pragma once

inline constexpr int kPointerLeft = 1;   // button bit
inline constexpr int kPointerRight = 2;  // button bit

struct PointerEvent {
  int x = 0;
  int y = 0;
  int buttons = 0;     // kPointerLeft | kPointerRight while held
  bool shift = false;  // Shift held with it (the level editor spans a rectangle)
  bool operator==(const PointerEvent&) const = default;
};
