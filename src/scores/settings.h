// The five settings and their file "datae01.dat".
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kSettingsFile = "datae01.dat";

// The lives and ghosts the options menu offers. The file is bounded from
// above only: a value above the most becomes the most, one below the fewest
// stays as read.
inline constexpr double kFewestLives = 1;
inline constexpr double kMostLives = 5;
inline constexpr double kFewestGhosts = 1;
inline constexpr double kMostGhosts = 8;

// Reads the file and bounds the values; a missing or unreadable file stops the
// program with a file error.
void LoadSettings();
// Replaces the file with the one line of the five values.
void SaveSettings();

// The file's contents as read and as written, without file access.
// ParseSettings sets the bounded settings from the first five numbers; false
// (settings unchanged) when the text does not begin with five numbers.
bool ParseSettings(std::string_view text);
std::string FormatSettings();
