/*
 * Checks the table of ten scores on its way from hs.dat into memory and back, along with the name
 * entry and the table's screen. Text put in the file is loaded or parsed into the global game
 * state, changed by InsertHighScore, and formatted or saved again for comparison. That state
 * outlives a single case, so loops reload it where an earlier insertion would matter. Keys for the
 * two screens are scheduled before the call that reads them, and failures that end the program are
 * caught as an exit status with their message.
 */
#include "scores/high_scores.h"

#include <gtest/gtest.h>

#include <vector>

#include "scores_test_support.h"

namespace {

// Ten records with the scores 100, 90, ..., 10 and names "P1" to "P10".
std::string TenRecords() {
  std::string text;
  // The third field is the rank, so record 5 reads "P5",60,5.
  for (int i = 1; i <= 10; ++i) {
    text +=
        "\"P" + std::to_string(i) + "\"," + std::to_string(110 - 10 * i) + "," + std::to_string(i) + "\r\n";
  }
  return text;
}

std::vector<std::string> TableNames() {
  std::vector<std::string> names;
  // Entries are numbered from 1; index 0 is not part of the table.
  for (int i = 1; i <= 10; ++i) names.push_back(game.files.highScores[i].name);
  return names;
}

class HighScoresTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    FillSpritesWithPatterns();
    // The file is written but not loaded, so a test can replace it first.
    PutFile("hs.dat", TenRecords());
  }

  // Types the text one key every 10 ms from atMs, then Enter; returns the
  // time after it.
  long long TypeLineAt(long long atMs, std::string_view text) {
    // The time advances before each key: "Bo" from 0 types at 10 and 20 ms, Enter at 30, and the
    // result is 40, ready as the start of the next line.
    for (char c : text) TypeKeyAt(atMs += 10, static_cast<unsigned char>(c));
    TypeKeyAt(atMs += 10, kKeyEnter);
    return atMs + 10;
  }

  // Runs work that may end the program and keeps its error output in stderrText. The capture must
  // be closed before the next one starts, since googletest allows one at a time.
  int StopStatus(void (*work)()) {
    testing::internal::CaptureStderr();
    const int status = EndStatusOf(work);
    stderrText = testing::internal::GetCapturedStderr();
    return status;
  }

  std::string stderrText;
};

}  // namespace

TEST_F(HighScoresTest, InsertionKeepsOrderAndOlderEqualScoresHigher) {
  struct Case {
    const char* what;
    int score;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"equal to entry 10", 10, {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"}},
      {"one above entry 10", 11, {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "New"}},
      {"equal to entry 3", 80, {"P1", "P2", "P3", "New", "P4", "P5", "P6", "P7", "P8", "P9"}},
      {"a new best", 101, {"New", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}},
  };
  for (const Case& c : cases) {
    // Loading again undoes the insertion of the previous case.
    LoadHighScores();
    // With 80 the new entry goes below P3, which has the same score, and P10 drops out. With 10 it
    // would come after P10, so the table stays as it was.
    InsertHighScore("New", c.score, 7);
    EXPECT_EQ(TableNames(), c.names) << c.what;
    for (int i = 1; i < 10; ++i)
      EXPECT_GE(game.files.highScores[i].score, game.files.highScores[i + 1].score);
  }
}

TEST_F(HighScoresTest, FileRoundTripKeepsNamesWithCommas) {
  LoadHighScores();
  // The names hold what an unquoted field could lose: commas and blanks at either end.
  game.files.highScores[1] = {"Smith, Anna", 120, 3};
  game.files.highScores[2] = {"a, b, c", 110, -2};
  game.files.highScores[3] = {"  blanks  ", 100, 0};
  SaveHighScores();
  const std::string text = FileText("hs.dat");
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "\"Smith, Anna\",120,3\r\n");
  HighScore before[11];
  for (int i = 1; i <= 10; ++i) before[i] = game.files.highScores[i];
  // Clearing the game state makes sure that the values compared below come from the file and not
  // from memory.
  ResetGame(platform);
  LoadHighScores();
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(game.files.highScores[i].name, before[i].name) << i;
    EXPECT_EQ(game.files.highScores[i].score, before[i].score) << i;
    EXPECT_EQ(game.files.highScores[i].ghosts, before[i].ghosts) << i;
  }
  EXPECT_EQ(FormatHighScores(), text);
}

TEST_F(HighScoresTest, QuoteInAHandEditedNameIsNotWrittenBack) {
  // An unquoted name may hold a double quote; the file's own quotes could not
  // enclose it, so it is written without it and the file stays readable.
  std::string text = "An\"na,120,3\r\n";
  // Ten records are needed for the text to be accepted, so fillers complete it.
  for (int i = 2; i <= 10; ++i) text += "x,1,1\r\n";
  ASSERT_EQ(ParseHighScores(text), "");
  EXPECT_EQ(game.files.highScores[1].name, "An\"na");
  const std::string written = FormatHighScores();
  EXPECT_EQ(written.substr(0, 14), "\"Anna\",120,3\r\n");
  // Parsing the written text again, and finding "x" in entry 2, shows that the dropped quote did
  // not upset the records after it.
  ASSERT_EQ(ParseHighScores(written), "");
  EXPECT_EQ(game.files.highScores[2].name, "x");
}

TEST_F(HighScoresTest, NumbersAreRoundedAndHeldTo16Bits) {
  // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -0.5 becomes 0. Values
  // beyond the range stop at 32767 or -32768.
  std::string text = "\"Big\",99999,40000\r\n\"Low\",-99999,2.5\r\n\"Half\",3.5,-0.5\r\n";
  for (int i = 4; i <= 10; ++i) text += "x,1,1\r\n";
  ASSERT_EQ(ParseHighScores(text), "");
  EXPECT_EQ(game.files.highScores[1].score, 32767);
  EXPECT_EQ(game.files.highScores[1].ghosts, 32767);
  EXPECT_EQ(game.files.highScores[2].score, -32768);
  EXPECT_EQ(game.files.highScores[2].ghosts, 2);
  EXPECT_EQ(game.files.highScores[3].score, 4);
  EXPECT_EQ(game.files.highScores[3].ghosts, 0);
}

TEST_F(HighScoresTest, ResultsBeyond16BitsAreHeldNotWrapped) {
  LoadHighScores();
  // Wrapped to 16 bits, 70000 would be 4464 and still come first, so the value has to be checked
  // as well as the place.
  InsertHighScore("Max", 70000, 99999);
  InsertHighScore("Neg", 50, -70000);
  EXPECT_EQ(game.files.highScores[1].name, "Max");
  EXPECT_EQ(game.files.highScores[1].score, 32767);
  EXPECT_EQ(game.files.highScores[1].ghosts, 32767);
  // Max moves P6, the older 50, to entry 7, and the equal score goes below it to entry 8.
  EXPECT_EQ(game.files.highScores[8].name, "Neg");
  EXPECT_EQ(game.files.highScores[8].ghosts, -32768);
  SaveHighScores();
  EXPECT_EQ(FileText("hs.dat").substr(0, 19), "\"Max\",32767,32767\r\n");
}

TEST_F(HighScoresTest, UnusableFileStopsWithFileError) {
  std::string nine = TenRecords();
  // Cutting at the start of the last record leaves nine whole lines, so only the count is wrong.
  nine.resize(nine.rfind("\"P10\""));
  std::string word = TenRecords();
  // The first "60" in the text is the score of P5.
  word.replace(word.find("60"), 2, "sixty");
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
  };
  const Case cases[] = {{"missing", nullptr},
                        {"empty", ""},
                        {"nine records", nine.c_str()},
                        {"a word for a score", word.c_str()},
                        {"a name only", "\"P1\""}};
  for (const Case& c : cases) {
    // Removing the file first gives the "missing" case its condition and keeps one case's text
    // from serving the next.
    std::filesystem::remove(dir / "hs.dat");
    if (c.text != nullptr) PutFile("hs.dat", c.text);
    EXPECT_EQ(StopStatus(LoadHighScores), 1) << c.what;
    EXPECT_NE(stderrText.find("hs.dat"), std::string::npos) << c.what << ": " << stderrText;
  }
}

TEST_F(HighScoresTest, DeliveredFileLoadsInOrderAndReadsBackUnchanged) {
  PutDataFile("hs.dat");
  const std::string delivered = FileText("hs.dat");
  LoadHighScores();
  // Equal text means the delivered file already has the exact form the game writes, quotes and
  // line ends included.
  EXPECT_EQ(FormatHighScores(), delivered);
  for (int i = 1; i < 10; ++i) EXPECT_GE(game.files.highScores[i].score, game.files.highScores[i + 1].score);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_FALSE(game.files.highScores[i].name.empty());
    // 19 characters is also the longest name the name entry accepts.
    EXPECT_LE(game.files.highScores[i].name.size(), 19u);
  }
}

TEST_F(HighScoresTest, FailedSaveKeepsOldFileAndStops) {
  LoadHighScores();
  const std::string old = FileText("hs.dat");
  // Without a new entry the saved text would equal the old one, and the last check could not tell
  // a failed save from a finished one.
  InsertHighScore("New", 101, 1);
  // The hook answers false at TemporaryCreated, which makes the save fail at that step, before
  // hs.dat is replaced.
  backend.SetWriteStepHook([](WriteStep step) { return step != WriteStep::TemporaryCreated; });
  EXPECT_EQ(StopStatus(SaveHighScores), 1);
  EXPECT_NE(stderrText.find("hs.dat"), std::string::npos) << stderrText;
  EXPECT_EQ(FileText("hs.dat"), old);
}

TEST_F(HighScoresTest, NameEntryRefusesEmptyLongAndQuotedNames) {
  struct Case {
    const char* what;
    std::string refused;
  };
  const Case cases[] = {
      {"empty", ""},
      {"20 characters", "ABCDEFGHIJKLMNOPQRST"},
      {"a double quote", "Ann \"the\" Best Ever"},
  };
  for (const Case& c : cases) {
    // The clock keeps running between cases, so the keys are timed from now and not from 0.
    long long at = TypeLineAt(platform.NowUs() / 1000, c.refused);
    TypeLineAt(at, "Bo");  // (a name never accepted would end the run at the backend's time limit)
    std::string name;
    EXPECT_EQ(EndStatusOf([&] { name = AskPlayerName(); }), -1) << c.what;
    EXPECT_EQ(name, "Bo") << c.what;
    EXPECT_EQ(game.run.screen, ScreenId::NameEntry);
    // The screen was cleared: nothing of the refused line is left after "Bo".
    EXPECT_TRUE(ShowsText(platform.Screen(), 14, 28, "Please enter your name !")) << c.what;
    EXPECT_TRUE(ShowsText(platform.Screen(), 16, 35, "? Bo")) << c.what;
    // "? Bo" fills columns 35 to 38; a refused name of 20 characters would have reached column 56.
    EXPECT_TRUE(TextCellsBlank(platform.Screen(), 16, 39, 80)) << c.what;
  }
}

TEST_F(HighScoresTest, NameOf19CharactersIsAccepted) {
  const std::string nineteen = "Anna, the 19 chars.";
  ASSERT_EQ(nineteen.size(), 19u);
  TypeLineAt(0, nineteen);
  // A refused name would leave the entry waiting until this stop, and the status would no longer
  // be -1.
  StopAt(5000);
  std::string name;
  EXPECT_EQ(EndStatusOf([&] { name = AskPlayerName(); }), -1);
  EXPECT_EQ(name, nineteen);
}

TEST_F(HighScoresTest, TableShowsPicturesAndEntries) {
  // Twelve records, of which the first ten count: Anna, Bob and P1 to P8. They keep the file's
  // order, so Bob's -5 stands above 100. ShowHighScores reads the file itself; nothing is loaded
  // here.
  PutFile("hs.dat", "\"Anna\",120,3\r\n\"Bob\",-5,0\r\n" + TenRecords());
  for (double blood : {0.0, 1.0}) {
    game.settings.bloodOn = blood;
    TypeKeyAt(platform.NowUs() / 1000 + 2000, 'x');
    ShowHighScores();
    const Framebuffer& screen = platform.Screen();
    EXPECT_EQ(game.run.screen, ScreenId::HighScores);
    EXPECT_TRUE(ShowsText(screen, 2, 36, "HIGHSCORE"));
    EXPECT_TRUE(ShowsText(screen, 6, 10, "Anna"));
    // A positive number has a blank where a negative one has its sign, so both start in column 55.
    EXPECT_TRUE(ShowsText(screen, 6, 55, " 120 "));
    EXPECT_TRUE(ShowsText(screen, 6, 73, " 3 "));
    EXPECT_TRUE(ShowsText(screen, 8, 55, "-5 "));
    // Entries are two text rows apart: the tenth is in row 6 + 2 * 9 = 24.
    EXPECT_TRUE(ShowsText(screen, 24, 10, "P8"));
    const std::string ghostsImage = blood == 1 ? "bloodStainImage" : "edibleGhostImage";
    for (int i = 1; i <= 10; ++i) {
      // The pictures follow at 32 pixels per entry, from y 72 to y 360.
      EXPECT_EQ(SpriteAt(screen, 391, 72 + 32 * (i - 1)), "dotImage") << i;
      EXPECT_EQ(SpriteAt(screen, 541, 72 + 32 * (i - 1)), ghostsImage) << i;
    }
  }
}

TEST_F(HighScoresTest, TableDropsEarlyKeyAndIgnoresArrows) {
  platform.TypeKey('a');  // typed before the table appears
  PressArrowAt(1000, kScanUp);
  TypeKeyAt(3000, 'b');
  StopAt(10000);
  // Status -1 means the table returned by itself before the stop at 10 s. With the time check
  // below, this leaves 'b' at 3 s as the key that ended it, not 'a' or the arrow.
  EXPECT_EQ(EndStatusOf(ShowHighScores), -1);
  EXPECT_GE(platform.NowUs(), 3000 * 1000);
  EXPECT_FALSE(platform.KeyQueued());
}
