#include "platform/preferences.h"

#include "platform/platform.h"

namespace {

constexpr std::string_view kStatusLineName = "status-line";
constexpr std::string_view kWholeScalingName = "whole-number-scaling";
constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

std::string Line(std::string_view name, bool on) {
  return std::string(name) + " " + std::string(on ? kOn : kOff) + "\n";
}

}  // namespace

Preferences ParsePreferences(std::string_view text) {
  Preferences preferences;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, blank);
    const std::string_view value = Trimmed(line.substr(blank));
    if (value != kOn && value != kOff) continue;
    if (name == kStatusLineName) preferences.statusLine = value == kOn;
    if (name == kWholeScalingName) preferences.wholeScaling = value == kOn;
  }
  return preferences;
}

std::string FormatPreferences(const Preferences& preferences) {
  return "# ZOKII's window: F2 switches the status line on and off, F8 whole-number scaling\n" +
         Line(kStatusLineName, preferences.statusLine) + Line(kWholeScalingName, preferences.wholeScaling);
}

Preferences ReadPreferences() {
  const FileRead text = Platform::ReadMachineFile(kPreferencesFile, kMaxPreferencesBytes);
  return text.Found() ? ParsePreferences(text.bytes) : Preferences{};
}

bool WritePreferences(const Preferences& preferences) {
  return Platform::WriteMachineFile(kPreferencesFile, FormatPreferences(preferences));
}
