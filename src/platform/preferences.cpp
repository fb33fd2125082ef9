#include "platform/preferences.h"

#include "platform/platform.h"

namespace {

constexpr std::string_view kStatusLineName = "status-line";
constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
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
    if (name == kStatusLineName && (value == kOn || value == kOff)) preferences.statusLine = value == kOn;
  }
  return preferences;
}

std::string FormatPreferences(const Preferences& preferences) {
  return "# ZOKII's window: F2 switches the status line on and off\n" + std::string(kStatusLineName) + " " +
         std::string(preferences.statusLine ? kOn : kOff) + "\n";
}

Preferences ReadPreferences() {
  const FileRead text = Platform::ReadMachineFile(kPreferencesFile, kMaxPreferencesBytes);
  return text.Found() ? ParsePreferences(text.bytes) : Preferences{};
}

bool WritePreferences(const Preferences& preferences) {
  return Platform::WriteMachineFile(kPreferencesFile, FormatPreferences(preferences));
}
