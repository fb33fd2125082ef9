// The player's preferences for the window, kept in their own small file,
// "preferences.txt", never in the game's files: one "NAME VALUE" line each.
// The game's window keeps it in the game directory, or in the directory
// ZOKII_CONFIG_DIR names (the installed game's launcher names the player's
// $XDG_CONFIG_HOME/zokii); a tool's window reads the game directory's.
//
// The file is the player's: the window only ever rewrites the lines of what
// it changes (F2's status line, F8's whole-number scaling, the window's size
// and place, the key map's switch) and keeps every other line as it stands. A missing or unreadable
// file leaves the defaults; a line the window cannot use is passed over
// alone, and named once on standard error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_map.h"

inline constexpr const char* kPreferencesFile = "preferences.txt";
inline constexpr const char* kConfigDirVariable = "ZOKII_CONFIG_DIR";
inline constexpr std::size_t kMaxPreferencesBytes = 4096;  // bytes: a larger file is not read

// The window as the player left it.
struct WindowPlace {
  int width = 0, height = 0;  // window pixels, out of full screen; 0 when not known
  bool placed = false;        // the position is known (not every platform tells it)
  int x = 0, y = 0;           // desktop pixels of the window's top left corner
  bool fullScreen = false;
  bool operator==(const WindowPlace&) const = default;
};

struct Preferences {
  bool statusLine = false;    // the status line under the field, while a game runs
  bool wholeScaling = false;  // the screen only at whole multiples of its size (else the largest that fits)
  WindowPlace window;
  KeyMap keyMap;
  bool operator==(const Preferences&) const = default;
};

// What a file held: the preferences, whether there was a file, and the
// numbers of the lines (from 1) that were passed over.
struct PreferencesRead {
  Preferences preferences;
  bool found = false;
  std::vector<int> badLines;
};

PreferencesRead ParsePreferences(std::string_view text);

// One line the window writes: NAME VALUE.
struct Setting {
  std::string_view name;
  std::string value;
};
Setting StatusLineSetting(bool on);
Setting WholeScalingSetting(bool on);
std::vector<Setting> WindowPlaceSettings(const WindowPlace& place);
Setting KeyMapSetting(bool on);

// The text with each setting's line set: the first line of its name takes the
// new value, later ones go, and a name without a line gets one at the end.
// Every other line stays as it was. An empty text starts a new file with a
// few lines of comment on what it holds.
std::string WithSettings(std::string_view text, const std::vector<Setting>& settings);

// The game window's preferences file: preferences.txt in $ZOKII_CONFIG_DIR
// when that names an absolute directory, else in the current directory.
std::string PlayerPreferencesPath();

// Reads the file, at no machine time; the lines passed over are named on
// standard error, in one line. A file in the current directory is read as the
// game reads its files (a link there counts as missing); one elsewhere is the
// player's own, and a link to it is followed.
PreferencesRead ReadPreferences(const std::string& path = kPreferencesFile);
// Sets the settings' lines in the file (ReplaceFile, at no machine time);
// false when that failed, or when the file would grow past what the reader
// takes (it then stays as it is).
bool KeepSettings(const std::string& path, const std::vector<Setting>& settings);
