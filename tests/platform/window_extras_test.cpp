// What a window adds to the game's screen (the status line, the line
// input's cursor) and the preferences file that keeps the status line on.
#include <cstring>
#include <string>

#include "platform/font.h"
#include "platform/preferences.h"
#include "platform/screen_extras.h"
#include "test_support.h"

namespace {

using WindowExtras = GameTest;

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
    const ScreenExtras extras = ExtrasNow(platform, c.statusOn, c.realUs);
    EXPECT_EQ(extras.status.shown, c.statusShown) << c.realUs;
    EXPECT_EQ(extras.cursor.shown, c.cursorShown) << c.realUs;
  }
  for (const LineCursor outside : {LineCursor{true, 22, 81, 15}, LineCursor{true, 0, 1, 15}, LineCursor{}}) {
    platform.SetLineCursor(outside);
    EXPECT_FALSE(ExtrasNow(platform, false, 0).cursor.shown) << outside.column;
  }
}

TEST_F(WindowExtras, ThePictureIsACopyOfTheScreenWithTheExtrasOverIt) {
  platform.SetTextColour(12);
  platform.PrintText(30, 1, "the game's own text on row 30");
  Framebuffer picture;
  const Framebuffer& plain = PictureWithExtras(platform.Screen(), {}, picture);
  EXPECT_EQ(&plain, &platform.Screen()) << "nothing to add: the screen itself";

  const ScreenExtras extras{{true, "Mine", 2, 99, 5}, {true, 10, 5, 14}};
  const Framebuffer before = platform.Screen();
  const Framebuffer& shown = PictureWithExtras(platform.Screen(), extras, picture);
  EXPECT_EQ(&shown, &picture);
  EXPECT_EQ(std::memcmp(before.pixels, platform.Screen().pixels, sizeof before.pixels), 0);
  // Row 30 holds the status text in dark grey on black, over the game's text.
  const std::string text = StatusText(extras.status);
  EXPECT_EQ(text, "Level Mine   Lives 2   Dots 99   Ghosts 5");
  for (int y = kScreenHeight - kCharHeight; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int column = x / kCharWidth;  // from 0; the text starts at column 2 (index 1)
      const int index = column - 1;
      const bool ink =
          index >= 0 && index < static_cast<int>(text.size()) &&
          (kFont8x16[static_cast<unsigned char>(text[index])][y % kCharHeight] >> (7 - x % kCharWidth)) & 1;
      ASSERT_EQ(picture.At(x, y), ink ? kStatusColour : 0) << x << "," << y;
    }
  }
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

TEST_F(WindowExtras, PreferencesReadBackAsWrittenAndBadLinesKeepTheDefaults) {
  const struct {
    const char* text;
    bool statusLine;
  } cases[] = {
      {"status-line on\n", true},
      {"status-line off\n", false},
      {"# comment\r\n  status-line  on \r\n", true},
      {"status-line yes\n", false},
      {"status-line\n", false},
      {"colour blue\nstatus-line on", true},
      {"", false},
      {"status-line on\nstatus-line off\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePreferences(c.text).statusLine, c.statusLine) << c.text;
  for (bool on : {true, false}) EXPECT_EQ(ParsePreferences(FormatPreferences({on})).statusLine, on);

  EXPECT_EQ(ReadPreferences(), Preferences{}) << "no file: the defaults";
  ASSERT_TRUE(WritePreferences({true}));
  EXPECT_EQ(ReadPreferences(), Preferences{true});
  EXPECT_EQ(trace.str(), "") << "the window's own file is no file of the game";
  EXPECT_EQ(platform.NowUs(), 0);
  PutFile(kPreferencesFile, "status-line on\n" + std::string(kMaxPreferencesBytes, '#'));
  EXPECT_EQ(ReadPreferences(), Preferences{}) << "a file larger than a preferences file is not read";
}

}  // namespace
