// zokii-replay: the script parser, the state dump, and whole runs of the
// built binary on a small data set.
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "json_reader.h"
#include "platform/replay_script.h"
#include "state_dump.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Script parser ---------------------------------------------------------

struct GoodLine {
  const char* text;
  ScriptEvent::Kind kind;
  // Scripts give milliseconds and events hold microseconds: 10.25 in the text is 10'250 here, and
  // the third decimal is the finest step.
  MachineUs atUs;
  std::vector<int> codes;  // Arrow, Key: one code per event
  const char* file;        // Screenshot, State
};

// The table fixes what the parser forgives. The names of arrows and named keys may be in either
// case, while a single character keeps its own: "key a" and "key A" differ. Blanks and a carriage
// return at the end of a line are dropped, except after type, where one blank ends the word and
// all that follows is text, so "type  two" begins with a blank.
TEST(ReplayScript, GoodLines) {
  using K = ScriptEvent::Kind;
  const GoodLine cases[] = {
      {"0 arrow up", K::Arrow, 0, {kScanUp}, ""},
      {"  10 arrow Left", K::Arrow, 10'000, {kScanLeft}, ""},
      {"10 arrow down\r", K::Arrow, 10'000, {kScanDown}, ""},
      {"10 arrow right   ", K::Arrow, 10'000, {kScanRight}, ""},
      {"10.5 arrow up", K::Arrow, 10'500, {kScanUp}, ""},
      {"10.25 arrow up", K::Arrow, 10'250, {kScanUp}, ""},
      {"10.007 arrow up", K::Arrow, 10'007, {kScanUp}, ""},
      {"0.001 arrow up", K::Arrow, 1, {kScanUp}, ""},
      {"20\tkey a", K::Key, 20'000, {'a'}, ""},
      {"20 key A", K::Key, 20'000, {'A'}, ""},
      {"20 key #", K::Key, 20'000, {'#'}, ""},
      {"20 key Enter", K::Key, 20'000, {kKeyEnter}, ""},
      {"20 key esc", K::Key, 20'000, {kKeyEsc}, ""},
      {"20 key Backspace", K::Key, 20'000, {kKeyBackspace}, ""},
      {"20 key Space", K::Key, 20'000, {' '}, ""},
      {"20 key Tab", K::Key, 20'000, {'\t'}, ""},
      {"20 key F1", K::Key, 20'000, {kKeyF1}, ""},
      {"20 key pageup", K::Key, 20'000, {kKeyPageUp}, ""},
      {"20 key code 3", K::Key, 20'000, {3}, ""},
      {"20 key Code  256 ", K::Key, 20'000, {kKeyWithoutCharacter}, ""},
      {"20 key \xc3\xa9", K::Key, 20'000, {0xE9}, ""},  // e acute, as UTF-8
      {"30 type Hi there ", K::Key, 30'000, {'H', 'i', ' ', 't', 'h', 'e', 'r', 'e', ' '}, ""},
      {"30 type  two", K::Key, 30'000, {' ', 't', 'w', 'o'}, ""},
      {"30 type level1.zml", K::Key, 30'000, {'l', 'e', 'v', 'e', 'l', '1', '.', 'z', 'm', 'l'}, ""},
      {"40 screenshot a b.png", K::Screenshot, 40'000, {}, "a b.png"},
      {"40 screenshot caf\xc3\xa9.png", K::Screenshot, 40'000, {}, "caf\xc3\xa9.png"},
      {"40 state s.json\r", K::State, 40'000, {}, "s.json"},
      {"50 close", K::Close, 50'000, {}, ""},
      {"999999999999 stop", K::Stop, 999'999'999'999'000, {}, ""},
      {"999999999999.999 stop", K::Stop, 999'999'999'999'999, {}, ""},
  };
  for (const GoodLine& c : cases) {
    ScriptParse parse = ParseReplayScript(c.text);
    // Has to end the test, since the checks below index into the events.
    ASSERT_EQ(parse.errorLine, 0) << c.text << ": " << parse.error;
    // A type line gives one event for each character, all with the same time and line: "Hi there "
    // with its last blank makes 9. A row without codes still stands for one event.
    const std::size_t expected = c.codes.empty() ? 1 : c.codes.size();
    ASSERT_EQ(parse.events.size(), expected) << c.text;
    for (std::size_t i = 0; i < expected; ++i) {
      const ScriptEvent& event = parse.events[i];
      EXPECT_EQ(event.kind, c.kind) << c.text;
      EXPECT_EQ(event.atUs, c.atUs) << c.text;
      EXPECT_EQ(event.line, 1) << c.text;
      if (!c.codes.empty()) {
        EXPECT_EQ(event.code, c.codes[i]) << c.text << " #" << i;
      }
      // Kinds that take no file must leave the name empty, so this is checked for each row.
      EXPECT_EQ(event.file, c.file) << c.text;
    }
  }
}

// The buttons are bits in one value, so the order in which a line names them makes no difference.
// Shift is a flag of its own beside them. The place 639 479 is the last one allowed; the table of
// malformed lines has 640 and 480.
TEST(ReplayScript, PointerEventsGiveThePlaceAndTheButtonsHeld) {
  struct PointerLine {
    const char* text;
    PointerEvent pointer;
  };
  const PointerLine cases[] = {
      {"10 pointer 0 0", {0, 0, 0}},
      {"10 pointer 639 479 left", {639, 479, kPointerLeft}},
      {"10 pointer  45\t60  Right ", {45, 60, kPointerRight}},
      {"10 pointer 1 2 right left", {1, 2, kPointerLeft | kPointerRight}},
      {"10 pointer 3 4 left Shift", {3, 4, kPointerLeft, true}},
  };
  for (const PointerLine& c : cases) {
    ScriptParse parse = ParseReplayScript(c.text);
    ASSERT_EQ(parse.errorLine, 0) << c.text << ": " << parse.error;
    ASSERT_EQ(parse.events.size(), 1u) << c.text;
    EXPECT_EQ(parse.events[0].kind, ScriptEvent::Kind::Pointer) << c.text;
    EXPECT_EQ(parse.events[0].pointer, c.pointer) << c.text;
  }
}

TEST(ReplayScript, CommentsBlankLinesAndEqualTimes) {
  ScriptParse parse = ParseReplayScript(
      "# a comment\r\n\n   \n\t# indented comment\n100 key x\n100 key y\n#100 key z\n200 stop");
  ASSERT_EQ(parse.errorLine, 0) << parse.error;
  ASSERT_EQ(parse.events.size(), 3u);
  EXPECT_EQ(parse.events[0].line, 5);
  EXPECT_EQ(parse.events[1].line, 6);
  EXPECT_EQ(parse.events[2].line, 8);
  // An empty script is accepted and simply holds no events.
  EXPECT_EQ(ParseReplayScript("").events.size(), 0u);
}

// File lines that repeat a name add to the same file: the two for hs.dat give one entry, placed
// where the name first came, although another file stands between them.
TEST(ReplayScript, TheHeaderGivesTheSeedAndTheFilesOfTheRun) {
  ScriptParse parse = ParseReplayScript(
      "# recorded\nseed 4294967295\nfile hs.dat \"A\",1,2\\r\\n\nfile datae01.dat\n"
      "file hs.dat \\\\\\x00\\xff\\t end\\x20\n10 stop");
  ASSERT_EQ(parse.errorLine, 0) << parse.error;
  EXPECT_EQ(parse.seed, 4294967295u);
  ASSERT_EQ(parse.files.size(), 2u);
  EXPECT_EQ(parse.files[0].first, "hs.dat");
  // The length is given because the text holds a zero byte, which would end it early. The first
  // line gives 9 bytes and the second another 9: a backslash, the zero byte, 0xff, a tab and " end
  // " with both its blanks.
  EXPECT_EQ(parse.files[0].second, std::string("\"A\",1,2\r\n\\\0\xff\t end ", 18));
  // A name with nothing after it means an empty file, which is not the same as no file.
  EXPECT_EQ(parse.files[1], ScriptFile("datae01.dat", ""));
  EXPECT_FALSE(ParseReplayScript("10 stop").seed.has_value());
  EXPECT_FALSE(ParseReplayScript("seed 5\n10 jump").seed.has_value()) << "a refused script gives nothing";
}

// What a recording writes parses back to what it was made from: every key
// code, times to the microsecond, the pointer, and files of any bytes.
TEST(ReplayScript, WrittenLinesParseBackToTheSameEvents) {
  std::vector<ScriptEvent> events;
  MachineUs at = 0;
  for (int code = 1; code <= kLastToldKey; ++code) {
    events.push_back({at, ScriptEvent::Kind::Key, code, {}, 0});
    // Steps of less than a millisecond, 37 us after code 1 and 36 after code 28, so that most
    // times need decimals. No step is negative, as times in a script may not go back.
    at += code * 37 % 1000;
  }
  for (int scan : {kScanUp, kScanDown, kScanLeft, kScanRight})
    events.push_back({at += 1, ScriptEvent::Kind::Arrow, scan, {}, 0});
  for (PointerEvent pointer : {PointerEvent{0, 0, 0}, PointerEvent{639, 479, kPointerLeft | kPointerRight},
                               PointerEvent{100, 200, kPointerRight}, PointerEvent{5, 6, kPointerLeft, true}})
    events.push_back({at += 3, ScriptEvent::Kind::Pointer, 0, {}, 0, pointer});
  events.push_back({at += 999, ScriptEvent::Kind::Screenshot, 0, "zokii-0001.png", 0});
  events.push_back({at += 1, ScriptEvent::Kind::Close, 0, {}, 0});
  // The constant is in milliseconds, hence the factor. This event has to come last, since nothing
  // later could follow it.
  events.push_back({kMaxScriptMs * 1000, ScriptEvent::Kind::Stop, 0, {}, 0});
  std::string anyBytes;
  // Every byte value once, among them zero, the line ends and the backslash, none of which can
  // stand as it is in a script line.
  for (int byte = 0; byte < 256; ++byte) anyBytes.push_back(static_cast<char>(byte));
  // Adds a long run of plain bytes, a line end in the middle and a blank as the very last byte,
  // which must not get lost on the way.
  anyBytes += std::string(1500, 'x') + "\r\nlast line ends in a blank ";

  // The seed and the files have to come before the events, because the parser refuses either after
  // the first event.
  std::string text = ScriptSeedLine(77) + ScriptFileLines("hs.dat", anyBytes) + ScriptFileLines("empty", "");
  for (const ScriptEvent& event : events) text += ScriptEventLine(event);
  const ScriptParse parse = ParseReplayScript(text);
  ASSERT_EQ(parse.errorLine, 0) << parse.error;
  EXPECT_EQ(parse.seed, 77u);
  ASSERT_EQ(parse.files.size(), 2u);
  EXPECT_EQ(parse.files[0], ScriptFile("hs.dat", anyBytes));
  EXPECT_EQ(parse.files[1], ScriptFile("empty", ""));
  ASSERT_EQ(parse.events.size(), events.size());
  // The line is not compared: the events made above carry 0, the parsed ones the place where they
  // stood in the text.
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(parse.events[i].kind, events[i].kind) << i;
    EXPECT_EQ(parse.events[i].atUs, events[i].atUs) << i;
    EXPECT_EQ(parse.events[i].code, events[i].code) << i;
    EXPECT_EQ(parse.events[i].file, events[i].file) << i;
    EXPECT_EQ(parse.events[i].pointer, events[i].pointer) << i;
  }
  // Whole milliseconds are written without decimals, anything else with all three, so 12'050 us
  // becomes 12.050 and not 12.05.
  EXPECT_EQ(ScriptTime(12'000), "12");
  EXPECT_EQ(ScriptTime(12'050), "12.050");
}

struct BadScript {
  std::string text;
  // Counted from 1, with comments and blank lines included.
  int line;
  const char* reason;  // a part of the message
};

// Many rows sit one step outside a range: key codes 0 and 257 around 1 to 256, pointer places 640
// and 480, the seed 4294967296. Numbers of twenty digits and more must give the ordinary message
// instead of wrapping round to something valid. The literal with \x01 is split because the b after
// it is a hex digit and would become part of the escape.
TEST(ReplayScript, MalformedLinesGiveTheirLineAndAReason) {
  const BadScript cases[] = {
      {"x arrow up", 1, "expected a time"},
      {"-5 stop", 1, "expected a time"},
      {"10arrow up", 1, "expected a blank"},
      {"10", 1, "expected a blank"},
      {"10   ", 1, "expected an event"},
      {"10 arrow", 1, "arrow needs"},
      {"10 arrow upward", 1, "arrow needs"},
      {"10 key", 1, "key needs"},
      {"10 key ab", 1, "key needs"},
      {"10 key Tabs", 1, "key needs"},
      {"10 key code", 1, "key code needs"},
      {"10 key code 0", 1, "key code needs"},
      {"10 key code 257", 1, "key code needs"},
      {"10 key code x", 1, "key code needs"},
      {"10. stop", 1, "decimals"},
      {"10.1234 stop", 1, "decimals"},
      {"10.5.5 stop", 1, "expected a blank"},
      {"1000000000000.001 stop", 1, "time beyond"},
      {"10.5 stop\n10.499 stop", 2, "time 10.499 ms is before the previous event's 10.500 ms"},
      {"seed", 1, "seed needs"},
      {"seed -1", 1, "seed needs"},
      {"seed 4294967296", 1, "seed needs"},
      {"seed 1\nseed 2", 2, "a second seed"},
      {"10 stop\nseed 1", 2, "before the first event"},
      {"10 stop\nfile hs.dat x", 2, "before the first event"},
      {"file", 1, "plain file name"},
      {"file ../hs.dat x", 1, "plain file name"},
      {"file hs.dat \\q", 1, "printable ASCII"},
      {"file hs.dat \\x4", 1, "printable ASCII"},
      {"file hs.dat \\", 1, "printable ASCII"},
      {"file hs.dat a\tb", 1, "printable ASCII"},
      {"jump 10", 1, "expected a time"},
      {"10 key \xe2\x82\xac", 1, "key needs"},  // the euro sign: not Latin-1
      {"10 type", 1, "type needs"},
      {"10 type ", 1, "type needs"},
      {"10 type a\x01"
       "b",
       1, "byte 2"},
      {"10 type \xff", 1, "not a printable Latin-1"},
      {"10 screenshot", 1, "needs a file name"},
      {"10 state   ", 1, "needs a file name"},
      {"10 state a\x01.json", 1, "control character"},
      {"10 state a\x7f.json", 1, "control character"},
      // an output is a plain file of the current directory, never a path
      {"10 screenshot ../x.png", 1, "plain file name"},
      {"10 screenshot /tmp/x.png", 1, "plain file name"},
      {"10 state sub/s.json", 1, "plain file name"},
      {"10 state ..", 1, "plain file name"},
      {"10 state .", 1, "plain file name"},
      {"10 state a\\b", 1, "plain file name"},
      {"10 state " + std::string(256, 'a'), 1, "at most 255 bytes"},
      {"10 stop now", 1, "no argument"},
      {"10 close now", 1, "no argument"},
      {"10 pointer", 1, "pointer needs"},
      {"10 pointer 640 0", 1, "pointer needs"},
      {"10 pointer 0 480", 1, "pointer needs"},
      {"10 pointer 5", 1, "pointer needs"},
      {"10 pointer -1 5", 1, "pointer needs"},
      {"10 pointer 5x 5", 1, "pointer needs"},
      {"10 pointer 5 5 middle", 1, "pointer needs"},
      {"10 pointer 99999999999999999999 5", 1, "pointer needs"},
      {"10 jump up", 1, "unknown event \"jump\""},
      {"10 \x80\x81", 1, "unknown event \"??\""},
      {"# fine\n\n20 stop\n10 stop", 4, "before the previous"},
      {"1000000000001 stop", 1, "time beyond"},
      {"99999999999999999999999999 stop", 1, "time beyond"},
      {"1 stop\r\n2 stop\r\n" + std::string(5000, 'x'), 3, "longer than 4096"},
  };
  for (const BadScript& c : cases) {
    ScriptParse parse = ParseReplayScript(c.text);
    EXPECT_EQ(parse.errorLine, c.line) << c.text;
    EXPECT_NE(parse.error.find(c.reason), std::string::npos) << c.text << " gave: " << parse.error;
    // One bad line discards the whole script, also the good events before it: "10 stop" followed
    // by "seed 1" gives no events at all.
    EXPECT_TRUE(parse.events.empty()) << c.text;
    // The message is printed as one line, so bytes taken over from the script must not break it;
    // the unreadable event name above comes out as question marks.
    EXPECT_EQ(parse.error.find('\n'), std::string::npos) << "one line: " << parse.error;
  }
}

// What a script may hold is bounded: its lines, its file names and its
// outputs, each with its own message on the first line past the bound.
TEST(ReplayScript, ItsLinesFileNamesAndOutputsAreBounded) {
  // Both texts are filled exactly to their bound, which is still accepted; the cases below add a
  // single line to each.
  std::string names, outputs;
  for (std::size_t i = 0; i < kMaxScriptFiles; ++i) names += "file n" + std::to_string(i) + " x\n";
  // The same name and the same time in every line, because the bound counts the output lines and
  // not the files they make.
  for (std::size_t i = 0; i < kMaxScriptOutputs; ++i) outputs += "10 state s.json\n";
  // As many line ends as lines are allowed; the last one does not begin a further line.
  const std::string blankLines(kMaxScriptLines, '\n');
  EXPECT_EQ(ParseReplayScript(names + "file n0 y\n").errorLine, 0) << "a name given again is no new name";
  EXPECT_EQ(ParseReplayScript(outputs).errorLine, 0);
  EXPECT_EQ(ParseReplayScript(blankLines).errorLine, 0);
  const BadScript cases[] = {
      {names + "file one-more x\n", static_cast<int>(kMaxScriptFiles) + 1, "more than 200000 file names"},
      {outputs + "20 screenshot s.png\n", static_cast<int>(kMaxScriptOutputs) + 1,
       "more than 1000 screenshot and state lines"},
      {blankLines + "10 stop\n", static_cast<int>(kMaxScriptLines) + 1, "more than 2000000 lines"},
  };
  for (const BadScript& c : cases) {
    const ScriptParse parse = ParseReplayScript(c.text);
    // The script is left out of the failure message here, as it may run to two million lines.
    EXPECT_EQ(parse.errorLine, c.line);
    EXPECT_NE(parse.error.find(c.reason), std::string::npos) << parse.error;
  }
}

// State dump ------------------------------------------------------------

using StateDump = GameTest;

// Sets values that are easy to mix up or hard to write as JSON, dumps them and reads them back.
// The game's tables count from 1 and the dump's arrays from 0, so grid[15][21] is the last
// character of row 14 and picture[50][1] is found at [49][0].
TEST_F(StateDump, EveryFieldUnderItsOwnName) {
  game.run.screen = ScreenId::LevelSelect;
  game.run.passes = 42;
  // Time is spent in microseconds and dumped in whole milliseconds, rounded down: 1'234'567
  // becomes 1234.
  platform.Spend(1'234'567);
  game.settings.numGhosts = 3;
  game.settings.livesSetting = 2.5;
  game.progress.menuChoice = MenuItem::PlayOneLevel;
  // The digits are held as characters. The dump gives each as its character code and, in
  // levelNumber, the three joined to "012".
  game.progress.levelDigitHundreds = '0';
  game.progress.levelDigitTens = '1';
  game.progress.levelDigitOnes = '2';
  game.progress.levelFileName = "my level.zml";
  game.progress.frameDelay = 0.12;
  game.level.grid[1][1] = 'G';
  game.level.grid[15][21] = 'H';
  // A byte above ASCII has to come back as the same single byte, and must not shift the cells
  // after it.
  game.level.grid[2][5] = static_cast<char>(0xE9);  // whatever a level file held
  game.level.occupancy[3][4] = 2;
  game.player.requestedDirection = kUp;
  game.ghosts.ghostCol[1] = 5, game.ghosts.ghostCol[2] = -1, game.ghosts.ghostCol[3] = 10.5;
  game.ghosts.ghostCol[4] = 99;  // beyond numGhosts: not shown
  game.ghosts.ghostDir[2] = kRight;
  game.ghosts.ghostChoice = kStay;
  // Quotes, a backslash, a byte above ASCII and a tab in one name: each needs care when written as
  // a JSON string.
  game.files.highScores[1] = {"Ann \"Q\" \\ \xe9\t", 120, 7};
  game.files.highScores[10] = {"", -5, 0};
  game.files.levelTitles[20] = "Last, \"one\"";
  game.files.picture[50][1] = 14;

  const Json state = ParseJson(GameStateJson(platform));
  EXPECT_EQ(state["screen"].text, "levelSelect");
  EXPECT_EQ(state["ms"].number, 1234);
  EXPECT_EQ(state["ticks"].number, static_cast<double>(platform.Ticks()));
  EXPECT_EQ(state["passes"].number, 42);
  EXPECT_EQ(state["livesSetting"].number, 2.5);
  EXPECT_EQ(state["menuChoice"].text, "Play one Level");
  EXPECT_EQ(state["levelDigitTens"].number, '1');
  EXPECT_EQ(state["levelNumber"].text, "012");
  EXPECT_EQ(state["levelFileName"].text, "my level.zml");
  EXPECT_EQ(state["frameDelay"].number, 0.12);
  ASSERT_EQ(state["grid"].items.size(), 15u);
  // Cells that were never set show as dots, so a row always has its 21 characters.
  EXPECT_EQ(state["grid"][0].text, "G....................");
  EXPECT_EQ(state["grid"][14].text, "....................H");
  EXPECT_EQ(state["grid"][1].text[4], '\xe9');
  ASSERT_EQ(state["occupancy"].items.size(), 15u);
  EXPECT_EQ(state["occupancy"][2].text, "000200000000000000000");
  EXPECT_EQ(state["requestedDirection"].text, "o");
  // The type is checked beside the text, so that an empty direction is told apart from a field
  // that is not there.
  EXPECT_EQ(state["currentDirection"].type, Json::Type::String);
  EXPECT_EQ(state["currentDirection"].text, "");
  // With numGhosts at 3 the table ends after three entries, and the 99 set for ghost 4 does not
  // appear.
  ASSERT_EQ(state["ghostCol"].items.size(), 3u);
  EXPECT_EQ(state["ghostCol"][1].number, -1);
  EXPECT_EQ(state["ghostCol"][2].number, 10.5);
  EXPECT_EQ(state["ghostDir"][1].text, "r");
  EXPECT_EQ(state["ghostRespawnTimer"].items.size(), 3u);
  EXPECT_EQ(state["ghostChoice"].text, "-");
  ASSERT_EQ(state["highScores"].items.size(), 10u);
  EXPECT_EQ(state["highScores"][0]["name"].text, "Ann \"Q\" \\ \xe9\t");
  EXPECT_EQ(state["highScores"][0]["score"].number, 120);
  EXPECT_EQ(state["highScores"][0]["ghosts"].number, 7);
  EXPECT_EQ(state["highScores"][9]["score"].number, -5);
  ASSERT_EQ(state["levelTitles"].items.size(), 20u);
  EXPECT_EQ(state["levelTitles"][19].text, "Last, \"one\"");
  EXPECT_EQ(state["picture"][49][0].number, 14);
  // For these fields it is enough that they are there as numbers; their values are not looked at.
  for (const char* name :
       {"soundOn",     "bloodOn",        "fastMode",      "levelIndex",          "customLevel",
        "livesLeft",   "dotsEaten",      "ghostsEaten",   "levelElevenKillBase", "teleportCount",
        "dotsLeft",    "homeCol",        "homeRow",       "tunnelACol",          "tunnelARow",
        "tunnelBCol",  "tunnelBRow",     "dotBlinkPhase", "playerCol",           "playerRow",
        "playerMoved", "cellBlocked",    "tunnelExitCol", "tunnelExitRow",       "ghostKind",
        "powerTimer",  "permanentPower", "randomValue",   "playerRedrawKind"}) {
    EXPECT_EQ(state[name].type, Json::Type::Number) << name;
  }
  for (const char* name : {"nextDirection", "ghostRow", "ghostDir"}) {
    EXPECT_NE(state[name].type, Json::Type::Null) << name;
  }
}

TEST_F(StateDump, GhostTablesHoldTheGhostsTheGameLoopsOver) {
  // Ghosts 1 to numGhosts as the game counts them (a settings file may give a
  // fraction: 3.5 ghosts are ghosts 1 to 3), bounded to the tables.
  const struct {
    double numGhosts;
    // Worked out as the game's loop from 1 would: 3.5 lets ghosts 1, 2 and 3 through, 0.7 not even
    // the first. Below zero there are none, and 12 stops at the 10 the tables hold.
    std::size_t shown;
  } cases[] = {{12.0, 10}, {-1.0, 0}, {2.5, 2}, {3.5, 3}, {0.7, 0}, {8.0, 8}};
  for (const auto& c : cases) {
    game.settings.numGhosts = c.numGhosts;
    const Json state = ParseJson(GameStateJson(platform));
    EXPECT_EQ(state["ghostCol"].items.size(), c.shown) << c.numGhosts;
    EXPECT_EQ(state["ghostDir"].items.size(), c.shown) << c.numGhosts;
    // Ties the dump to the count the game itself uses, so that the two cannot drift apart.
    EXPECT_EQ(static_cast<int>(c.shown), GhostCount()) << c.numGhosts;
  }
}

// Whole runs of the binary ---------------------------------------------

std::string ReplayBinary() {
  // The binary is expected in the directory of the test program, whatever the current directory
  // is.
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zokii-replay").string();
}

// Runs the built zokii-replay as a process of its own in the test's directory. A test puts its
// script and, where it needs them, the data files there, calls Run and then reads what the run
// left behind. Since the game lives in the other process, its files and exit status are all there
// is to check.
class ReplayRun : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A skip in SetUp also keeps the test's body from running, so a build without the program
    // reports skipped tests and no failures.
    if (!std::filesystem::exists(ReplayBinary())) GTEST_SKIP() << "zokii-replay is not built";
  }
  // Called by the tests themselves and not by SetUp, since some need a directory without data
  // files.
  void PutFixtureData() {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ZOKII_FIXTURE_DIR) / "replay")) {
      std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    }
  }
  // Runs zokii-replay in the test's directory, after the shell words of
  // before; stderr lands in err.txt.
  int Run(const std::string& arguments, const std::string& before = "") {
    // The words of before stand in the same shell as the program, so a limit set there with ulimit
    // holds for it. Each run begins err.txt anew, so it shows the messages of the last run alone.
    const std::string command =
        "cd '" + dir.string() + "' && " + before + "'" + ReplayBinary() + "' " + arguments + " 2>err.txt";
    const int status = std::system(command.c_str());
    // The value -1 means that the shell did not exit normally; it matches no status the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// The two states stand on either side of the arrow at 6100 ms, so comparing them shows what that
// one key did.
constexpr const char* kMenuScript =
    "# the title, a key, the main menu and one move of its cursor\n"
    "500 screenshot title.png\n"
    "4000 key x\n"
    "6000 state menu.json\n"
    "6100 arrow down\n"
    "6500 state moved.json\n"
    "6600 screenshot menu.png\n"
    "7000 stop\n";

TEST_F(ReplayRun, ScreenshotsStatesAndTraceOfARun) {
  PutFixtureData();
  PutFile("menu.txt", kMenuScript);
  ASSERT_EQ(Run("--trace trace.txt menu.txt"), 0) << FileText("err.txt");

  const Json menu = ParseJson(FileText("menu.json"));
  EXPECT_EQ(menu["screen"].text, "mainMenu");
  // A lower bound, because the state may be taken a little after the time the script asks for.
  EXPECT_GE(menu["ms"].number, 6000);
  EXPECT_EQ(menu["menuChoice"].text, "Play the Game");
  EXPECT_EQ(menu["highScores"][0]["name"].text, "Player 1");
  const Json moved = ParseJson(FileText("moved.json"));
  EXPECT_EQ(moved["menuChoice"].text, "Play one Level");

  // libpng's simplified reader wants a cleared structure with its version set. Beginning the read
  // is enough to learn the size; as the pixels are never fetched, the image has to be freed by
  // hand.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "menu.png").c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  png_image_free(&image);
  EXPECT_NE(FileText("title.png"), FileText("menu.png"));

  const std::string trace = FileText("trace.txt");
  ASSERT_FALSE(trace.empty());
  // Starting two characters from the end skips the final line break, so the search finds the one
  // before the last line. If there is none, npos + 1 is 0 and the whole text is taken.
  const std::string last = trace.substr(trace.rfind('\n', trace.size() - 2) + 1);
  // The run ends exactly at the script's stop, with the game's status 0.
  EXPECT_EQ(last, "7000 end 0\n") << trace;
}

TEST_F(ReplayRun, TheSameScriptAndSeedGiveTheSameRun) {
  PutFixtureData();
  PutFile("menu.txt", kMenuScript);
  ASSERT_EQ(Run("--seed 77 menu.txt"), 0) << FileText("err.txt");
  const std::string shot = FileText("menu.png"), state = FileText("moved.json");
  // The first run's files have to go, because a script may not write over a file that is there
  // already. The two to compare are held in memory by now.
  for (const char* output : {"title.png", "menu.json", "moved.json", "menu.png"}) fs::remove(dir / output);
  ASSERT_EQ(Run("--seed 77 menu.txt"), 0) << FileText("err.txt");
  EXPECT_EQ(FileText("menu.png"), shot);
  EXPECT_EQ(FileText("moved.json"), state);
}

TEST_F(ReplayRun, AMalformedScriptStopsBeforeTheGameStarts) {
  PutFixtureData();
  PutFile("bad.txt", "# fine\n100 key x\n50 key y\n");
  EXPECT_EQ(Run("--trace trace.txt bad.txt"), 2);
  EXPECT_EQ(FileText("err.txt"),
            "zokii-replay: bad.txt:3: time 50 ms is before the previous event's 100 ms\n");
  // The script is parsed in full before any output is made, so not even an empty trace is left.
  EXPECT_FALSE(std::filesystem::exists(dir / "trace.txt"));
}

TEST_F(ReplayRun, BadOptionsGiveStatusTwoAndOneMessage) {
  PutFile("ok.txt", "0 stop\n");
  // One row for each way to go wrong: no script, a value missing, out of range or not a whole
  // number, an unknown option, two scripts, and a script that does not exist.
  for (const char* arguments :
       {"", "--seed", "--seed -1 ok.txt", "--seed 4294967296 ok.txt", "--max-ms x ok.txt",
        "--max-ms 1e3 ok.txt", "--bogus ok.txt", "ok.txt ok.txt", "missing.txt"}) {
    EXPECT_EQ(Run(arguments), 2) << arguments;
    const std::string err = FileText("err.txt");
    // What is wrong, and for a wrong command line a pointer to --help.
    EXPECT_EQ(err.rfind("zokii-replay: ", 0), 0u) << arguments << ": " << err;
    // At most two lines: the problem and, for a wrong command line, the pointer to the help.
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 2) << arguments << ": " << err;
  }
  // The largest seed and a time limit of 0 are both valid. The script stops at 0, and the status
  // is 0 although the directory holds no data files.
  EXPECT_EQ(Run("--seed 4294967295 --max-ms 0 ok.txt"), 0) << FileText("err.txt");
}

TEST_F(ReplayRun, AFileErrorEndsWithTheGamesOwnStatus) {
  PutFile("run.txt", "60000 stop\n");  // no data files at all
  // Which status the game ends with is left open. It must not be 0 or 2, which stand for success
  // and for a refused command line or script, and the trace must close with the same number.
  const int status = Run("--trace trace.txt run.txt");
  EXPECT_NE(status, 0);
  EXPECT_NE(status, 2);
  const std::string trace = FileText("trace.txt");
  EXPECT_NE(trace.find(" end " + std::to_string(status) + "\n"), std::string::npos) << trace;
}

TEST_F(ReplayRun, MaxMsEndsTheRunCleanly) {
  PutFixtureData();
  PutFile("long.txt", "1500 state early.json\n100000 state late.json\n");
  EXPECT_EQ(Run("--max-ms 2000 --trace trace.txt long.txt"), 0) << FileText("err.txt");
  EXPECT_TRUE(std::filesystem::exists(dir / "early.json"));
  EXPECT_FALSE(std::filesystem::exists(dir / "late.json"));
  const std::string trace = FileText("trace.txt");
  // stoll reads the digits at the start of the last line and stops at the blank, which leaves the
  // time of the end.
  const long long endMs = std::stoll(trace.substr(trace.rfind('\n', trace.size() - 2) + 1));
  EXPECT_GE(endMs, 2000);
  // The game may overrun the limit by a little before it stops, but by less than 100 ms; the state
  // at 100000 is never reached.
  EXPECT_LT(endMs, 2100);
}

// Past the file size limit (ulimit -f, here 512 bytes) a write fails, and
// the run says so: SIGXFSZ ends no program. Neither the picture nor the
// trace is then left half written.
TEST_F(ReplayRun, AnOutputFileThatCannotBeWrittenIsNotASuccess) {
  PutFixtureData();
  PutFile("out.txt", "100 screenshot shot.png\n200 stop\n");
  // Status 3 is for an output that could not be written, apart from 2 for a script or command line
  // that was refused before the run.
  EXPECT_EQ(Run("out.txt", "ulimit -f 1; "), 3);
  EXPECT_NE(FileText("err.txt").find("line 1: cannot write shot.png"), std::string::npos)
      << FileText("err.txt");
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
  // Eight missing levels typed on the level selection: three beeps each,
  // more trace than the limit lets through.
  std::string beeps = "3400 key x\n4000 arrow down\n";
  // Times 4300, 8300 and so on up to 32300 make the eight rounds. In each, Enter opens the level
  // selection, s and the typed name ask for a level that is not there, and the last Enter comes
  // 1100 ms into the round, well before the next one.
  for (int at = 4300; at < 36000; at += 4000)
    beeps += std::to_string(at) + " key Enter\n" + std::to_string(at + 700) + " key s\n" +
             std::to_string(at + 900) + " type nope\n" + std::to_string(at + 1100) + " key Enter\n";
  PutFile("beeps.txt", beeps + "40000 stop\n");
  EXPECT_EQ(Run("--trace trace.txt beeps.txt", "ulimit -f 1; "), 3);
  // Compared as a whole, so the reason the system gives for the failed write has to be part of the
  // message.
  EXPECT_EQ(FileText("err.txt"), "zokii-replay: cannot write trace trace.txt: File too large\n");
}

// A received script writes nowhere but new files of the current directory:
// a path, or a name that something in the directory has already (the game's
// saves, a link), stops the run before it starts, naming the line, and
// nothing is written.
TEST_F(ReplayRun, AScriptWritesOnlyNewFilesOfTheDirectory) {
  PutFixtureData();
  fs::create_directories(dir / "sub");
  fs::create_symlink("sub", dir / "linked");
  // Its target does not exist, so a check that follows links would take the name for free and the
  // write would then create gone.json.
  fs::create_symlink("gone.json", dir / "dangling.json");
  // Kept to show at the end that the refused script left the high scores as they were.
  const std::string scores = FileText("hs.dat");
  // Outside the directory: one up, and an absolute path, both of names of this test's own.
  const fs::path up = dir.parent_path() / (dir.filename().string() + "-up.png");
  const fs::path absolute = dir.string() + "-absolute.json";
  const struct {
    std::string output;
    const char* complaint;
  } cases[] = {
      {"state hs.dat", "w.txt:2: hs.dat is there already, and a script writes only new files"},
      {"screenshot dangling.json", "w.txt:2: dangling.json is there already"},
      {"state linked/x.json", "w.txt:2: state needs a plain file name of the current directory"},
      {"screenshot ../" + up.filename().string(), "w.txt:2: screenshot needs a plain file name"},
      {"state " + absolute.string(), "w.txt:2: state needs a plain file name"},
  };
  for (const auto& c : cases) {
    // The first output is a valid one. That fine.json is missing afterwards shows that all names
    // are checked before the game starts, and not each when its time comes.
    PutFile("w.txt", "100 state fine.json\n200 " + c.output + "\n300 stop\n");
    EXPECT_EQ(Run("--trace trace.txt w.txt"), 2) << c.output;
    EXPECT_EQ(FileText("err.txt").rfind("zokii-replay: " + std::string(c.complaint), 0), 0u)
        << FileText("err.txt");
    EXPECT_FALSE(fs::exists(dir / "fine.json")) << c.output << ": nothing runs";
    EXPECT_FALSE(fs::exists(dir / "trace.txt")) << c.output;
  }
  EXPECT_EQ(FileText("hs.dat"), scores);
  // Anything in here would have been written through the link to the directory.
  EXPECT_TRUE(fs::is_empty(dir / "sub"));
  EXPECT_FALSE(fs::exists(up));
  EXPECT_FALSE(fs::exists(absolute));
  // A name the script itself wrote in this run is its own to write again.
  PutFile("w.txt", "100 state again.json\n200 state again.json\n300 stop\n");
  EXPECT_EQ(Run("w.txt"), 0) << FileText("err.txt");
  // A time of at least 200 shows that the second state replaced the first, which was due at 100.
  EXPECT_GE(ParseJson(FileText("again.json"))["ms"].number, 200) << "the later state";
}

// The trace is made as a new file and renamed over whatever had its name:
// a FIFO there never blocks the run, and a link there is replaced, its
// target left as it was.
TEST_F(ReplayRun, TheTraceNeverWritesThroughWhatHasItsName) {
  PutFixtureData();
  PutFile("run.txt", "100 stop\n");
  PutFile("target.txt", "someone's file");
  ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0644), 0);
  fs::create_symlink("target.txt", dir / "symlink.txt");
  // A hard link is the same file under a second name, so writing into it in place would change
  // target.txt too; renaming a new file over it only takes the name away.
  fs::create_hard_link(dir / "target.txt", dir / "hardlink.txt");
  for (const char* name : {"fifo.txt", "symlink.txt", "hardlink.txt"}) {
    // Should the program block on opening the FIFO, timeout ends it with a status other than 0,
    // and the test fails instead of hanging.
    EXPECT_EQ(Run("--trace " + std::string(name) + " run.txt", "timeout 20 "), 0)
        << name << FileText("err.txt");
    // symlink_status looks at the name itself and not at what it points to, so a link still in
    // place would fail here.
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(dir / name))) << name;  // (never read a FIFO)
    EXPECT_EQ(FileText(name), "100 end 0\n") << name;
  }
  EXPECT_EQ(FileText("target.txt"), "someone's file");
}

// A recording cut short (a full disk, a kill) ends in half a line: it is
// left out with a warning, and the run goes on with the events before it.
TEST_F(ReplayRun, ARecordingCutShortReplaysUpToItsLastWholeLine) {
  PutFixtureData();
  // The last line breaks off inside the word arrow. With a line end after it, it would be a
  // malformed line and the whole script would be refused.
  PutFile("cut.txt", "4000 key x\n6000 state menu.json\n12632.905 arr");
  // The cut script has no stop of its own, so the time limit ends the run.
  EXPECT_EQ(Run("--max-ms 7000 cut.txt"), 0);
  EXPECT_EQ(FileText("err.txt"),
            "zokii-replay: cut.txt:3: warning: the last line has no line end (a recording cut short?); it is "
            "left out\n");
  EXPECT_EQ(ParseJson(FileText("menu.json"))["screen"].text, "mainMenu");
  // A comment without its line end loses no event, so it must not bring up the warning.
  PutFile("whole.txt", "6000 state whole.json\n# a last comment without its line end");
  EXPECT_EQ(Run("--max-ms 7000 whole.txt"), 0);
  EXPECT_EQ(FileText("err.txt"), "") << "nothing was left out";
}

}  // namespace
