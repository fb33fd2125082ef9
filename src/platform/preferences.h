// The player's preferences for the window, kept in their own small file of
// the game directory, "preferences.txt", never in the game's files: one
// "NAME VALUE" line each. F2 and F8 write it; a missing or unreadable file,
// or a line the program does not know, leaves the defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* kPreferencesFile = "preferences.txt";
inline constexpr std::size_t kMaxPreferencesBytes = 4096;  // bytes: a larger file is not read

struct Preferences {
  bool statusLine = false;    // the status line under the field, while a game runs
  bool wholeScaling = false;  // the screen only at whole multiples of its size (else the largest that fits)
  bool operator==(const Preferences&) const = default;
};

Preferences ParsePreferences(std::string_view text);
std::string FormatPreferences(const Preferences& preferences);

// From the current directory, at no machine time.
Preferences ReadPreferences();
// Replaces the file whole, at no machine time; false when that failed.
bool WritePreferences(const Preferences& preferences);
