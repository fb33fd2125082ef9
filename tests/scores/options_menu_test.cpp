#include "scores/options_menu.h"

#include <gtest/gtest.h>

#include "scores/settings.h"
#include "scores_test_support.h"

namespace {

constexpr int kCursorX = 421;                                // pixels
constexpr int kCursorY[6] = {166, 199, 229, 264, 292, 325};  // pixels, Lives to Back

class OptionsMenuTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    FillSpritesWithPatterns();
    PutFile("datae01.dat", "0,1,3,4,0\r\n");
    LoadSettings();
  }

  // Presses arrows ("U", "D", "L", "R") and types keys ("e" Enter, "x" Esc,
  // anything else as itself), one every 100 ms.
  long long PressAt(long long atMs, std::string_view keys) {
    for (char k : keys) {
      atMs += 100;
      switch (k) {
        case 'U': PressArrowAt(atMs, kScanUp); break;
        case 'D': PressArrowAt(atMs, kScanDown); break;
        case 'L': PressArrowAt(atMs, kScanLeft); break;
        case 'R': PressArrowAt(atMs, kScanRight); break;
        case 'e': TypeKeyAt(atMs, kKeyEnter); break;
        case 'x': TypeKeyAt(atMs, kKeyEsc); break;
        default: TypeKeyAt(atMs, static_cast<unsigned char>(k)); break;
      }
    }
    return atMs;
  }

  std::string CursorAt(int entry) const { return SpriteAt(platform.Screen(), kCursorX, kCursorY[entry]); }
};

}  // namespace

TEST_F(OptionsMenuTest, ShowsSixTextsAndTheCursorOnLives) {
  StopAt(500);
  EXPECT_EQ(EndStatusOf(RunOptionsMenu), 0);
  const Framebuffer& screen = platform.Screen();
  EXPECT_EQ(game.run.screen, ScreenId::Options);
  EXPECT_TRUE(ShowsText(screen, 12, 30, "Number of lifes ( 3 )"));
  EXPECT_TRUE(ShowsText(screen, 14, 29, "Number of ghosts ( 4 )"));
  EXPECT_TRUE(ShowsText(screen, 16, 34, "Sound ( on )"));
  EXPECT_TRUE(ShowsText(screen, 18, 34, "Blood ( off )"));
  EXPECT_TRUE(ShowsText(screen, 20, 34, "Turbo ( off )"));
  EXPECT_TRUE(ShowsText(screen, 22, 30, "Back to the Main Menu"));
  EXPECT_EQ(CursorAt(0), "playerLeftImage");
  for (int entry = 1; entry < 6; ++entry) EXPECT_EQ(CursorAt(entry), "blankImage") << entry;
}

TEST_F(OptionsMenuTest, ArrowsChangeSettingsAndBackSavesThem) {
  struct Case {
    const char* keys;      // ends with the cursor on Back and Enter
    const char* settings;  // the file before
    const char* written;   // the file after: blood, sound, lives, ghosts, turbo
  };
  const Case cases[] = {
      {"Ue", "0,1,3,4,0", "0,1,3,4,0\r\n"},             // unchanged: written anyway
      {"Ue", "1,0,7,12,2", "1,0,5,8,0\r\n"},            // the bounded values as loaded
      {"RRRUe", "0,1,3,4,0", "0,1,5,4,0\r\n"},          // lives stop at 5
      {"LLLUe", "0,1,3,4,0", "0,1,1,4,0\r\n"},          // and at 1
      {"DRRRRRUUe", "0,1,3,4,0", "0,1,3,8,0\r\n"},      // ghosts stop at 8
      {"DLLLLLUUe", "0,1,3,4,0", "0,1,3,1,0\r\n"},      // and at 1
      {"LUe", "0,1,-1,4,0", "0,1,-1,4,0\r\n"},          // left does nothing at 1 or less
      {"RUe", "0,1,-1,4,0", "0,1,0,4,0\r\n"},           // right raises a value below the range
      {"DDLDDDe", "0,1,3,4,0", "0,0,3,4,0\r\n"},        // sound off by Left
      {"DDLRDDDe", "0,1,3,4,0", "0,1,3,4,0\r\n"},       // and on again by Right
      {"DDDRDDe", "0,1,3,4,0", "1,1,3,4,0\r\n"},        // blood on
      {"DDDDLDe", "0,1,3,4,0", "0,1,3,4,1\r\n"},        // turbo on
      {"DDRDDDe", "0,0.5,3,4,0.5", "0,0,3,4,0.5\r\n"},  // sound from 0.5 goes off
      {"DDDDRDe", "0,0.5,3,4,0.5", "0,0.5,3,4,1\r\n"},  // turbo from 0.5 goes on
      {"DDDDDDUe", "0,1,3,4,0", "0,1,3,4,0\r\n"},       // down wraps from Back to Lives
      {"eDDexDDDLRe", "0,1,3,4,0", "0,1,3,4,0\r\n"},  // Enter and Esc elsewhere do nothing; sideways on Back
  };
  for (const Case& c : cases) {
    PutFile("datae01.dat", c.settings);
    LoadSettings();
    const long long last = PressAt(platform.NowUs() / 1000, c.keys);
    EXPECT_EQ(RunUntilTransfer(RunOptionsMenu), NextState::MainMenu) << c.keys;
    EXPECT_EQ(FileText("datae01.dat"), c.written) << c.keys << " from " << c.settings;
    EXPECT_GE(platform.NowUs(), last * 1000) << c.keys << ": left before the last key";
    EXPECT_EQ(CursorAt(5), "playerLeftStepImage") << c.keys;
  }
}

TEST_F(OptionsMenuTest, UpAndDownWrapAndEraseTheCursor) {
  const long long at = PressAt(0, "U");
  StopAt(at + 200);
  EndStatusOf(RunOptionsMenu);
  EXPECT_EQ(CursorAt(0), "blankImage");
  EXPECT_EQ(CursorAt(5), "playerLeftImage");
}

TEST_F(OptionsMenuTest, TheCursorStandsAtTheRoundedPixelRowOfEachEntry) {
  // Rows 7.6, 9.75 and 10.7 give 199, 264 (263.5 rounded to even) and 292.
  for (int entry = 0; entry < 6; ++entry) {
    SCOPED_TRACE(entry);
    const long long at = PressAt(platform.NowUs() / 1000, std::string(entry, 'D'));
    StopAt(at + 200);
    EndStatusOf(RunOptionsMenu);
    EXPECT_EQ(CursorAt(entry), "playerLeftImage");
    EXPECT_EQ(PixelAt(kCursorX, kCursorY[entry] - 1), 0);  // and not a pixel row higher
  }
}

TEST_F(OptionsMenuTest, ChangedRowIsBlankedBeforeReprinting) {
  game.settings.soundOn = 0;  // "Sound ( off )" first, one character longer than "on"
  const long long at = PressAt(0, "DDR");
  StopAt(at + 200);
  EndStatusOf(RunOptionsMenu);
  EXPECT_EQ(game.settings.soundOn, 1);
  EXPECT_TRUE(ShowsText(platform.Screen(), 16, 34, "Sound ( on )"));
  EXPECT_TRUE(TextCellsBlank(platform.Screen(), 16, 46, 52));
  EXPECT_EQ(CursorAt(2), "playerLeftImage");
}

TEST_F(OptionsMenuTest, ArrowThatChangesNothingRedrawsNothing) {
  game.settings.livesSetting = 5;
  const long long at = PressAt(0, "R");
  StopAt(at + 500);
  // A mark inside the blanked columns of the Lives row shows whether the row was redrawn.
  EXPECT_EQ(EndStatusOf([&] {
              platform.Plot(82, 180, 9);
              RunOptionsMenu();
            }),
            0);
  EXPECT_EQ(PixelAt(82, 180), 9);
  EXPECT_EQ(game.settings.livesSetting, 5);
}
