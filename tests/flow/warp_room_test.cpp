// The warp room: its doors and labels, one cell per arrow press, and the
// level each door leads to.
#include "flow/warp_room.h"

#include <string>
#include <vector>

#include "flow_test_data.h"
#include "maze/draw_maze.h"
#include "test_support.h"

namespace {

using flow_test::Outcome;
using flow_test::RunScreen;
using flow_test::Timeline;

// Walls everywhere but row 8 from column 1 to 15 (a dot at column 2) and the
// three corridors up to the doors at (7, 5), (11, 5) and (15, 5).
std::string WarpRoomFile() {
  std::vector<std::string> rows(kFieldRows, std::string(kFieldColumns, '5'));
  for (int column = 1; column <= 15; ++column) rows[8 - 1][column - 1] = 'D';
  rows[8 - 1][2 - 1] = 'A';
  for (int column : {7, 11, 15}) {
    for (int row = 5; row <= 7; ++row) rows[row - 1][column - 1] = 'D';
  }
  return flow_test::MazeFile(rows);
}

class WarpRoomTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PutRoom();
  }
  void PutRoom() {
    PutFile("data006.dat", WarpRoomFile());
    PutFile("data004.dat", flow_test::MazeFile({"111111111111111111111"}));
    game.progress.levelDigitHundreds = '0';
    game.progress.levelDigitTens = '0';
    game.progress.levelDigitOnes = '3';
    game.progress.levelIndex = 3;
    game.progress.teleportCount = 16;
    game.settings.numGhosts = 4;
  }
  // Arrow presses far enough apart for one step each, from the time the room
  // is surely drawn.
  void PressInTurn(Timeline& timeline, const std::vector<int>& scanCodes) {
    long long ms = Machine().NowUs() / 1000 + kFirstPressMs;
    for (int scanCode : scanCodes) {
      timeline.Arrow(ms, scanCode);
      ms += kPressEveryMs;
    }
  }
  static constexpr long long kFirstPressMs = 4000;
  static constexpr long long kPressEveryMs = 400;
};

std::vector<int> Presses(int rights, int ups) {
  std::vector<int> presses(rights, kScanRight);
  presses.insert(presses.end(), ups, kScanUp);
  return presses;
}

TEST_F(WarpRoomTest, EachDoorLeadsToItsLevel) {
  struct Case {
    int rights;
    std::string levelNumber;
    int levelIndex;
  };
  const Case cases[] = {{6, "005", 5}, {10, "007", 7}, {14, "010", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelNumber);
    HeadlessBackend caseBackend;  // a machine of its own, so no event of one case waits in the next
    Platform casePlatform(caseBackend);
    ResetGame(casePlatform);
    InstallEvents(BlinkDots);
    PutRoom();
    Timeline timeline;
    PressInTurn(timeline, Presses(c.rights, 3));
    timeline.Stop(60000);  // a guard: the room must be left long before
    timeline.LoadInto(caseBackend);

    Outcome outcome = RunScreen(RunWarpRoom);

    EXPECT_FALSE(outcome.endStatus.has_value());
    EXPECT_FALSE(outcome.transfer.has_value());
    EXPECT_EQ(std::string() + game.progress.levelDigitHundreds + game.progress.levelDigitTens +
                  game.progress.levelDigitOnes,
              c.levelNumber);
    EXPECT_EQ(game.progress.levelIndex, c.levelIndex);
    EXPECT_EQ(game.player.playerCol, c.rights + 1);
    EXPECT_EQ(game.player.playerRow, 5);
  }
  ResetGame(platform);
}

TEST_F(WarpRoomTest, ShowsTheLabelsAndMovesOneCellPerPressPastWallsAndKeys) {
  struct Seen {
    bool labels = false, start = false;
  } seen;
  backend.SetOutputHandler([&](const ScriptEvent&) {
    const Framebuffer& screen = platform.Screen();
    seen.labels = ShowsText(screen, 5, 25, "5", 15) && ShowsText(screen, 5, 40, "7", 15) &&
                  ShowsText(screen, 5, 55, "10", 15) && game.run.screen == ScreenId::WarpRoom;
    seen.start = game.player.playerCol == 1 && game.player.playerRow == 8 &&
                 game.player.requestedDirection == kNoDirection && game.level.occupancy[8][1] == 1;
  });
  Timeline timeline;
  timeline.Arrow(100, kScanDown);  // before the room: forgotten when it opens
  timeline.ProbeEvery(3500, 3500, 1);
  PressInTurn(timeline, {kScanUp, kScanRight});  // a wall above, then a free cell
  timeline.Key(4000, kKeyEsc);                   // read and dropped
  timeline.Stop(8000);
  timeline.LoadInto(backend);

  Outcome outcome = RunScreen(RunWarpRoom);

  EXPECT_EQ(outcome.endStatus, 0);  // only the stop left the room
  EXPECT_TRUE(seen.labels);
  EXPECT_TRUE(seen.start);
  EXPECT_EQ(game.player.playerCol, 2);
  EXPECT_EQ(game.player.playerRow, 8);
  EXPECT_EQ(game.player.currentDirection, kNoDirection);
  EXPECT_EQ(game.progress.dotsEaten, 1);  // the room's dot, eaten as in a level
  EXPECT_EQ(game.progress.levelIndex, 3);
}

}  // namespace
