// What a window adds to the game's screen (the status line, the line
// input's cursor), the size it shows the screen at, and the preferences file
// that keeps the status line and the scaling.
#include <cstring>
#include <string>

#include "platform/font.h"
#include "platform/preferences.h"
#include "platform/screen_extras.h"
#include "platform/screen_fit.h"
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
    bool statusLine, wholeScaling;
  } cases[] = {
      {"status-line on\n", true, false},
      {"status-line off\n", false, false},
      {"# comment\r\n  status-line  on \r\n", true, false},
      {"status-line yes\n", false, false},
      {"status-line\n", false, false},
      {"colour blue\nstatus-line on", true, false},
      {"", false, false},
      {"status-line on\nstatus-line off\n", false, false},
      {"whole-number-scaling on\n", false, true},
      {"whole-number-scaling on\r\nstatus-line on\r\nwhole-number-scaling 1\n", true, true},
      {"whole-number-scaling\ton\nwhole-number-scaling off\n", false, false},
  };
  for (const auto& c : cases) {
    const Preferences read = ParsePreferences(c.text);
    EXPECT_EQ(read.statusLine, c.statusLine) << c.text;
    EXPECT_EQ(read.wholeScaling, c.wholeScaling) << c.text;
  }
  for (bool status : {true, false}) {
    for (bool whole : {true, false}) {
      EXPECT_EQ(ParsePreferences(FormatPreferences({status, whole})), (Preferences{status, whole}));
    }
  }

  EXPECT_EQ(ReadPreferences(), Preferences{}) << "no file: the defaults";
  ASSERT_TRUE(WritePreferences({true}));
  EXPECT_EQ(ReadPreferences(), Preferences{true});
  EXPECT_EQ(trace.str(), "") << "the window's own file is no file of the game";
  EXPECT_EQ(platform.NowUs(), 0);
  PutFile(kPreferencesFile, "status-line on\n" + std::string(kMaxPreferencesBytes, '#'));
  EXPECT_EQ(ReadPreferences(), Preferences{}) << "a file larger than a preferences file is not read";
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
      {1280, 960, false, {1280, 960}}, {1280, 776, true, {640, 480}},   {1920, 1440, true, {1920, 1440}},
      {390, 292, false, {388, 291}},   {390, 292, true, {388, 291}},    {2, 2, false, {4, 3}},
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
