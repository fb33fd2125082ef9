// The five settings and their file "datae01.dat": read once at start-up and
// bounded from above, written only when the options menu is left.
#include "scores/settings.h"

#include <string_view>

#include "core/file_error.h"
#include "core/game_state.h"
#include "platform/item_reader.h"
#include "platform/platform.h"

namespace {

constexpr int kSettingCount = 5;  // blood, sound, lives, ghosts, turbo
constexpr double kOn = 1;         // an on/off setting is on only when exactly 1
constexpr double kOff = 0;
constexpr const char* kLineEnd = "\r\n";

// On/off settings above 1 read as off.
double BoundSwitch(double value) { return value > kOn ? kOff : value; }

}  // namespace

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
