// The five settings and their file "datae01.dat": read once at start-up and
// bounded from above, written only when the options menu is left.
#include "scores/settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "flow/file_error.h"
#include "flow/game_state.h"
#include "platform/item_reader.h"
#include "platform/platform.h"

namespace {

constexpr int kSettingCount = 5;   // blood, sound, lives, ghosts, turbo
constexpr double kMostLives = 5;   // lives
constexpr double kMostGhosts = 8;  // ghosts
constexpr double kOn = 1;          // an on/off setting is on only when exactly 1
constexpr double kOff = 0;
constexpr std::size_t kNumberRoom = 1100;  // characters: the longest plain double, with room
constexpr const char* kLineEnd = "\r\n";
constexpr double kFirstOnlyWhole = 9007199254740992.0;  // 2^53
constexpr int kMostSignificantDigits = 17;              // of a double: enough to read back any

// On/off settings above 1 read as off.
double BoundSwitch(double value) { return value > kOn ? kOff : value; }

}  // namespace

// Written with printf and strtod alone, so that every C++ library gives the
// same text (some lack the floating-point std::to_chars).
std::string PlainDecimal(double value) {
  if (value == 0) return "0";  // also -0
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[kNumberRoom];
  // From 2^53 on every double is whole, and its exact digits are as short as any.
  if (std::fabs(value) >= kFirstOnlyWhole) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  // The fewest significant digits that read back as the same value...
  for (int precision = 0; precision < kMostSignificantDigits; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  // ...written out without the exponent: [-]d[.ddd]e<exponent>.
  std::string_view scientific = text;
  std::string plain = scientific[0] == '-' ? "-" : "";
  if (!plain.empty()) scientific.remove_prefix(1);
  const std::size_t e = scientific.find('e');
  std::string digits(scientific.substr(0, e));
  if (digits.size() > 1) digits.erase(1, 1);                         // the decimal point
  const int point = std::atoi(text + (text[0] == '-') + e + 1) + 1;  // digits before the decimal point
  const int count = static_cast<int>(digits.size());
  if (point <= 0) {
    plain += "0." + std::string(-point, '0') + digits;
  } else if (point >= count) {
    plain += digits + std::string(point - count, '0');
  } else {
    plain += digits.substr(0, point) + "." + digits.substr(point);
  }
  return plain;
}

bool ParseSettings(std::string_view text) {
  ItemReader reader(text);
  double values[kSettingCount];
  for (double& value : values) {
    if (!reader.NextNumber(value)) return false;
  }
  Settings& s = game.settings;
  s.bloodOn = BoundSwitch(values[0]);
  s.soundOn = BoundSwitch(values[1]);
  s.livesSetting = values[2] > kMostLives ? kMostLives : values[2];
  s.numGhosts = values[3] > kMostGhosts ? kMostGhosts : values[3];
  s.fastMode = BoundSwitch(values[4]);
  return true;
}

std::string FormatSettings() {
  const Settings& s = game.settings;
  return PlainDecimal(s.bloodOn) + "," + PlainDecimal(s.soundOn) + "," + PlainDecimal(s.livesSetting) + "," +
         PlainDecimal(s.numGhosts) + "," + PlainDecimal(s.fastMode) + kLineEnd;
}

void LoadSettings() {
  const FileRead text = Machine().ReadFile(kSettingsFile, kItemFileLimit);
  if (!text.Found()) StopWithReadError(kSettingsFile, text);
  if (!ParseSettings(text.bytes)) StopWithFileError(kSettingsFile, "does not begin with five numbers");
}

void SaveSettings() {
  if (!Machine().WriteFile(kSettingsFile, FormatSettings()))
    StopWithFileError(kSettingsFile, "cannot be written");
}
