// The credits screen, the ending sequence and the enlarged picture.
#include <memory>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/sprites.h"
#include "flow/credits_and_ending.h"
#include "flow_test_data.h"
#include "sprites/build_sprites.h"
#include "test_support.h"

namespace {

using flow_test::Outcome;
using flow_test::RunScreen;
using flow_test::Timeline;

void FillPicture(double colour) {
  for (int y = 1; y <= kPictureSize; ++y) {
    for (int x = 1; x <= kPictureSize; ++x) game.files.picture[y][x] = colour;
  }
}

using EndingTest = GameTest;

TEST_F(EndingTest, FillPixelBlockFillsFromCornerToCornerInclusiveUnlessTheColourIsBlack) {
  FillPixelBlock(100, 100, 4, 5, 10);
  for (int y = 85; y <= 105; ++y) {
    for (int x = 90; x <= 105; ++x) {
      const bool inside = x >= 95 && x <= 100 && y >= 90 && y <= 100;  // 6 x 11 pixels
      EXPECT_EQ(PixelAt(x, y), inside ? 4 : 0) << x << "," << y;
    }
  }
  FillPixelBlock(100, 100, 0.4, 5, 10);  // rounds to 0: nothing drawn
  EXPECT_EQ(PixelAt(97, 95), 4);
  FillPixelBlock(100, 100, 6.5, 5, 10);  // rounds to 6
  EXPECT_EQ(PixelAt(97, 95), 6);
  FillPixelBlock(100, 100, 99, 5, 10);  // out of the palette: bounded to white
  EXPECT_EQ(PixelAt(97, 95), 15);
  FillPixelBlock(3, 2, 9, 5, 10);  // clipped at the screen's corner
  EXPECT_EQ(PixelAt(0, 0), 9);
  EXPECT_EQ(PixelAt(3, 2), 9);
}

TEST_F(EndingTest, ScaledPictureBlocksShareEdgesWhereTheLaterOneWins) {
  FillPicture(1);
  game.files.picture[10][9] = 2;   // left of (10, 10), drawn before it
  game.files.picture[9][10] = 3;   // above (10, 10), drawn before it
  game.files.picture[10][10] = 0;  // black: leaves what is there
  game.files.picture[2][1] = 5;    // second row, nearly all above the screen
  game.files.picture[3][1] = 0;
  game.files.picture[50][2] = 7;  // bottom row loses its last pixel line

  DrawScaledPicture(32, -2, 5, 10);

  // Picture pixel (x, y) covers 5 (32 + x) - 5 .. 5 (32 + x) across, 10 (y - 2) - 10 .. 10 (y - 2) down.
  EXPECT_EQ(PixelAt(205, 75), 2);  // the shared column stays the left block's
  EXPECT_EQ(PixelAt(207, 70), 3);  // the shared row stays the upper block's
  EXPECT_EQ(PixelAt(207, 75), 0);  // the black block's inside
  EXPECT_EQ(PixelAt(210, 75), 1);  // the right neighbour's own column
  EXPECT_EQ(PixelAt(207, 80), 1);  // the lower neighbour's own row
  EXPECT_EQ(PixelAt(200, 75), 2);  // the left block won its own left column over its neighbour
  EXPECT_EQ(PixelAt(199, 75), 1);
  EXPECT_EQ(PixelAt(162, 0), 5);  // all that is left of the second row
  EXPECT_EQ(PixelAt(167, 0), 1);  // ... where the third row's block is not black
  EXPECT_EQ(PixelAt(167, 479), 7);
  EXPECT_EQ(PixelAt(160, 240), 1);  // first column
  EXPECT_EQ(PixelAt(159, 240), 0);
  EXPECT_EQ(PixelAt(410, 240), 1);  // last column
  EXPECT_EQ(PixelAt(411, 240), 0);
}

// A machine that looks at the screen in the middle of a long drawing, as the
// window does when it presents.
class WatchingBackend : public HeadlessBackend {
 public:
  void MachineTimeAdvanced(MachineUs nowUs, StepKind, Framebuffer& screen) override {
    if (watchAtUs == 0 || nowUs < watchAtUs || seen) return;
    seen = true;
    leftDrawn = screen.At(162, 240) == 1;
    rightDrawn = screen.At(407, 240) == 1;
  }
  MachineUs watchAtUs = 0;
  bool seen = false, leftDrawn = false, rightDrawn = false;
};

TEST(EndingPicture, GrowsColumnByColumnOverAboutASecond) {
  WatchingBackend backend;
  Platform platform(backend);
  ResetGame(platform);
  FillPicture(1);
  const MachineUs start = platform.NowUs();
  backend.watchAtUs = start + 300'000;

  DrawScaledPicture(32, -2, 5, 10);

  const MachineUs took = platform.NowUs() - start;
  EXPECT_GT(took, 500'000);
  EXPECT_LT(took, 2'000'000);
  EXPECT_TRUE(backend.seen);
  EXPECT_TRUE(backend.leftDrawn);
  EXPECT_FALSE(backend.rightDrawn);
}

class EndingSequenceTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BuildSprites();
    PutFile("data001.dat", flow_test::MazeFile({"111111111111111111111"}));
    PutFile("data005.dat", flow_test::MazeFile({"", "", "", "222222222222222222222"}));
    PutFile("datae05.dat", flow_test::PictureFile([](int x, int) { return x <= 25 ? "12" : "0"; }));
  }
};

TEST_F(EndingSequenceTest, RunsInJumpsShowsTheWordsAndThePictureAndEndsTheProgram) {
  struct Step {
    const char* what;
    std::function<bool(const Framebuffer&)> shown;
    bool seen = false;
  };
  std::vector<Step> steps = {
      {"the figure half-way between columns 1 and 2",
       [&](const Framebuffer& s) {
         return ShowsImage(s, 16, 211, game.sprites->playerRightImage) && s.At(1, 220) == 0;
       }},
      {"the figure stops at column 10",
       [&](const Framebuffer& s) {
         return ShowsImage(s, 271, 211, game.sprites->playerRightImage) &&
                ShowsImage(s, 1, 1, game.sprites->wallImage[1]);
       }},
      {"the figure jumps half a cell",
       [&](const Framebuffer& s) { return ShowsImage(s, 271, 196, game.sprites->playerRightImage); }},
      {"The",
       [&](const Framebuffer& s) {
         return ShowsText(s, 2, 38, "The", 15) && ShowsImage(s, 1, 91, game.sprites->wallImage[2]);
       }},
      {"of", [](const Framebuffer& s) { return ShowsText(s, 14, 39, "of", 15); }},
      {"the picture", [](const Framebuffer& s) { return s.At(162, 240) == 12 && s.At(300, 240) == 0; }},
      {"thank you",
       [](const Framebuffer& s) { return ShowsText(s, 14, 26, "Thank You For Playing ZOKII", 15); }},
      {"see you",
       [](const Framebuffer& s) { return ShowsText(s, 14, 26, "See You Later (ZOK3...)!!! ", 15); }},
  };
  std::size_t next = 0;
  backend.SetOutputHandler([&](const ScriptEvent&) {
    if (next < steps.size() && steps[next].shown(platform.Screen())) steps[next++].seen = true;
  });
  Timeline timeline;
  const long long now = platform.NowUs() / 1000;
  timeline.ProbeEvery(now, now + 40000, 10);
  timeline.LoadInto(backend);
  platform.SetTextColour(8);  // whatever the game left

  Outcome outcome = RunScreen(ShowEnding);

  EXPECT_EQ(outcome.endStatus, 0);
  for (const Step& step : steps) EXPECT_TRUE(step.seen) << step.what;
  EXPECT_EQ(game.run.screen, ScreenId::Ending);
  EXPECT_NE(trace.str().find(" end 0"), std::string::npos);
}

TEST_F(EndingSequenceTest, AMissingPictureStopsTheProgramAndAMissingBackdropGoesToTheMenu) {
  std::filesystem::remove(dir / "datae05.dat");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunScreen(ShowEnding).endStatus, 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("datae05.dat"), std::string::npos);

  std::filesystem::remove(dir / "data005.dat");
  StopAt(platform.NowUs() / 1000 + 60000);
  EXPECT_EQ(RunScreen(ShowEnding).transfer, NextState::MainMenu);
}

TEST_F(EndingTest, CreditsDropEveryKeyButEsc) {
  Timeline timeline;
  timeline.Key(500, 'r');
  timeline.Key(600, kKeyEnter);
  timeline.Arrow(700, kScanLeft);
  timeline.Key(800, kKeyWithoutCharacter);
  timeline.Key(1000, kKeyEsc);
  timeline.Key(1000, 'z');
  timeline.LoadInto(backend);

  ShowCredits();

  EXPECT_GE(platform.NowUs(), 1'000'000);
  EXPECT_LT(platform.NowUs(), 1'010'000);
  EXPECT_EQ(platform.PopKey(), 'z');  // keys after Esc wait for whoever reads next
  const int creditColumn = CentredColumn(20);
  EXPECT_TRUE(ShowsText(platform.Screen(), 21, creditColumn, "The ZOKII Developers", 8));
}

}  // namespace
