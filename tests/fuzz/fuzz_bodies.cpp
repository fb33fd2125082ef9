// Each body resets the part of the game state its reader fills, reads the
// input, and checks the promises the rest of the game builds on: every grid
// cell a code or a blank and every recorded position inside the table; a
// picture of real palette colours; settings within their bounds; a file that
// the game writes reading back as what was written; a replay script in time
// order; the level editor's field of cell codes, its cursor in the field.
// A reader that refuses an input must leave the old values in place.
#include "fuzz/fuzz_bodies.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <vector>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/numbers.h"
#include "core/transfer.h"
#include "edit_field.h"
#include "edit_run.h"
#include "edit_script.h"
#include "flow/level_run.h"
#include "flow/picture_file.h"
#include "flow/startup.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"
#include "maze/level_loader.h"
#include "platform/headless_backend.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "platform/replay_script.h"
#include "scores/high_scores.h"
#include "scores/settings.h"

namespace {

constexpr int kLastIndex = kGridSize - 1;           // cells: the grid's last row and column
constexpr double kOn = 1;                           // an on/off setting read above 1 becomes 0
constexpr int kHighestColour = kWhite;              // palette index
constexpr int kLastKeyCode = kLastToldKey;          // the last key a script can type
constexpr MachineUs kPlayUs = 12'000'000;           // machine time a fuzzed level is played
constexpr std::int64_t kMostPlayPasses = 400;       // game-loop passes a fuzzed level is played
constexpr int kShortestArrowGapMs = 50;             // milliseconds between two arrow presses
constexpr int kLongestArrowGapMs = 900;             // milliseconds
constexpr std::uint32_t kHashOffset = 2166136261u;  // FNV-1a offset basis
constexpr std::uint32_t kHashPrime = 16777619u;     // FNV-1a prime
constexpr int kArrowCount = 4;                      // up, down, left, right
constexpr const char* kPlayedLevelFile = "fuzz.zml";
constexpr const char* kPlayDefaultSettings = "0,1,3,4,0";
constexpr MachineUs kEditUs = 20'000'000;      // machine time a fuzzed editor script runs
constexpr std::size_t kMostEditEvents = 4000;  // events of a fuzzed editor script that are run
constexpr const char* kEditedLevelFile = "fuzz.zml";

bool IsCellCode(char c) { return c >= kFirstCellCode && c <= kLastCellCode; }

// A recorded position: none (column 0) or a cell of the table.
bool IsRecordedCell(double column, double row) {
  if (column == 0) return true;
  const int gridRow = RoundHalfEven(row);
  return column >= 1 && column <= kLastIndex && column == std::floor(column) && gridRow >= 1 &&
         gridRow <= kLastIndex;
}

std::string CheckGrid(const Level& level) {
  for (int row = 0; row < kGridSize; ++row) {
    for (int column = 0; column < kGridSize; ++column) {
      const char cell = level.grid[row][column];
      const bool inBlock = row >= 1 && row <= kFieldRows + 1 && column >= 1 && column <= kFieldColumns + 1;
      if (IsCellCode(cell) || cell == (inBlock ? kCellNothing : '\0')) continue;
      return "grid(" + std::to_string(row) + ", " + std::to_string(column) + ") holds byte " +
             std::to_string(static_cast<unsigned char>(cell));
    }
  }
  return {};
}

bool SameLevel(const Level& a, const Level& b) {
  return std::memcmp(a.grid, b.grid, sizeof a.grid) == 0 && a.dotsLeft == b.dotsLeft &&
         a.homeCol == b.homeCol && a.homeRow == b.homeRow && a.tunnelACol == b.tunnelACol &&
         a.tunnelARow == b.tunnelARow && a.tunnelBCol == b.tunnelBCol && a.tunnelBRow == b.tunnelBRow;
}

bool SamePicture(const ScreensAndFiles& a, const ScreensAndFiles& b) {
  return std::memcmp(a.picture, b.picture, sizeof a.picture) == 0;
}

bool SameSettings(const Settings& a, const Settings& b) {
  return a.livesSetting == b.livesSetting && a.numGhosts == b.numGhosts && a.soundOn == b.soundOn &&
         a.bloodOn == b.bloodOn && a.fastMode == b.fastMode;
}

bool SameHighScores(const HighScore* a, const HighScore* b) {
  for (int i = 1; i <= kHighScoreCount; ++i) {
    if (a[i].name != b[i].name || a[i].score != b[i].score || a[i].ghosts != b[i].ghosts) return false;
  }
  return true;
}

std::string WithoutQuotes(std::string name) {
  std::erase(name, '"');
  return name;
}

void ResetLevelState() { game.level = Level{}; }

void CopyHighScores(const HighScore* from, HighScore* to) {
  for (int i = 0; i <= kHighScoreCount; ++i) to[i] = from[i];
}

// The directory the played levels are written to, made once per process
// and removed when the process ends.
struct PlayDirectory {
  PlayDirectory() {
    std::filesystem::create_directories(path);
    std::ofstream scores(path / "hs.dat", std::ios::binary);
    for (int i = 1; i <= kHighScoreCount; ++i) scores << "\"Nobody\",0,0\r\n";
  }
  ~PlayDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("zokii-fuzz-play-" + std::to_string(::getpid()));
};

const std::filesystem::path& PlayDirectoryPath() {
  static const PlayDirectory dir;
  return dir.path;
}

// The headless machine, ending the run after a number of passes as well: in
// turbo a standing player's passes cost almost no machine time.
class BoundedPlayBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Deliver(MachineUs nowUs, Platform& platform) override {
    HeadlessBackend::Deliver(nowUs, platform);
    if (game.run.passes > kMostPlayPasses) platform.EndProgram(0);
  }
};

// The run of a single level on the headless machine, through its transfers,
// until the main menu is asked for or the machine time is up.
void PlayLevel(std::vector<ScriptEvent> arrows) {
  BoundedPlayBackend backend(std::move(arrows), 1, kPlayUs);
  Platform platform(backend);
  const Settings settings = game.settings;
  ResetGame(platform);
  game.settings = settings;
  InstallEvents(BlinkDots);
  game.ghosts.random.seed(1);
  Progress& p = game.progress;
  p.menuChoice = MenuItem::PlayOneLevel;
  p.customLevel = 1;
  p.levelFileName = kPlayedLevelFile;
  p.levelDigitHundreds = p.levelDigitTens = '0';
  p.levelDigitOnes = '1';
  p.levelIndex = 1;
  p.livesLeft = settings.livesSetting;
  NextState state = NextState::SetUpLevel;
  try {
    while (state != NextState::MainMenu) {
      try {
        if (state == NextState::SetUpLevel) SetUpLevel();
        if (state == NextState::ResumeLevel) ResumeLevel();
        state = NextState::MainMenu;
      } catch (const Transfer& transfer) {
        state = transfer.next;
      }
    }
  } catch (const ProgramEnd&) {
  }
  game.run.platform = nullptr;
}

// The FNV-1a hash of the input: the seed of its arrow presses.
std::uint32_t HashOf(std::string_view bytes) {
  std::uint32_t hash = kHashOffset;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * kHashPrime;
  return hash;
}

std::vector<ScriptEvent> RandomArrows(std::uint32_t seed) {
  static constexpr int kArrowCodes[kArrowCount] = {kScanUp, kScanDown, kScanLeft, kScanRight};
  std::minstd_rand random(seed | 1);
  std::vector<ScriptEvent> arrows;
  for (MachineUs at = 0; at < kPlayUs;) {
    at += 1000 *
          (kShortestArrowGapMs + static_cast<int>(random() % (kLongestArrowGapMs - kShortestArrowGapMs)));
    arrows.push_back({at, ScriptEvent::Kind::Arrow, kArrowCodes[random() % kArrowCount], {}, 0});
  }
  return arrows;
}

// A figure's position names a row or column of the table once rounded (a
// home cell read at row counter 30.5 is row 30).
bool IsTablePosition(double position, double lowest) {
  return std::isfinite(position) && RoundHalfEven(position) >= lowest &&
         RoundHalfEven(position) <= kLastIndex;
}

}  // namespace

std::string FuzzLevelLoader(std::string_view input) {
  ResetLevelState();
  LoadLevelFromBytes(input);
  const Level first = game.level;
  if (std::string wrong = CheckGrid(first); !wrong.empty()) return wrong;
  int dotsInGrid = 0;
  for (const auto& row : first.grid) {
    for (char cell : row) dotsInGrid += cell == kCellDot;
  }
  if (first.dotsLeft < dotsInGrid || first.dotsLeft > static_cast<long long>(input.size()))
    return "dotsLeft " + std::to_string(first.dotsLeft) + " does not match the dots read";
  if (!IsRecordedCell(first.homeCol, first.homeRow)) return "home cell outside the grid";
  if (!IsRecordedCell(first.tunnelACol, first.tunnelARow)) return "tunnel end A outside the grid";
  if (!IsRecordedCell(first.tunnelBCol, first.tunnelBRow)) return "tunnel end B outside the grid";
  // A second load of the same bytes over the first gives the same level:
  // nothing depends on what the previous file left outside its own cells.
  LoadLevelFromBytes(input);
  if (!SameLevel(first, game.level)) return "a second load of the same file gives another level";
  return {};
}

std::string FuzzPicture(std::string_view input) {
  ScreensAndFiles& files = game.files;
  for (auto& row : files.picture) {
    for (double& value : row) value = -1;
  }
  const ScreensAndFiles before = files;
  if (!ParsePicture(input)) {
    return SamePicture(before, files) ? std::string() : "a refused picture changed the picture";
  }
  for (int y = 1; y <= kPictureSize; ++y) {
    for (int x = 1; x <= kPictureSize; ++x) {
      const double value = files.picture[y][x];
      if (!std::isfinite(value)) return "picture value not a finite number";
      const int colour = PictureColour(value);
      if (colour < 0 || colour > kHighestColour) return "picture colour " + std::to_string(colour);
    }
  }
  return {};
}

std::string FuzzLevelTitles(std::string_view input) {
  for (int level = 1; level <= kLevelCount; ++level) game.files.levelTitles[level] = "old";
  if (!ParseLevelTitles(input)) {
    for (int level = 1; level <= kLevelCount; ++level) {
      if (game.files.levelTitles[level] != "old") return "refused titles changed the titles";
    }
    return {};
  }
  std::size_t total = 0;
  for (int level = 1; level <= kLevelCount; ++level) total += game.files.levelTitles[level].size();
  if (total > input.size()) return "the titles hold more text than the file";
  return {};
}

std::string FuzzSettings(std::string_view input) {
  game.settings = Settings{-7, -7, -7, -7, -7};
  const Settings before = game.settings;
  if (!ParseSettings(input)) {
    return SameSettings(before, game.settings) ? std::string() : "refused settings changed the settings";
  }
  const Settings read = game.settings;
  for (double value : {read.livesSetting, read.numGhosts, read.soundOn, read.bloodOn, read.fastMode}) {
    if (!std::isfinite(value)) return "a setting is not a finite number";
  }
  if (read.livesSetting > kMostLives || read.numGhosts > kMostGhosts || read.soundOn > kOn ||
      read.bloodOn > kOn || read.fastMode > kOn)
    return "a setting beyond its bound";
  // What the options menu writes is read back as the same settings.
  const std::string written = FormatSettings();
  game.settings = before;
  if (!ParseSettings(written)) return "the written settings line is refused: " + written;
  if (!SameSettings(read, game.settings)) return "the written settings read back differently: " + written;
  if (FormatSettings() != written) return "writing the settings again gives another line";
  return {};
}

std::string FuzzHighScores(std::string_view input) {
  HighScore* table = game.files.highScores;
  for (int i = 0; i <= kHighScoreCount; ++i) table[i] = HighScore{"old", 1, 2};
  HighScore before[kHighScoreCount + 1];
  CopyHighScores(table, before);
  if (!ParseHighScores(input).empty()) {
    return SameHighScores(before, table) ? std::string() : "a refused file changed the table";
  }
  HighScore read[kHighScoreCount + 1];
  CopyHighScores(table, read);
  // What a save writes is read back as the same table (names lose the double
  // quotes that the file cannot hold), and writing that again changes nothing.
  const std::string written = FormatHighScores();
  const std::string problem = ParseHighScores(written);
  if (!problem.empty()) return "the written table is refused: " + problem;
  for (int i = 1; i <= kHighScoreCount; ++i) {
    if (table[i].name != WithoutQuotes(read[i].name) || table[i].score != read[i].score ||
        table[i].ghosts != read[i].ghosts)
      return "entry " + std::to_string(i) + " of the written table reads back differently";
  }
  if (FormatHighScores() != written) return "writing the table again gives another file";
  return {};
}

std::string FuzzReplayScript(std::string_view input) {
  const ScriptParse script = ParseReplayScript(input);
  if (script.errorLine != 0) {
    if (!script.events.empty()) return "a refused script kept events";
    if (script.error.empty() || script.error.find('\n') != std::string::npos)
      return "a refused script without a one-line reason";
    return {};
  }
  if (script.events.size() > kMaxScriptEvents) return "more events than a script may hold";
  MachineUs last = 0;
  for (const ScriptEvent& event : script.events) {
    if (event.atUs < last) return "events out of time order";
    if (event.atUs > kMaxScriptMs * 1000) return "an event beyond the longest script";
    last = event.atUs;
    switch (event.kind) {
      case ScriptEvent::Kind::Arrow:
        if (event.code != kScanUp && event.code != kScanDown && event.code != kScanLeft &&
            event.code != kScanRight)
          return "an arrow with scan code " + std::to_string(event.code);
        break;
      case ScriptEvent::Kind::Key:
        if (event.code <= kNoKey || event.code > kLastKeyCode)
          return "a key with code " + std::to_string(event.code);
        break;
      case ScriptEvent::Kind::Screenshot:
      case ScriptEvent::Kind::State:
        if (event.file.empty()) return "an output event without a file";
        break;
      case ScriptEvent::Kind::Pointer:
        if (event.pointer.x < 0 || event.pointer.x >= kScreenWidth || event.pointer.y < 0 ||
            event.pointer.y >= kScreenHeight ||
            (event.pointer.buttons & ~(kPointerLeft | kPointerRight)) != 0)
          return "a pointer event off the screen or with unknown buttons";
        break;
      case ScriptEvent::Kind::Close:
      case ScriptEvent::Kind::Stop: break;
    }
  }
  for (const ScriptFile& file : script.files) {
    if (!Platform::IsPlainFileName(file.first)) return "a file line with the name " + file.first;
  }
  // A recording writes what it was given in the same lines: they parse back
  // to the same seed, files and events.
  std::string written = script.seed ? ScriptSeedLine(*script.seed) : std::string();
  for (const ScriptFile& file : script.files) written += ScriptFileLines(file.first, file.second);
  for (const ScriptEvent& event : script.events) written += ScriptEventLine(event);
  const ScriptParse again = ParseReplayScript(written);
  if (again.errorLine != 0) return "the script as written is refused: " + again.error;
  if (again.seed != script.seed || again.files != script.files)
    return "the written header reads back differently";
  if (again.events.size() != script.events.size()) return "the written events read back as another number";
  for (std::size_t i = 0; i < script.events.size(); ++i) {
    const ScriptEvent& a = script.events[i];
    const ScriptEvent& b = again.events[i];
    if (a.kind != b.kind || a.atUs != b.atUs || a.code != b.code || a.file != b.file)
      return "written event " + std::to_string(i + 1) + " reads back differently";
  }
  return {};
}

std::string FuzzLevelPlay(std::string_view input) {
  std::string_view level = input;
  game.settings = Settings{};
  const std::size_t lineEnd = input.find('\n');
  if (lineEnd == std::string_view::npos || !ParseSettings(input.substr(0, lineEnd))) {
    ParseSettings(kPlayDefaultSettings);
  } else {
    level.remove_prefix(lineEnd + 1);
  }
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(PlayDirectoryPath());
  std::ofstream(kPlayedLevelFile, std::ios::binary | std::ios::trunc).write(level.data(), level.size());
  PlayLevel(RandomArrows(HashOf(input)));
  std::filesystem::current_path(home);
  const Player& player = game.player;
  if (!IsTablePosition(player.playerCol, 0) || !IsTablePosition(player.playerRow, 0))
    return "the player left the grid: column " + std::to_string(player.playerCol) + ", row " +
           std::to_string(player.playerRow);
  for (int ghost = 1; ghost <= kMaxGhosts; ++ghost) {
    if (!IsTablePosition(game.ghosts.ghostCol[ghost], -1) ||
        !IsTablePosition(game.ghosts.ghostRow[ghost], -1))
      return "ghost " + std::to_string(ghost) + " left the grid";
  }
  return {};
}

std::string FuzzPreferences(std::string_view input) {
  const PreferencesRead read = ParsePreferences(input);
  for (int line : read.badLines) {
    if (line < 1 || line > 1 + static_cast<int>(std::count(input.begin(), input.end(), '\n')))
      return "a line passed over that the text does not have: " + std::to_string(line);
  }
  // What the window writes over the file (every line of its own, set to what
  // was read) reads back as the same preferences; a file it would grow past
  // what the reader takes is not written.
  std::vector<Setting> settings = WindowPlaceSettings(read.preferences.window);
  settings.push_back(StatusLineSetting(read.preferences.statusLine));
  settings.push_back(KeyMapSetting(read.preferences.keyMap.on));
  const std::string written = WithSettings(input, settings);
  if (written.size() > kMaxPreferencesBytes) return {};
  if (ParsePreferences(written).preferences != read.preferences)
    return "the written preferences read back differently: " + written;
  return {};
}

// Every cell of the field a code the game reads, inside the field.
std::string CheckField(const Field& field) {
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      const char code = field.codes[row][column];
      if (!IsCellCode(code))
        return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ") holds byte " +
               std::to_string(static_cast<unsigned char>(code));
    }
  }
  return {};
}

std::string FuzzEditorLevel(std::string_view input) {
  const ReadField read = FieldFromBytes(input);
  if (std::string wrong = CheckField(read.field); !wrong.empty()) return wrong;
  if (read.standard != read.dropped.empty()) return "a standard file with something dropped, or the reverse";
  if (read.dropped.find('\n') != std::string::npos) return "what was dropped is not one line";
  // What the editor saves it reads back whole, as the same field.
  const std::string saved = BytesOfField(read.field);
  const ReadField again = FieldFromBytes(saved);
  if (!again.standard || !(again.field == read.field)) return "a saved field reads back differently";
  return {};
}

// The start-up files the editor's test game reads: plain ones, so that a
// fuzzed "t" plays the level wherever the fuzzer runs.
std::map<std::string, std::string> TestGameFiles() {
  std::string titles, picture, scores;
  for (int level = 1; level <= kLevelCount; ++level) titles += "\"Level " + std::to_string(level) + "\"\r\n";
  for (int k = 0; k < kPictureSize * kPictureSize; ++k) picture += "0\r\n";
  for (int i = 1; i <= kHighScoreCount; ++i) scores += "\"Nobody\",0,0\r\n";
  return {{"datae01.dat", std::string(kPlayDefaultSettings) + "\r\n"},
          {"datae02.dat", titles},
          {"datae04.dat", picture},
          {"hs.dat", scores}};
}

std::string FuzzEditorScript(std::string_view input) {
  ScriptParse script = ParseReplayScript(input);
  if (script.errorLine != 0) return {};
  if (script.events.size() > kMostEditEvents) script.events.resize(kMostEditEvents);
  HeadlessBackend backend(std::move(script.events), 1, kEditUs);
  Platform platform(backend);
  // The level and whatever the editor or its test game writes stay in
  // memory: a fuzzed script touches no file.
  std::map<std::string, std::string> files(script.files.begin(), script.files.end());
  files.emplace(kEditedLevelFile, std::string());
  for (auto& [name, contents] : TestGameFiles()) files.emplace(name, std::move(contents));
  platform.KeepFilesInMemory(std::move(files));
  Editor editor;
  editor.fileName = kEditedLevelFile;
  std::string wrong;
  backend.SetOutputHandler([&](const ScriptEvent&) {
    if (EditorStateJson(editor, platform).empty()) wrong = "an empty state";
  });
  RunEditor(platform, editor);
  game.run.platform = nullptr;
  if (!wrong.empty()) return wrong;
  if (editor.saved == Field{}) return {};  // the run ended (a close, a stop) before the file was opened
  if (std::string field = CheckField(editor.field); !field.empty()) return field;
  if (!IsInField(editor.cursor.column, editor.cursor.row)) return "the cursor left the field";
  if (editor.undo.size() > kMostUndoSteps || editor.redo.size() > kMostUndoSteps)
    return "too many undo steps";
  if (editor.fileName != kEditedLevelFile) return "the edited file changed its name";
  return {};
}

int RunFuzzBody(FuzzBody body, const unsigned char* data, std::size_t size) {
  const std::string wrong = body(std::string_view(reinterpret_cast<const char*>(data), size));
  if (wrong.empty()) return 0;
  std::fprintf(stderr, "fuzz check failed: %s\n", wrong.c_str());
  std::abort();
}
