// The player's optional key map: other keys for the four arrows, Enter and
// Esc (W, A, S and D for the arrows, say), kept in the window's preferences
// and off unless the player turns it on. The window applies it to what a key
// types, before the game sees anything, so a mapped key reaches the game (and
// a recording) as the arrow, Enter or Esc it stands for, and types nothing.
// The arrow keys, Enter and Esc keep working as ever.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct KeyMap {
  bool on = false;  // off by default
  // The character each mapped key types (letters in lower case; either case
  // maps), 0 for a key left unmapped.
  int up = 'w';
  int left = 'a';
  int down = 's';
  int right = 'd';
  int enter = 0;
  int esc = 0;
  bool operator==(const KeyMap&) const = default;
};

// What a typed key becomes: an arrow (its scan code), or a typed key.
struct MappedKey {
  bool arrow = false;
  int code = 0;  // the arrow's scan code, or the typed key
};

// The typed key under the map: the arrow, Enter or Esc it stands for while
// the map is on, else the key itself.
MappedKey MapTypedKey(const KeyMap& map, int typedKey);

class Platform;
// Hands a typed key to the game (called by a backend while delivering), as
// the map turns it.
void TypeMappedKey(Platform& platform, const KeyMap& map, int typedKey);

// A key as the preferences name it: one printable ASCII character ("w",
// ";"), or "space"; nullopt for anything else.
std::optional<int> ParseMappedKey(std::string_view name);
// A mapped key's name as the window's help panel shows it ("W", "Space").
std::string MappedKeyName(int key);
