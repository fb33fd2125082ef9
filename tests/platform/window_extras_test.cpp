// What a window adds to the game's screen (the status line, the line
// input's cursor, a first start's hint, F1's panel, F3's pause), its title
// during play, the size it shows the screen at, the player's key map, and the
// preferences file that keeps them: read line by line, rewritten only where
// the window changes it.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "platform/font.h"
#include "platform/key_map.h"
#include "platform/preferences.h"
#include "platform/screen_extras.h"
#include "platform/screen_fit.h"
#include "test_support.h"

namespace {

using WindowExtras = GameTest;

WindowShows StatusOn(bool on) { return {on, 0, {}, {}}; }

// The colours a text cell of the picture holds, beside black.
std::set<int> CellColours(const Framebuffer& picture, int row, int column) {
  std::set<int> colours;
  for (int y = (row - 1) * kCharHeight; y < row * kCharHeight; ++y) {
    for (int x = (column - 1) * kCharWidth; x < column * kCharWidth; ++x) {
      if (picture.At(x, y) != kBlack) colours.insert(picture.At(x, y));
    }
  }
  return colours;
}

// Whether the picture's text row shows the text, in that colour, from the
// column on.
bool TextIsAt(const Framebuffer& picture, int row, int column, std::string_view text, int colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (int y = 0; y < kCharHeight; ++y) {
      for (int x = 0; x < kCharWidth; ++x) {
        const bool ink = (kFont8x16[static_cast<unsigned char>(text[i])][y] >> (7 - x)) & 1;
        const int at =
            picture.At((column - 1 + static_cast<int>(i)) * kCharWidth + x, (row - 1) * kCharHeight + y);
        if (at != (ink ? colour : kBlack)) return false;
      }
    }
  }
  return true;
}

TEST_F(WindowExtras, TheStatusLineWhenOnAndTheCursorInTheLitHalfOfItsBlink) {
  const StatusLine status{true, "007", 3, 12, 0};
  platform.SetStatusSource([&] { return status; });
  platform.SetLineCursor({true, 22, 40, 14});
  const struct {
    bool statusOn;
    MachineUs realUs;
    bool statusShown, cursorShown;
  } cases[] = {
      {true, 0, true, true},
      {true, kCursorBlinkUs - 1, true, true},
      {false, kCursorBlinkUs, false, false},
      {false, 2 * kCursorBlinkUs + 5, false, true},
  };
  for (const auto& c : cases) {
    const ScreenExtras extras = ExtrasNow(platform, StatusOn(c.statusOn), c.realUs);
    EXPECT_EQ(extras.status.shown, c.statusShown) << c.realUs;
    EXPECT_EQ(extras.cursor.shown, c.cursorShown) << c.realUs;
  }
  for (const LineCursor outside : {LineCursor{true, 22, 81, 15}, LineCursor{true, 0, 1, 15}, LineCursor{}}) {
    platform.SetLineCursor(outside);
    EXPECT_FALSE(ExtrasNow(platform, StatusOn(false), 0).cursor.shown) << outside.column;
  }
}

TEST_F(WindowExtras, ThePictureIsACopyOfTheScreenWithTheExtrasOverIt) {
  platform.SetTextColour(12);
  platform.PrintText(30, 1, "the game's own text on row 30");
  Framebuffer picture;
  const Framebuffer& plain = PictureWithExtras(platform.Screen(), {}, picture);
  EXPECT_EQ(&plain, &platform.Screen()) << "nothing to add: the screen itself";

  ScreenExtras extras;
  extras.status = {true, "Mine", 2, 99, 5};
  extras.cursor = {true, 10, 5, 14};
  const Framebuffer before = platform.Screen();
  const Framebuffer& shown = PictureWithExtras(platform.Screen(), extras, picture);
  EXPECT_EQ(&shown, &picture);
  EXPECT_EQ(std::memcmp(before.pixels, platform.Screen().pixels, sizeof before.pixels), 0);
  // Row 30 holds the status text in dark grey on black, over the game's text.
  const std::string text = StatusText(extras.status);
  EXPECT_EQ(text, "Level Mine   Lives 2   Dots 99   Ghosts 5");
  EXPECT_TRUE(
      TextIsAt(picture, kStatusTextRow, 1, " " + text + std::string(79 - text.size(), ' '), kStatusColour));
  // The cursor: the foot of the cell at row 10, column 5, in its colour.
  for (int x = 32; x < 40; ++x) {
    EXPECT_EQ(picture.At(x, 158), 14);
    EXPECT_EQ(picture.At(x, 159), 14);
    EXPECT_EQ(picture.At(x, 157), 0);
  }
  EXPECT_EQ(picture.At(40, 159), 0);
  EXPECT_EQ(StatusText({true, std::string(100, 'n'), 1, 2, 3}).size(), 79u)
      << "as wide as the screen at most";
}

// A first start's hint takes the status band for six seconds of real time;
// a window's sleep ends when it goes.
TEST_F(WindowExtras, TheHintShowsInTheStatusBandUntilItsTimeIsUp) {
  platform.SetStatusSource([] { return StatusLine{true, "001", 3, 0, 0}; });
  const WindowShows shows{true, kHintUs, {}, {}};
  EXPECT_TRUE(ExtrasNow(platform, shows, 0).hint);
  EXPECT_TRUE(ExtrasNow(platform, shows, kHintUs - 1).hint);
  EXPECT_FALSE(ExtrasNow(platform, shows, kHintUs).hint);
  EXPECT_EQ(NextExtrasChangeUs(platform, shows, 1'000), kHintUs);
  EXPECT_EQ(NextExtrasChangeUs(platform, shows, kHintUs), std::numeric_limits<MachineUs>::max());

  Framebuffer picture;
  PictureWithExtras(platform.Screen(), ExtrasNow(platform, shows, 0), picture);
  EXPECT_EQ(kHintText, "F1 keys \xB7 F2 status line \xB7 F3 pause");
  EXPECT_TRUE(TextIsAt(picture, kStatusTextRow, 23, kHintText, kHintColour))
      << "centred, over the status line";
}

// F1's panel lists the keys over the middle of the screen, in a frame;
// F3's pause says so; neither touches the game's screen.
TEST_F(WindowExtras, ThePanelAndThePauseAreDrawnOverThePicture) {
  for (int colour = 1; colour < 16; ++colour) platform.Circle(320, 240, colour * 14, colour);
  const Framebuffer before = platform.Screen();
  Framebuffer picture;
  ScreenExtras paused;
  paused.paused = true;
  PictureWithExtras(platform.Screen(), paused, picture);
  EXPECT_TRUE(TextIsAt(picture, 15, 35, kPausedText, kYellow));
  EXPECT_EQ(CellColours(picture, 14, 33), std::set<int>{kPanelFrameColour});

  ScreenExtras help;
  help.help = true;
  PictureWithExtras(platform.Screen(), help, picture);
  // Seventeen lines under the title: the panel fills rows 5 to 26 and columns 9 to 72.
  const std::vector<HelpLine> lines = HelpLines({});
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_TRUE(TextIsAt(picture, 6, 11, "The keys", kWhite));
  EXPECT_TRUE(TextIsAt(picture, 8, 11, lines[0].keys, kYellow));
  EXPECT_TRUE(TextIsAt(picture, 8, 27, lines[0].what, kLightGrey));
  EXPECT_TRUE(TextIsAt(picture, 23, 11, lines[15].keys, kYellow));
  EXPECT_EQ(CellColours(picture, 5, 9), std::set<int>{kPanelFrameColour});
  EXPECT_EQ(CellColours(picture, 26, 72), std::set<int>{kPanelFrameColour});
  EXPECT_EQ(CellColours(picture, 4, 9), CellColours(platform.Screen(), 4, 9))
      << "the game's picture around it";
  EXPECT_EQ(std::memcmp(before.pixels, platform.Screen().pixels, sizeof before.pixels), 0);
}

// F1 opens and closes the panel (unless the program tells F1 apart), Esc only
// closes it, F3 and Pause pause and go on, K on the panel switches the key
// map; a held key's repeats are taken and change nothing.
TEST_F(WindowExtras, TheKeysOfThePanelAndThePause) {
  using Key = Standstill::Key;
  using Taken = Standstill::Taken;
  const struct {
    Standstill before;
    Key key;
    bool tellsF1, repeat;
    Taken taken;
    Standstill after;
  } cases[] = {
      {{}, Key::F1, false, false, Taken::Yes, {true, false}},
      {{true, false}, Key::F1, false, false, Taken::Yes, {}},
      {{}, Key::F1, true, false, Taken::No, {}},
      {{}, Key::F1, false, true, Taken::Yes, {}},
      {{true, true}, Key::Esc, false, false, Taken::Yes, {false, true}},
      {{false, true}, Key::Esc, false, false, Taken::No, {false, true}},
      {{}, Key::Esc, false, false, Taken::No, {}},
      {{}, Key::Pause, true, false, Taken::Yes, {false, true}},
      {{true, true}, Key::Pause, false, false, Taken::Yes, {true, false}},
      {{false, true}, Key::Pause, false, true, Taken::Yes, {false, true}},
      {{true, false}, Key::K, false, false, Taken::KeyMapSwitch, {true, false}},
      {{true, false}, Key::K, false, true, Taken::Yes, {true, false}},
      {{false, true}, Key::K, false, false, Taken::No, {false, true}},
      {{true, true}, Key::Other, false, false, Taken::No, {true, true}},
  };
  for (const auto& c : cases) {
    Standstill standstill = c.before;
    EXPECT_EQ(standstill.Take(c.key, c.tellsF1, c.repeat), c.taken) << static_cast<int>(c.key);
    EXPECT_EQ(standstill, c.after) << static_cast<int>(c.key);
  }
}

// The panel names every key of the game, the window and the controller; the
// page's panel leaves F11 and F12 to the browser; the key map's keys are
// listed while it is on, and K switches it on the game's own window.
TEST_F(WindowExtras, ThePanelListsTheKeysOfTheWindowItIsIn) {
  auto listed = [](const HelpKeys& keys) {
    std::string all;
    for (const HelpLine& line : HelpLines(keys)) all += line.keys + "|" + line.what + "\n";
    return all;
  };
  const std::string desktop = listed({});
  for (const char* key : {"Arrow keys|", "Keypad 8 2 4 6|", "Enter|", "Esc|", "\nr|", "\ns|", "F1|", "F2|",
                          "F3, Pause|", "F8|", "F9|", "F11, Alt+Enter|", "F12|", "Controller|"})
    EXPECT_NE(desktop.find(key), std::string::npos) << key << " in\n" << desktop;
  EXPECT_EQ(desktop.find("\nK|"), std::string::npos) << "a tool's window has no key map";

  const std::string page = listed({true, true, {}});
  EXPECT_EQ(page.find("F11"), std::string::npos);
  EXPECT_EQ(page.find("F12"), std::string::npos);
  EXPECT_NE(page.find("Sound button"), std::string::npos);
  EXPECT_NE(page.find("K|here: the key map on (W A S D)"), std::string::npos) << page;

  const KeyMap mapped{true, 'i', 'j', 'k', 'l', ' ', 'q'};
  const std::string map = listed({false, true, mapped});
  EXPECT_NE(map.find("I J K L|the same, by the key map (they type nothing)"), std::string::npos) << map;
  EXPECT_NE(map.find("Space|Enter, by the key map"), std::string::npos) << map;
  EXPECT_NE(map.find("Q|Esc, by the key map"), std::string::npos) << map;
  EXPECT_NE(map.find("K|here: the key map off (I J K L)"), std::string::npos) << map;
  for (const HelpLine& line : HelpLines({false, true, mapped}))
    EXPECT_LE(16 + line.what.size(), 76u) << line.what << ": the panel fits the screen";
}

TEST_F(WindowExtras, TheTitleTellsTheLevelTheLivesAndTheDotsDuringPlay) {
  const struct {
    StatusLine status;
    const char* title;
  } cases[] = {
      {{}, "ZOKII"},
      {{true, "001", 3, 12, 4}, "ZOKII \xE2\x80\x93 Level 001 \xE2\x80\x93 Lives 3 \xE2\x80\x93 Dots 12"},
      {{true, "Caf\xE9", 1, 0, 0},
       "ZOKII \xE2\x80\x93 Level Caf\xC3\xA9 \xE2\x80\x93 Lives 1 \xE2\x80\x93 Dots 0"},
      {{true, "a\tb\x85", 0, 7, 0}, "ZOKII \xE2\x80\x93 Level a?b? \xE2\x80\x93 Lives 0 \xE2\x80\x93 Dots 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowTitle("ZOKII", c.status), c.title) << c.status.level;
}

// A mapped key reaches the game as what it stands for, in either case, and
// types nothing; unmapped keys and a map that is off change nothing.
TEST_F(WindowExtras, TheKeyMapTurnsItsKeysIntoArrowsEnterAndEsc) {
  const KeyMap map{true, 'w', 'a', 's', 'd', ' ', 'q'};
  const struct {
    int typed;
    bool arrow;
    int code;
  } cases[] = {
      {'w', true, kScanUp},
      {'W', true, kScanUp},
      {'a', true, kScanLeft},
      {'s', true, kScanDown},
      {'D', true, kScanRight},
      {' ', false, kKeyEnter},
      {'q', false, kKeyEsc},
      {'Q', false, kKeyEsc},
      {'x', false, 'x'},
      {kKeyEnter, false, kKeyEnter},
      {kKeyWithoutCharacter, false, kKeyWithoutCharacter},
  };
  for (const auto& c : cases) {
    const MappedKey mapped = MapTypedKey(map, c.typed);
    EXPECT_EQ(mapped.arrow, c.arrow) << c.typed;
    EXPECT_EQ(mapped.code, c.code) << c.typed;
  }
  EXPECT_FALSE(MapTypedKey(KeyMap{}, 'w').arrow) << "off by default";

  std::vector<int> arrows;
  platform.SetArrowHandler([&](int scan) { arrows.push_back(scan); });
  TypeMappedKey(platform, map, 'd');
  TypeMappedKey(platform, map, 'e');
  EXPECT_EQ(arrows, std::vector<int>{kScanRight});
  EXPECT_EQ(platform.PopKey(), 'e');
  EXPECT_FALSE(platform.KeyQueued());
}

Preferences Prefs(bool statusLine, bool wholeScaling = false, WindowPlace window = {}, KeyMap keyMap = {}) {
  return {statusLine, wholeScaling, window, keyMap};
}

TEST_F(WindowExtras, PreferencesAreReadLineByLineAndBadLinesArePassedOverAlone) {
  const struct {
    const char* text;
    Preferences preferences;
    std::vector<int> badLines;
  } cases[] = {
      {"", {}, {}},
      {"status-line on\n", Prefs(true), {}},
      {"# comment\r\n  status-line  on \r\n\n", Prefs(true), {}},
      {"status-line on\nstatus-line off\n", {}, {}},
      {"status-line yes\nstatus-line\ncolour blue\nstatus-line on", Prefs(true), {1, 2, 3}},
      {"whole-number-scaling on\r\nstatus-line on\r\nwhole-number-scaling 1\n", Prefs(true, true), {3}},
      {"whole-number-scaling\ton\nwhole-number-scaling off\n", {}, {}},
      {"window-size 1280x960\nwindow-position -20,35\nfull-screen on\n",
       Prefs(false, false, {1280, 960, true, -20, 35, true}),
       {}},
      {"window-size 639x480\nwindow-size 1280x\nwindow-size 99999x900\nwindow-position 1,2,3\n",
       {},
       {1, 2, 3, 4}},
      {"window-position 1,2\nwindow-position here\n", Prefs(false, false, {0, 0, true, 1, 2, false}), {2}},
      {"key-map on\n", Prefs(false, false, {}, {true, 'w', 'a', 's', 'd', 0, 0}), {}},
      {"key-map on\nkey-up I\nkey-left j\nkey-down k\nkey-right l\nkey-enter space\nkey-esc ;\n",
       Prefs(false, false, {}, {true, 'i', 'j', 'k', 'l', ' ', ';'}),
       {}},
      {"key-up ww\nkey-down \xE9\nkey-left Space\nkey-right\n", {}, {1, 2, 3, 4}},
      // A key taken twice stays with the first action: here up keeps W.
      {"key-map on\nkey-enter w\nkey-esc s\n",
       Prefs(false, false, {}, {true, 'w', 'a', 's', 'd', 0, 0}),
       {2, 3}},
  };
  for (const auto& c : cases) {
    const PreferencesRead read = ParsePreferences(c.text);
    EXPECT_EQ(read.preferences, c.preferences) << c.text;
    EXPECT_EQ(read.badLines, c.badLines) << c.text;
  }
}

// The window rewrites only its own lines: comments, the key map, a line it
// cannot use and lines it does not know stay as the player wrote them.
TEST_F(WindowExtras, TheWindowRewritesOnlyTheLinesOfWhatItChanges) {
  const std::string text =
      "# mine\r\nkey-map on\nstatus-line on\nwindow-size 800x600\nstatus-line off\nkey-up q\nbad line";
  const std::string written = WithSettings(
      text,
      {StatusLineSetting(false), WindowPlaceSettings({1000, 750, true, 5, 6, true})[0], KeyMapSetting(true)});
  EXPECT_EQ(written, "# mine\r\nkey-map on\nstatus-line off\nwindow-size 1000x750\nkey-up q\nbad line\n");
  const std::string placed = WithSettings("", WindowPlaceSettings({1000, 750, true, 5, 6, true}));
  EXPECT_EQ(placed.substr(placed.find("window-size")),
            "window-size 1000x750\nwindow-position 5,6\nfull-screen on\n");
  EXPECT_EQ(placed.front(), '#') << "a new file says what it holds";
  const PreferencesRead back = ParsePreferences(placed);
  EXPECT_TRUE(back.badLines.empty()) << "its comments are comments";
  EXPECT_EQ(back.preferences.window, (WindowPlace{1000, 750, true, 5, 6, true}));
  EXPECT_EQ(WindowPlaceSettings({}).size(), 1u) << "only full screen, while the size and place are not known";
}

TEST_F(WindowExtras, TheFileIsTheWindowsOwnAndTheGamesWindowMayKeepItElsewhere) {
  EXPECT_FALSE(ReadPreferences().found) << "no file: the defaults";
  ASSERT_TRUE(KeepSettings(kPreferencesFile, {StatusLineSetting(true)}));
  EXPECT_TRUE(ReadPreferences().preferences.statusLine);
  EXPECT_EQ(trace.str(), "") << "the window's own file is no file of the game";
  EXPECT_EQ(platform.NowUs(), 0);
  PutFile(kPreferencesFile, "status-line on\n" + std::string(kMaxPreferencesBytes, '#'));
  EXPECT_FALSE(ReadPreferences().preferences.statusLine)
      << "a file larger than a preferences file is not read";

  // A file the window's lines would grow past what the reader takes stays as it is.
  const std::string full = "status-line on\n" + std::string(kMaxPreferencesBytes - 16, '#') + "\n";
  PutFile(kPreferencesFile, full);
  EXPECT_FALSE(KeepSettings(kPreferencesFile, {KeyMapSetting(true)}));
  EXPECT_EQ(FileText(kPreferencesFile), full);

  PutFile(kPreferencesFile, "status-line on\nwhat\nkey-map maybe\n\nkey-up !!\n");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(ReadPreferences().preferences.statusLine);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "zokii: preferences.txt: ignored lines 2, 3 and 5, not a preference the window knows\n");

  const char* before = std::getenv(kConfigDirVariable);
  const std::string kept = before ? before : "";
  for (const auto& [value, path] : {std::pair<const char*, std::string>{nullptr, "preferences.txt"},
                                    {"relative/dir", "preferences.txt"},
                                    {"/home/me/.config/zokii", "/home/me/.config/zokii/preferences.txt"},
                                    {"/home/me/.config/zokii//", "/home/me/.config/zokii/preferences.txt"}}) {
    if (value) {
      ::setenv(kConfigDirVariable, value, 1);
    } else {
      ::unsetenv(kConfigDirVariable);
    }
    EXPECT_EQ(PlayerPreferencesPath(), path) << (value ? value : "unset");
  }
  if (before) {
    ::setenv(kConfigDirVariable, kept.c_str(), 1);
  } else {
    ::unsetenv(kConfigDirVariable);
  }
  // Elsewhere the file is the player's own: a link to it is followed there,
  // and refused in the game directory as every file of the game is.
  std::filesystem::create_directories(dir / "config");
  PutFile("config/real.txt", "status-line on\n");
  std::filesystem::create_symlink(dir / "config/real.txt", dir / "config/preferences.txt");
  EXPECT_TRUE(ReadPreferences((dir / "config/preferences.txt").string()).preferences.statusLine);
  std::filesystem::remove(dir / kPreferencesFile);
  std::filesystem::create_symlink(dir / "config/real.txt", dir / kPreferencesFile);
  EXPECT_FALSE(ReadPreferences().found);
}

// The largest 4:3 size in the room, or the largest whole multiple; and the
// window pixels of each screen pixel, a window pixel showing the screen pixel
// under its middle, each screen pixel as wide as any other or one more.
TEST(ScreenFit, TheLargestSquarePixelsThatFitAndWhereEachScreenPixelLies) {
  const struct {
    int roomWidth, roomHeight;
    bool whole;
    ShownSize shown;
  } cases[] = {
      {1280, 776, false, {1032, 774}}, {1366, 744, false, {992, 744}}, {1920, 926, false, {1232, 924}},
      {1280, 960, false, {1280, 960}}, {1280, 776, true, {640, 480}},  {1920, 1440, true, {1920, 1440}},
      {390, 292, false, {388, 291}},   {390, 292, true, {388, 291}},   {2, 2, false, {4, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitScreen(c.roomWidth, c.roomHeight, c.whole), c.shown) << c.roomWidth << " x " << c.roomHeight;
  }
  for (const int shown : {640, 932, 1032, 1280, 1281, 388, 4}) {
    EXPECT_EQ(ShownEdge(0, shown, kScreenWidth), 0);
    EXPECT_EQ(ShownEdge(kScreenWidth, shown, kScreenWidth), shown);
    for (int w = -3; w < shown + 3; ++w) {
      const int x = ScreenPixelAt(w, shown, kScreenWidth);
      ASSERT_LE(ShownEdge(x, shown, kScreenWidth), w) << shown << ": " << w;
      ASSERT_GT(ShownEdge(x + 1, shown, kScreenWidth), w) << shown << ": " << w;
    }
    if (shown < kScreenWidth) continue;
    for (int x = 0; x < kScreenWidth; ++x) {
      const int width = ShownEdge(x + 1, shown, kScreenWidth) - ShownEdge(x, shown, kScreenWidth);
      ASSERT_TRUE(width == shown / kScreenWidth || width == shown / kScreenWidth + 1) << shown << ": " << x;
    }
  }
}

}  // namespace
