/*
 * Turns the global game state into one JSON object. GameStateJson opens the object and passes a
 * single JsonWriter through the section writers, which add their keys to the object that is
 * already open, so the order of those calls is the order in which the keys are written. Game
 * values are read straight from the global game at the moment of the call, while the clock, the
 * tick count and the timer flag come from the platform argument.
 */
#include "state_dump.h"

#include <string>
#include <string_view>

#include "core/game_state.h"
#include "ghosts/move_ghost.h"
#include "json_writer.h"
#include "platform/platform.h"

namespace {

constexpr char kNeverWritten = '.';  // a grid cell that holds no code
constexpr MachineUs kUsPerMs = 1000;

// With no default case, a compiler that checks enum switches can report an item that has no name.
// A value outside the enum ends at the empty string below.
const char* MenuItemName(MenuItem item) {
  switch (item) {
    case MenuItem::PlayTheGame: return "Play the Game";
    case MenuItem::PlayOneLevel: return "Play one Level";
    case MenuItem::Options: return "Options";
    case MenuItem::Highscore: return "Highscore";
    case MenuItem::End: return "End";
  }
  return "";
}

void WriteSettings(JsonWriter& json) {
  const Settings& s = game.settings;
  json.Number("livesSetting", s.livesSetting);
  json.Number("numGhosts", s.numGhosts);
  json.Number("soundOn", s.soundOn);
  json.Number("bloodOn", s.bloodOn);
  json.Number("fastMode", s.fastMode);
}

void WriteProgress(JsonWriter& json) {
  const Progress& p = game.progress;
  json.String("menuChoice", MenuItemName(p.menuChoice));
  // The digits go out as character codes, so '7' is written as 55. The cast through unsigned char
  // keeps a code above 127 from turning negative where char is signed.
  json.Number("levelDigitHundreds", static_cast<unsigned char>(p.levelDigitHundreds));
  json.Number("levelDigitTens", static_cast<unsigned char>(p.levelDigitTens));
  json.Number("levelDigitOnes", static_cast<unsigned char>(p.levelDigitOnes));
  // Joins only the digits that are set: '\0', '1', '2' give "12", and three '\0' give an empty
  // string.
  std::string levelNumber;
  for (char digit : {p.levelDigitHundreds, p.levelDigitTens, p.levelDigitOnes}) {
    if (digit != '\0') levelNumber += digit;
  }
  json.String("levelNumber", levelNumber);
  json.Number("levelIndex", p.levelIndex);
  json.String("levelFileName", p.levelFileName);
  json.Number("customLevel", p.customLevel);
  json.Number("livesLeft", p.livesLeft);
  json.Number("dotsEaten", p.dotsEaten);
  json.Number("ghostsEaten", p.ghostsEaten);
  json.Number("levelElevenKillBase", p.levelElevenKillBase);
  json.Number("teleportCount", p.teleportCount);
  json.Number("frameDelay", p.frameDelay);
}

// A field table as one string per row, a character per cell.
template <typename Cell, typename Show>
void WriteFieldRows(JsonWriter& json, std::string_view name, const Cell (&table)[kGridSize][kGridSize],
                    Show show) {
  json.Key(name);
  json.BeginArray();
  // Rows and columns count from 1, so index 0 is left out and table[3][5] becomes character 4,
  // counted from 0, of the third string. kGridSize must be larger than both field sizes for these
  // reads to stay inside the table.
  for (int row = 1; row <= kFieldRows; ++row) {
    std::string cells;
    for (int column = 1; column <= kFieldColumns; ++column) cells += show(table[row][column]);
    json.String(cells);
  }
  json.EndArray();
}

void WriteLevel(JsonWriter& json) {
  const Level& l = game.level;
  WriteFieldRows(json, "grid", l.grid, [](char code) { return code == '\0' ? kNeverWritten : code; });
  // A figure must fill exactly one character, or the later columns of the row would shift: 3
  // becomes '3', while 12 or -1 becomes '?'.
  WriteFieldRows(json, "occupancy", l.occupancy, [](int figure) {
    return figure >= 0 && figure <= 9 ? static_cast<char>('0' + figure) : '?';
  });
  json.Number("dotsLeft", l.dotsLeft);
  json.Number("homeCol", l.homeCol);
  json.Number("homeRow", l.homeRow);
  json.Number("tunnelACol", l.tunnelACol);
  json.Number("tunnelARow", l.tunnelARow);
  json.Number("tunnelBCol", l.tunnelBCol);
  json.Number("tunnelBRow", l.tunnelBRow);
  json.Number("dotBlinkPhase", l.dotBlinkPhase);
}

void WritePlayer(JsonWriter& json) {
  const Player& p = game.player;
  json.Number("playerCol", p.playerCol);
  json.Number("playerRow", p.playerRow);
  json.Code("requestedDirection", p.requestedDirection);
  json.Code("currentDirection", p.currentDirection);
  json.Code("nextDirection", p.nextDirection);
  json.Number("playerMoved", p.playerMoved);
  json.Number("cellBlocked", p.cellBlocked);
  // The last tunnel exit is the level's; the dump shows it where it always has.
  json.Number("tunnelExitCol", game.level.tunnelExitCol);
  json.Number("tunnelExitRow", game.level.tunnelExitRow);
}

// The callback gets one bare element and must add exactly one value to the open array. The array
// is as long as the current ghost count, which must not exceed kMaxGhosts, and entry 0 of the
// table is skipped.
template <typename Value, typename Write>
void WriteGhostTable(JsonWriter& json, std::string_view name, const Value (&table)[kMaxGhosts + 1],
                     Write write) {
  json.Key(name);
  json.BeginArray();
  // The ghosts the game loops over: 1 to numGhosts, as the game counts them.
  for (int ghost = 1; ghost <= ::GhostCount(); ++ghost) write(table[ghost]);
  json.EndArray();
}

void WriteGhosts(JsonWriter& json) {
  const Ghosts& g = game.ghosts;
  auto number = [&json](double value) { json.Number(value); };
  json.Number("ghostKind", GhostImageKind(g.ghostKind));  // as the image kind the ghosts are drawn with
  json.Number("powerTimer", g.powerTimer);
  json.Number("permanentPower", g.permanentPower);
  WriteGhostTable(json, "ghostCol", g.ghostCol, number);
  WriteGhostTable(json, "ghostRow", g.ghostRow, number);
  WriteGhostTable(json, "ghostDir", g.ghostDir, [&json](char code) { json.Code(code); });
  WriteGhostTable(json, "ghostRespawnTimer", g.ghostRespawnTimer, number);
  json.Code("ghostChoice", g.ghostChoice);
  json.Number("randomValue", g.randomValue);
  json.Number("playerRedrawKind", g.playerRedrawKind);
}

void WriteFiles(JsonWriter& json) {
  const ScreensAndFiles& f = game.files;
  json.Key("highScores");
  json.BeginArray();
  // Entry 0 is skipped here too, so the first object written is highScores[1].
  for (int entry = 1; entry <= kHighScoreCount; ++entry) {
    json.BeginObject();
    json.String("name", f.highScores[entry].name);
    json.Number("score", f.highScores[entry].score);
    json.Number("ghosts", f.highScores[entry].ghosts);
    json.EndObject();
  }
  json.EndArray();
  json.Key("levelTitles");
  json.BeginArray();
  for (int level = 1; level <= kLevelCount; ++level) json.String(f.levelTitles[level]);
  json.EndArray();
  json.Key("picture");
  json.BeginArray();
  // The outer array holds the rows: element [0][2] of the JSON is picture[1][3].
  for (int y = 1; y <= kPictureSize; ++y) {
    json.BeginArray();
    for (int x = 1; x <= kPictureSize; ++x) json.Number(f.picture[y][x]);
    json.EndArray();
  }
  json.EndArray();
}

}  // namespace

// The section writers emit keys without an object of their own, so they must all run between
// BeginObject and EndObject, and Take comes after the object is closed.
std::string GameStateJson(const Platform& platform) {
  JsonWriter json;
  json.BeginObject();
  json.String("screen", ScreenName(game.run.screen));
  // A double holds whole numbers exactly up to 2^53, so counts below that lose nothing in these
  // casts.
  json.Number("ms", static_cast<double>(platform.NowUs() / kUsPerMs));
  json.Number("ticks", static_cast<double>(platform.Ticks()));
  json.Number("passes", static_cast<double>(game.run.passes));
  json.Bool("blinkTimerOn", platform.TimerRunning());
  WriteSettings(json);
  WriteProgress(json);
  WriteLevel(json);
  WritePlayer(json);
  WriteGhosts(json);
  WriteFiles(json);
  json.EndObject();
  return json.Take();
}
