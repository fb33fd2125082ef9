// The five settings and their file "datae01.dat".
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kSettingsFile = "datae01.dat";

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

// A setting in plain decimal: a whole value as its digits, a fraction in the
// shortest form that reads back the same, never an exponent.
std::string PlainDecimal(double value);
