/*
 * Parses and rewrites a small text of NAME VALUE lines. Reading goes from ReadPreferences to
 * ParsePreferences, which cuts the text into lines, gives the named ones to TakeLine, and settles
 * keys mapped twice once the last line is in. Writing goes from KeepSettings to WithSettings,
 * which edits the file's text and not the parsed preferences, so comments and unknown lines
 * survive. Both directions find a line's name with NameOf and so agree on what is a comment.
 */
#include "platform/preferences.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/framebuffer.h"

namespace {

constexpr std::string_view kStatusLineName = "status-line";
constexpr std::string_view kWindowSizeName = "window-size";
constexpr std::string_view kWindowPositionName = "window-position";
constexpr std::string_view kFullScreenName = "full-screen";
constexpr std::string_view kKeyMapName = "key-map";
constexpr std::string_view kWholeScalingName = "whole-number-scaling";
constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";
constexpr int kLargestWindow = 16384;     // window pixels, either way
constexpr int kFarthestPosition = 32767;  // desktop pixels from the origin, either way

// A new file says what it holds and how the key map is written.
constexpr std::string_view kNewFileHeader =
    "# ZOKII's window: the status line (F2), whole-number scaling (F8), the window's\n"
    "# size, place and full screen, and an optional key map: other keys for the\n"
    "# arrows, Enter and Esc, off unless \"key-map on\" (F1's panel switches it with\n"
    "# K). A mapped key types nothing.\n"
    "#   key-map on\n"
    "#   key-up w\n"
    "#   key-left a\n"
    "#   key-down s\n"
    "#   key-right d\n"
    "#   key-enter e\n"
    "#   key-esc q\n";

// The key map's lines, each naming the member it sets, in the order in which
// a key taken twice stays with the first.
struct MappedAction {
  std::string_view name;
  int KeyMap::*key;
};
constexpr std::array<MappedAction, 6> kMappedActions = {{
    {"key-up", &KeyMap::up},
    {"key-down", &KeyMap::down},
    {"key-left", &KeyMap::left},
    {"key-right", &KeyMap::right},
    {"key-enter", &KeyMap::enter},
    {"key-esc", &KeyMap::esc},
}};

// A carriage return goes from the end only, so a file with CR LF line ends reads like one with LF.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The next line of text (without its line feed); advances text.
std::string_view NextLine(std::string_view& text) {
  // Without a line feed find gives npos: substr then takes the whole rest and text becomes empty,
  // which ends the callers' loops.
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

// A line's name: its first word, when it is no comment.
std::string_view NameOf(std::string_view line) {
  line = Trimmed(line);
  if (line.empty() || line.front() == '#') return {};
  return line.substr(0, line.find_first_of(" \t"));
}

std::optional<bool> OnOff(std::string_view value) {
  if (value == kOn) return true;
  if (value == kOff) return false;
  return std::nullopt;
}

// The whole text must be the number: from_chars skips no blanks, and "12px" stops before the end
// and is refused. A number too large for an int comes back as an error.
std::optional<int> Number(std::string_view text, int least, int most) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc{} || end != text.data() + text.size() || number < least || number > most)
    return std::nullopt;
  return number;
}

// "A<separator>B", two numbers within their bounds.
bool TwoNumbers(std::string_view value, char separator, int least1, int least2, int most, int& a, int& b) {
  const std::size_t at = value.find(separator);
  if (at == std::string_view::npos) return false;
  const std::optional<int> first = Number(value.substr(0, at), least1, most);
  const std::optional<int> second = Number(value.substr(at + 1), least2, most);
  // Both halves are checked before either is stored: "800x100" leaves the old width as well as the
  // old height, since 100 is below the screen's 480.
  if (!first || !second) return false;
  a = *first;
  b = *second;
  return true;
}

// Takes one NAME VALUE line into the preferences; false when the window
// cannot use it. keyLines notes the line of each mapped key.
bool TakeLine(std::string_view name, std::string_view value, int lineNumber, Preferences& preferences,
              std::array<int, kMappedActions.size()>& keyLines) {
  if (name == kStatusLineName || name == kWholeScalingName || name == kFullScreenName ||
      name == kKeyMapName) {
    const std::optional<bool> on = OnOff(value);
    if (!on) return false;
    // The on/off settings share one path. The reference picks the member to set, with the key
    // map's switch as the case left over.
    bool& flag = name == kStatusLineName     ? preferences.statusLine
                 : name == kWholeScalingName ? preferences.wholeScaling
                 : name == kFullScreenName   ? preferences.window.fullScreen
                                             : preferences.keyMap.on;
    flag = *on;
    return true;
  }
  WindowPlace& window = preferences.window;
  if (name == kWindowSizeName)
    return TwoNumbers(value, 'x', kScreenWidth, kScreenHeight, kLargestWindow, window.width, window.height);
  if (name == kWindowPositionName) {
    if (!TwoNumbers(value, ',', -kFarthestPosition, -kFarthestPosition, kFarthestPosition, window.x,
                    window.y))
      return false;
    // Set only after both coordinates passed. 0,0 is a real position, so x and y alone could not
    // tell whether one is known.
    window.placed = true;
    return true;
  }
  for (std::size_t i = 0; i < kMappedActions.size(); ++i) {
    if (name != kMappedActions[i].name) continue;
    const std::optional<int> key = ParseMappedKey(value);
    if (!key) return false;
    preferences.keyMap.*kMappedActions[i].key = *key;
    // A repeated name overwrites the key and the line number together, so the number belongs to
    // the line whose key is in force.
    keyLines[i] = lineNumber;
    return true;
  }
  return false;
}

// A key the map gives two actions stays with the first; the later one is left
// unmapped, and its line (when it has one) is passed over.
void DropKeysTakenTwice(KeyMap& map, const std::array<int, kMappedActions.size()>& keyLines,
                        std::vector<int>& badLines) {
  for (std::size_t i = 0; i < kMappedActions.size(); ++i) {
    int& key = map.*kMappedActions[i].key;
    for (std::size_t earlier = 0; earlier < i && key != 0; ++earlier) {
      if (map.*kMappedActions[earlier].key != key) continue;
      // Zero stands for unmapped and also ends the inner loop, so a line is reported once.
      key = 0;
      if (keyLines[i] != 0) badLines.push_back(keyLines[i]);
    }
  }
}

std::string LinesText(const std::vector<int>& lines) {
  std::string text = lines.size() == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  return text;
}

// Goes by the slash alone: "preferences.txt" is in the current directory, while
// "./preferences.txt" counts as elsewhere and its links are followed.
bool InCurrentDirectory(const std::string& path) { return path.find('/') == std::string::npos; }

}  // namespace

PreferencesRead ParsePreferences(std::string_view text) {
  PreferencesRead read;
  std::array<int, kMappedActions.size()> keyLines{};
  // Blank lines and comments are counted too, so the numbers match those an editor shows.
  for (int lineNumber = 1; !text.empty(); ++lineNumber) {
    const std::string_view line = Trimmed(NextLine(text));
    const std::string_view name = NameOf(line);
    if (name.empty()) continue;
    // The line is already trimmed, so the name starts at its first character and its length is
    // where the value begins: "window-size 800x600" leaves "800x600".
    const std::string_view value = Trimmed(line.substr(name.size()));
    if (!TakeLine(name, value, lineNumber, read.preferences, keyLines)) read.badLines.push_back(lineNumber);
  }
  // Has to wait for the last line, since a later line may still change a key.
  DropKeysTakenTwice(read.preferences.keyMap, keyLines, read.badLines);
  // The keys taken twice were appended after the other bad lines and in table order; sorting puts
  // the numbers in file order.
  std::sort(read.badLines.begin(), read.badLines.end());
  return read;
}

Setting StatusLineSetting(bool on) { return {kStatusLineName, std::string(on ? kOn : kOff)}; }

Setting WholeScalingSetting(bool on) { return {kWholeScalingName, std::string(on ? kOn : kOff)}; }

std::vector<Setting> WindowPlaceSettings(const WindowPlace& place) {
  std::vector<Setting> settings;
  // A size or position that is not known gives no setting, and WithSettings then keeps the line
  // the file already has.
  if (place.width > 0 && place.height > 0)
    settings.push_back({kWindowSizeName, std::to_string(place.width) + "x" + std::to_string(place.height)});
  if (place.placed)
    settings.push_back({kWindowPositionName, std::to_string(place.x) + "," + std::to_string(place.y)});
  settings.push_back({kFullScreenName, std::string(place.fullScreen ? kOn : kOff)});
  return settings;
}

Setting KeyMapSetting(bool on) { return {kKeyMapName, std::string(on ? kOn : kOff)}; }

std::string WithSettings(std::string_view text, const std::vector<Setting>& settings) {
  std::string out = text.empty() ? std::string(kNewFileHeader) : std::string();
  std::vector<bool> written(settings.size(), false);
  while (!text.empty()) {
    const std::string_view line = NextLine(text);
    const std::string_view name = NameOf(line);
    // For a comment, a blank line or a name not in settings, i runs to settings.size() and the
    // line is copied as it is.
    std::size_t i = 0;
    while (i < settings.size() && (name.empty() || settings[i].name != name)) ++i;
    if (i == settings.size()) {
      out.append(line).append("\n");  // a last line gets its line feed: what follows starts afresh
    } else if (!written[i]) {
      // Further lines of the same name reach neither branch and so disappear. They must: on
      // reading, the last usable line of a name wins and would undo the value written here.
      out.append(settings[i].name).append(" ").append(settings[i].value).append("\n");
      written[i] = true;
    }
  }
  for (std::size_t i = 0; i < settings.size(); ++i) {
    if (!written[i]) out.append(settings[i].name).append(" ").append(settings[i].value).append("\n");
  }
  return out;
}

std::string PlayerPreferencesPath() {
  const char* dir = std::getenv(kConfigDirVariable);
  if (!dir || dir[0] != '/') return kPreferencesFile;
  std::string path = dir;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // For the root the lone slash is dropped first, giving "/preferences.txt" and not two slashes;
  // "/etc/zokii//" gives "/etc/zokii/preferences.txt".
  return (path == "/" ? "" : path) + "/" + kPreferencesFile;
}

PreferencesRead ReadPreferences(const std::string& path) {
  const FileRead file =
      ReadRegularFile(path, kMaxPreferencesBytes, InCurrentDirectory(path) ? Links::Refuse : Links::Follow);
  if (!file.Found()) return {};
  PreferencesRead read = ParsePreferences(file.bytes);
  read.found = true;
  if (!read.badLines.empty()) {
    std::fprintf(stderr, "zokii: %s: ignored %s, not a preference the window knows\n", path.c_str(),
                 LinesText(read.badLines).c_str());
  }
  return read;
}

bool KeepSettings(const std::string& path, const std::vector<Setting>& settings) {
  // The file is read again at each call, so lines the player edited since the last read are
  // carried over.
  const FileRead file =
      ReadRegularFile(path, kMaxPreferencesBytes, InCurrentDirectory(path) ? Links::Refuse : Links::Follow);
  const std::string text = WithSettings(file.Found() ? file.bytes : std::string(), settings);
  // A file grown past what the reader takes could not be read back: the
  // player's file then stays as it is.
  return text.size() <= kMaxPreferencesBytes && ReplaceFile(path, text);
}
