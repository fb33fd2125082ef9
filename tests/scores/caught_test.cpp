/*
 * Drives HandlePlayerCaught on a simulated machine, from the ghosts' approach to the resumed level
 * or the end of the game, and checks the game state, the screen and the trace. A test sets lives,
 * settings and grid, schedules keys, arrows or a stop on the machine's clock, and then makes the
 * call, which runs through that time. RunUntilTransfer serves where the scene hands over to a next
 * state; EndStatusOf with StopAt ends it halfway so that the picture can be examined. The clock
 * runs on within a test, so looping tests count from the start of each case.
 */
#include "scores/caught.h"

#include <gtest/gtest.h>

#include "scores/high_scores.h"
#include "scores_test_support.h"

namespace {

constexpr long long kMs = 1000;  // machine microseconds per millisecond

class CaughtTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Cell() reports the picture in a cell by name, so the pictures need patterns that can be told
    // apart.
    FillSpritesWithPatterns();
    // A field of blocks with a corridor of dots in row 2, two of them eaten,
    // a stain, and the home cell.
    for (int row = 1; row <= kFieldRows; ++row) {
      for (int column = 1; column <= kFieldColumns; ++column) game.level.grid[row][column] = 'G';
    }
    for (int column = 2; column <= 10; ++column) game.level.grid[2][column] = 'A';
    game.level.grid[2][4] = 'D';
    game.level.grid[2][5] = 'D';
    game.level.grid[3][8] = 'F';
    game.level.grid[2][11] = 'H';
    game.level.homeCol = 11;
    game.level.homeRow = 2;
    // Columns 2 to 10 make nine dots, less the two set to 'D': 7.
    game.level.dotsLeft = 7;
    game.settings.numGhosts = 3;
    for (int g = 1; g <= 4; ++g) {
      // Four ghosts get a place, in columns 6 to 9, although numGhosts is 3. Nonzero places let a
      // test see that they were reset.
      game.ghosts.ghostCol[g] = 5 + g;
      game.ghosts.ghostRow[g] = 2;
    }
    game.level.occupancy[2][6] = 2;
    game.player.playerCol = 3;
    game.player.playerRow = 2;
    game.progress.livesLeft = 3;
    game.progress.dotsEaten = 42;
    game.progress.ghostsEaten = 6;
    std::string records;
    for (int i = 1; i <= 10; ++i) {
      // Scores run 100, 90, ..., 10, so the 42 dots set above would enter the table; tests of the
      // end of the game must allow for a name entry or stop before it.
      records += "\"P" + std::to_string(i) + "\"," + std::to_string(110 - 10 * i) + ",1\r\n";
    }
    PutFile("hs.dat", records);
    LoadHighScores();
  }

  long long NowMs() const { return platform.NowUs() / kMs; }
  std::string Cell(double column, double row) const { return SpriteAtCell(platform.Screen(), column, row); }
  // Counts the tones of 37 Hz in the trace. The blanks around the number keep a tone such as 370
  // from matching.
  int Clicks() const {
    const std::string text = trace.str();
    int count = 0;
    for (std::size_t at = text.find(" tone 37 "); at != std::string::npos;
         at = text.find(" tone 37 ", at + 1))
      ++count;
    return count;
  }
};

}  // namespace

TEST_F(CaughtTest, CatchWithLivesLeftResumesTheLevel) {
  // The clicks are counted as tones in the trace, so the sound has to be on here.
  game.settings.soundOn = 1;
  EXPECT_EQ(RunUntilTransfer(HandlePlayerCaught), NextState::ResumeLevel);
  EXPECT_EQ(game.progress.livesLeft, 2);
  EXPECT_EQ(game.player.playerCol, 11);
  EXPECT_EQ(game.player.playerRow, 2);
  EXPECT_EQ(game.run.screen, ScreenId::Game);
  // The approach (1.2 s) and the splash (3 s) end at about 4.2 s, so passing 5 s takes the lives
  // display as well.
  EXPECT_GT(NowMs(), 5000);  // the whole scene, the splash and the lives display were shown
  EXPECT_EQ(Clicks(), 2);
  // Ghosts 1 to numGhosts are unplaced, occupancy holds only the player.
  for (int g = 1; g <= 3; ++g) EXPECT_EQ(game.ghosts.ghostCol[g], 0) << g;
  EXPECT_EQ(game.ghosts.ghostRow[1], 0);
  EXPECT_EQ(game.level.occupancy[2][6], 0);
  EXPECT_EQ(game.level.occupancy[2][11], 1);
  // The grid was not reloaded: the eaten dots are still eaten.
  EXPECT_EQ(game.level.grid[2][4], 'D');
  EXPECT_EQ(game.level.dotsLeft, 7);
  // The player was caught in this cell; the picture drawn again comes from the grid, which still
  // has a dot here.
  EXPECT_EQ(Cell(3, 2), "dotImage");
  EXPECT_EQ(Cell(4, 2), "blankImage");
  EXPECT_EQ(Cell(8, 3), "bloodStainImage");
  EXPECT_EQ(Cell(11, 2), "playerRightImage");
  EXPECT_EQ(Cell(1, 1), "blockImage");
}

TEST_F(CaughtTest, KeyOrArrowDuringTheApproachSkipsTheRest) {
  struct Case {
    const char* what;
    bool arrow;
    long long atMs;  // after the call starts
  };
  // Both times lie within the approach of about 1.2 s; 900 ms shows that input is still noticed
  // near its end.
  const Case cases[] = {
      {"a key", false, 300}, {"an arrow", true, 300}, {"a key late in the approach", false, 900}};
  for (const Case& c : cases) {
    game.progress.livesLeft = 3;
    const long long start = NowMs();
    if (c.arrow) {
      PressArrowAt(start + c.atMs, kScanLeft);
    } else {
      TypeKeyAt(start + c.atMs, 'x');
    }
    EXPECT_EQ(RunUntilTransfer(HandlePlayerCaught), NextState::ResumeLevel) << c.what;
    EXPECT_EQ(game.progress.livesLeft, 2) << c.what;
    // A key at 900 ms must lead to the level before 1400 ms, which leaves no room for the 3 s
    // splash.
    EXPECT_LT(NowMs() - start, c.atMs + 500) << c.what << ": no splash, no lives display";
    // The key that skips is used up, so it cannot act as a command in the resumed level.
    EXPECT_FALSE(platform.KeyQueued()) << c.what;
  }
}

// Input left over from play is present before the call, unlike the timed input in the test above,
// and must not count as a wish to skip. The full running time shows that neither the key nor the
// arrow did.
TEST_F(CaughtTest, KeyWaitingAtTheCatchIsDroppedAndSkipsNothing) {
  platform.TypeKey('x');
  game.player.requestedDirection = kLeft;  // the arrow that was steering the player
  EXPECT_EQ(RunUntilTransfer(HandlePlayerCaught), NextState::ResumeLevel);
  EXPECT_GT(NowMs(), 5000);
}

TEST_F(CaughtTest, ApproachEndsWithTheGhostsTouchingThePlayer) {
  StopAt(1500);  // during the splash's 3 s wait
  // Status 0 means that StopAt ended the run inside the call; work that returns by itself gives
  // -1.
  EXPECT_EQ(EndStatusOf(HandlePlayerCaught), 0);
  EXPECT_EQ(game.run.screen, ScreenId::Caught);
  // The ghosts end on the four neighbours of cell (11, 7), all four of them although numGhosts is
  // 3.
  EXPECT_EQ(Cell(10, 7), "ghostImage");
  EXPECT_EQ(Cell(11, 8), "ghostImage");
  EXPECT_EQ(Cell(12, 7), "ghostImage");
  EXPECT_EQ(Cell(11, 6), "ghostImage");
  EXPECT_EQ(Cell(11, 7), "blankImage");  // without blood the player vanishes
  EXPECT_EQ(Cell(5, 7), "blankImage");   // the earlier frames were erased
  EXPECT_EQ(Cell(9, 7), "blankImage");
  EXPECT_EQ(Cell(11, 12), "blankImage");
  EXPECT_EQ(Cell(17, 7), "blankImage");
}

TEST_F(CaughtTest, LivesDisplayShowsOneToFiveFigures) {
  struct Case {
    double livesLeft;
    double blood;
    int figures;
  };
  // The number of figures is held between 1 and 5: 7 and 100002 show five, 0 and -2 show one, and
  // 2.5 shows two.
  const Case cases[] = {{3, 0, 3}, {1, 1, 1}, {7, 0, 5}, {100002, 1, 5}, {0, 0, 1}, {-2, 1, 1}, {2.5, 0, 2}};
  for (const Case& c : cases) {
    game.progress.livesLeft = c.livesLeft;
    game.settings.bloodOn = c.blood;
    const long long start = NowMs();
    // The approach takes about 1.2 s and the splash 3 s; the lives stay 2 s.
    StopAt(start + 5500);
    EXPECT_EQ(EndStatusOf(HandlePlayerCaught), 0);
    const std::string struck = c.blood == 1 ? "bloodSplatImage" : "blankImage";
    // Figures stand in row 7 from column 9 on, and the last one is the life being lost. With three
    // figures, columns 9 and 10 show the player, column 11 the struck one, and column 12 is blank.
    for (int i = 1; i < c.figures; ++i) EXPECT_EQ(Cell(8 + i, 7), "playerRightImage") << c.livesLeft;
    EXPECT_EQ(Cell(8 + c.figures, 7), struck) << c.livesLeft;
    EXPECT_EQ(Cell(9 + c.figures, 7), "blankImage") << c.livesLeft;
    // A ghost stood in this cell at the end of the approach.
    EXPECT_EQ(Cell(11, 6), "blankImage") << c.livesLeft << ": the screen was cleared";
    EXPECT_EQ(game.progress.livesLeft, c.livesLeft) << "no life taken yet";
  }
}

// The game ends when taking a life leaves exactly 0, as when 1 becomes 0. From 0 the count goes to
// -1 and play resumes.
TEST_F(CaughtTest, LivesAtZeroOrBelowNeverEndTheGame) {
  game.progress.livesLeft = 0;
  TypeKeyAt(100, 'x');
  EXPECT_EQ(RunUntilTransfer(HandlePlayerCaught), NextState::ResumeLevel);
  EXPECT_EQ(game.progress.livesLeft, -1);
}

TEST_F(CaughtTest, WithoutHomeCellTheLastFloorDotOrStainCellIsUsed) {
  // Column 0 stands for a level without a home cell; the 'H' in the grid is replaced too, so that
  // the search has to find a place.
  game.level.homeCol = 0;
  game.level.grid[2][11] = 'D';
  game.level.grid[9][11] = 'F';   // column 11 is the last column with such a cell; row 9 its last one
  // Row 12 is below row 9, so this cell would win the search if it counted.
  game.level.grid[12][11] = 'E';  // tunnel ends do not count
  TypeKeyAt(100, 'x');
  EXPECT_EQ(RunUntilTransfer(HandlePlayerCaught), NextState::ResumeLevel);
  EXPECT_EQ(game.player.playerCol, 11);
  EXPECT_EQ(game.player.playerRow, 9);
  EXPECT_EQ(Cell(11, 9), "playerRightImage");
}

TEST_F(CaughtTest, GameOverShowsThePattern) {
  struct Case {
    double blood;
    const char* even;
    const char* odd;
  };
  const Case cases[] = {{0, "playerRightImage", "dotImage"}, {1, "bloodSplatImage", "bloodStainImage"}};
  for (const Case& c : cases) {
    game.settings.bloodOn = c.blood;
    game.progress.livesLeft = 1;
    const long long start = NowMs();
    TypeKeyAt(start + 100, 'x');
    // The key at 100 ms skips the scene, not this wait. Without the stop, the 42 dots would lead
    // on to the name entry.
    StopAt(start + 2000);  // inside the 4 s wait
    EXPECT_EQ(EndStatusOf(HandlePlayerCaught), 0);
    EXPECT_EQ(game.run.screen, ScreenId::GameOver);
    EXPECT_EQ(game.progress.livesLeft, 0);
    // The pictures alternate like a chessboard by column plus row: 1+1 and 21+15 are even, 2+1 and
    // 20+15 are odd.
    EXPECT_EQ(Cell(1, 1), c.even);
    EXPECT_EQ(Cell(2, 1), c.odd);
    EXPECT_EQ(Cell(21, 15), c.even);
    EXPECT_EQ(Cell(20, 15), c.odd);
    EXPECT_TRUE(ShowsText(platform.Screen(), 15, 32, " =>  GAME OVER ! ")) << c.blood;
  }
}

TEST_F(CaughtTest, GameOverWithQualifyingScoreEntersNameAndSaves) {
  game.progress.livesLeft = 1;
  // 95 falls between 100 and 90, so the new entry becomes the second and P10 drops out.
  game.progress.dotsEaten = 95;
  PressArrowAt(100, kScanUp);  // skips the scene
  long long at = 1000;         // the name is typed during the 4 s wait
  // The eight characters arrive from 1020 to 1160 ms and Enter at 1180 ms. They have to stay
  // queued until the name entry reads them.
  for (char c : std::string("Zed, Jr.")) TypeKeyAt(at += 20, static_cast<unsigned char>(c));
  TypeKeyAt(at += 20, kKeyEnter);
  TypeKeyAt(9000, ' ');  // ends the table screen
  EXPECT_EQ(RunUntilTransfer(HandlePlayerCaught), NextState::MainMenu);
  // Ending before 9 s would mean that the table did not wait for its key.
  EXPECT_GE(NowMs(), 9000);
  const std::string file = FileText("hs.dat");
  EXPECT_EQ(file.substr(0, file.find("\"P3\"")), "\"P1\",100,1\r\n\"Zed, Jr.\",95,6\r\n\"P2\",90,1\r\n");
  EXPECT_EQ(file.find("\"P10\""), std::string::npos);
  // Every seventh pixel each way is enough to find remains of the table's text or pictures.
  for (int y = 0; y < kScreenHeight; y += 7) {
    for (int x = 0; x < kScreenWidth; x += 7) ASSERT_EQ(PixelAt(x, y), 0) << "cleared after the table";
  }
}

TEST_F(CaughtTest, GameOverWithEqualScoreOnlyRewritesTheFile) {
  // Unquoted names and blanks around the commas differ from the form the game writes, so a rewrite
  // shows in the text even though no entry changes.
  PutFile("hs.dat",
          "P1 , 100 , 1\r\n\"P2\",90,1\r\n\"P3\",80,1\r\n\"P4\",70,1\r\n\"P5\",60,1\r\n"
          "\"P6\",50,1\r\n\"P7\",40,1\r\n\"P8\",30,1\r\n\"P9\",20,1\r\n\"P10\",10,1\r\n");
  LoadHighScores();
  game.progress.livesLeft = 1;
  // Equal to the tenth score, and an equal score does not enter a full table.
  game.progress.dotsEaten = 10;
  TypeKeyAt(100, 'x');
  EXPECT_EQ(RunUntilTransfer(HandlePlayerCaught), NextState::MainMenu);
  EXPECT_EQ(FileText("hs.dat").substr(0, 13), "\"P1\",100,1\r\n\"");
  EXPECT_NE(trace.str().find("write hs.dat"), std::string::npos);
  EXPECT_EQ(game.run.screen, ScreenId::GameOver);  // no name entry, no table
  EXPECT_LT(NowMs(), 5000);
}

TEST_F(CaughtTest, ScoreBeyond16BitsAgainstAFullTableAsksNoName) {
  for (int i = 1; i <= 10; ++i) game.files.highScores[i] = {"Max", 32767, 1};
  game.progress.livesLeft = 1;
  // Comparing the unheld 40000 with 32767 would wrongly ask for a name.
  game.progress.dotsEaten = 40000;  // held at 32,767: not above entry 10
  TypeKeyAt(100, 'x');
  EXPECT_EQ(RunUntilTransfer(HandlePlayerCaught), NextState::MainMenu);
  EXPECT_EQ(game.run.screen, ScreenId::GameOver);
}
