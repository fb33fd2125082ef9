// Start-up, the picture files and the program from start to end.
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/sprites.h"
#include "flow/picture_file.h"
#include "flow/program.h"
#include "flow/startup.h"
#include "flow_test_data.h"
#include "maze/draw_maze.h"
#include "platform/item_reader.h"
#include "process_support.h"
#include "test_support.h"

namespace {

using flow_test::Outcome;
using flow_test::RunScreen;
using flow_test::Timeline;

// The title picture's colour at (x, y): every pixel distinct enough to catch
// rows and columns swapped, with a few values that need rounding or bounds.
std::string TitleColour(int x, int y) {
  if (x == 1 && y == 2) return "2.5";  // rounds to 2
  if (x == 1 && y == 3) return "3.5";  // rounds to 4
  if (x == 2 && y == 1) return "17";   // bounded to 15
  if (x == 3 && y == 1) return "-3";   // bounded to 0
  return std::to_string((x + 2 * y) % 16);
}

class StartupTest : public GameTest {
 protected:
  void PutStartupFiles() {
    PutFile("datae04.dat", flow_test::PictureFile(TitleColour));
    PutFile("data003.dat", flow_test::MazeFile({"111111111111111111111", "1AAAAAAAAAAAAAAAAAAA1"}));
    PutFile("data002.dat", flow_test::MazeFile({"222222222222222222222"}));
    PutFile("hs.dat", flow_test::HighScoresFile());
    PutFile("datae01.dat", "1,0,7,12,2\r\n");
    PutFile("datae02.dat", flow_test::TitlesFile(kLevelCount));
  }
  bool StartupFilesRead() const {
    return game.files.highScores[1].name == "Player 1" && game.settings.numGhosts == 8 &&
           game.files.levelTitles[kLevelCount] == "Level 20, the maze";
  }
};

TEST_F(StartupTest, ShowsTheTitlePictureThenReadsFilesThenWaitsForAKeyThatIsNotAnArrow) {
  PutStartupFiles();
  struct Seen {
    bool title = false, pictureFirst = false, filesNotYetRead = true, backdrop = false,
         filesOnBackdrop = false;
  } seen;
  int probes = 0;
  backend.SetOutputHandler([&](const ScriptEvent&) {
    const Framebuffer& screen = platform.Screen();
    if (probes++ == 0) {
      // The first look falls into the wait after "presents".
      seen.title = ShowsText(screen, 20, 37, "presents", 8);
      seen.pictureFirst = screen.At(296, 226) == 3 && screen.At(345, 275) == (50 + 100) % 16 &&
                          screen.At(296, 227) == 2 && screen.At(296, 228) == 4 && screen.At(297, 226) == 15 &&
                          screen.At(298, 226) == 0 && screen.At(300, 230) == (5 + 10) % 16 &&
                          screen.At(295, 226) == 0 && screen.At(346, 226) == 0;
      seen.filesNotYetRead = !StartupFilesRead();
      EXPECT_EQ(platform.TextColour(), 15);
    } else if (platform.NowUs() > 5'000'000 && platform.NowUs() < 7'000'000) {
      // The title backdrop replaced the picture and "presents".
      seen.backdrop = ShowsImage(screen, 1, 1, game.sprites->wallImage[1]) &&
                      !ShowsText(screen, 20, 37, "presents", 8) && screen.At(296, 226) == 0 &&
                      Machine().TimerRunning();
      seen.filesOnBackdrop = StartupFilesRead();
    }
  });
  Timeline timeline;
  timeline.ProbeEvery(500, 7000, 500);
  timeline.Arrow(6500, kScanUp);
  timeline.Arrow(7000, kScanDown);
  timeline.Key(8000, 'x');
  timeline.Stop(20000);
  timeline.LoadInto(backend);

  Outcome outcome = RunScreen(RunStartup);

  EXPECT_EQ(outcome.transfer, NextState::MainMenu);
  EXPECT_TRUE(seen.title);
  EXPECT_TRUE(seen.pictureFirst);
  EXPECT_TRUE(seen.filesNotYetRead);
  EXPECT_TRUE(seen.backdrop);
  EXPECT_TRUE(seen.filesOnBackdrop);
  EXPECT_GE(platform.NowUs(), 8'000'000);  // the arrows did not end the wait
  EXPECT_LT(platform.NowUs(), 8'100'000);  // the key did, at once
  EXPECT_FALSE(platform.KeyQueued());      // and was thrown away
  EXPECT_FALSE(Machine().TimerRunning());
  EXPECT_EQ(game.ghosts.ghostKind, GhostMode::Hunting);
  EXPECT_EQ(std::string() + game.progress.levelDigitHundreds + game.progress.levelDigitTens +
                game.progress.levelDigitOnes,
            "001");
  EXPECT_EQ(game.progress.levelIndex, 1);
  // The settings as bounded: 1,0,7,12,2 reads as blood on, sound off, 5 lives, 8 ghosts, turbo off.
  EXPECT_EQ(game.settings.bloodOn, 1);
  EXPECT_EQ(game.settings.livesSetting, 5);
  EXPECT_EQ(game.settings.fastMode, 0);
  EXPECT_EQ(game.files.levelTitles[1], "Level 1, the maze");  // a quoted title keeps its comma
}

TEST_F(StartupTest, MissingTitleBackdropStillLeavesTheStartupFilesRead) {
  PutStartupFiles();
  std::filesystem::remove(dir / "data003.dat");
  StopAt(60000);

  Outcome outcome = RunScreen(RunStartup);

  EXPECT_EQ(outcome.transfer, NextState::MainMenu);
  EXPECT_TRUE(StartupFilesRead());
}

TEST_F(StartupTest, AStartupFileThatCannotBeUsedStopsWithStatusOneNamingIt) {
  struct Case {
    std::string file;
    std::string contents;  // empty: the file is missing
  };
  const std::vector<Case> cases = {
      {"datae04.dat", ""}, {"datae04.dat", "1,2,3\r\n"},  // too few numbers
      {"hs.dat", ""},      {"datae01.dat", ""},
      {"datae02.dat", ""}, {"datae02.dat", flow_test::TitlesFile(kLevelCount - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " holding \"" + c.contents.substr(0, 10) + "\"");
    ResetGame(platform);
    InstallEvents(BlinkDots);
    PutStartupFiles();
    std::filesystem::remove(dir / c.file);
    if (!c.contents.empty()) PutFile(c.file, c.contents);
    testing::internal::CaptureStderr();

    Outcome outcome = RunScreen(RunStartup);

    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.endStatus, 1);
    EXPECT_NE(errors.find(c.file), std::string::npos) << errors;
  }
}

// A FIFO in place of a start-up file is refused at once (it is never opened
// for reading in earnest, so no writer is waited for), and a file larger than
// the item files' limit is refused unread, with the limit in the message.
TEST_F(StartupTest, AStartupFileThatIsAFifoOrTooLargeStopsAtOnceNamingTheProblem) {
  for (const char* file : {"datae04.dat", "hs.dat", "datae01.dat", "datae02.dat"}) {
    for (const bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(file) + (fifo ? " as a FIFO" : " of 1 MiB and a byte"));
      ResetGame(platform);
      InstallEvents(BlinkDots);
      PutStartupFiles();
      const std::filesystem::path path = dir / file;
      std::filesystem::remove(path);
      if (fifo) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      } else {
        PutFile(file, std::string(kItemFileLimit + 1, ' '));
      }
      testing::internal::CaptureStderr();
      Outcome outcome;
      const bool blocked = BlockedOnFifo(path, [&] { outcome = RunScreen(RunStartup); });
      const std::string errors = testing::internal::GetCapturedStderr();
      EXPECT_FALSE(blocked);
      EXPECT_EQ(outcome.endStatus, 1);
      EXPECT_EQ(errors, "zokii: File error: " + std::string(file) + ": " +
                            (fifo ? "missing or unreadable" : "larger than 1 MiB") + "\n");
      std::filesystem::remove(path);
    }
  }
}

TEST(PictureFile, NumbersComeColumnByColumnAndAShortFileChangesNothing) {
  std::string text;
  for (int k = 0; k < kPictureSize * kPictureSize; ++k)
    text += std::to_string(k) + (k % 7 == 0 ? "\r\n" : ", ");
  ASSERT_TRUE(ParsePicture(text));
  EXPECT_EQ(game.files.picture[1][1], 0);
  EXPECT_EQ(game.files.picture[2][1], 1);   // k = 1: x = 1, y = 2
  EXPECT_EQ(game.files.picture[1][2], 50);  // k = 50: x = 2, y = 1
  EXPECT_EQ(game.files.picture[50][50], 2499);

  EXPECT_FALSE(ParsePicture("1, 2, 3"));
  EXPECT_FALSE(ParsePicture(text.substr(0, text.rfind(','))));  // 2,499 numbers
  EXPECT_EQ(game.files.picture[2][1], 1);
}

TEST(PictureFile, ColoursAreRoundedHalfEvenAndBoundedToThePalette) {
  struct Case {
    double value;
    int colour;
  };
  const Case cases[] = {{0, 0},      {2.5, 2},  {3.5, 4}, {14.6, 15},  {15.5, 15},       {16, 15},
                        {1e300, 15}, {-0.4, 0}, {-7, 0},  {-1e300, 0}, {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(PictureColour(c.value), c.colour) << c.value;
}

class ProgramTest : public StartupTest {};

TEST_F(ProgramTest, RunsFromTheTitleToTheMenuAndEndsWithTheFarewell) {
  PutStartupFiles();
  bool farewell = false;
  backend.SetOutputHandler([&](const ScriptEvent&) {
    farewell = farewell || ShowsText(platform.Screen(), 12, 28, "Thanks For Playing ZOKII", 8);
  });
  Timeline timeline;
  timeline.Key(8000, kKeyEnter);   // leaves the title
  timeline.Arrow(11000, kScanUp);  // Play the Game to End
  timeline.Key(12000, kKeyEnter);
  timeline.ProbeEvery(12000, 14000, 20);
  timeline.LoadInto(backend);

  const int status = RunProgram(platform);

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(farewell);
  EXPECT_EQ(game.progress.menuChoice, MenuItem::End);
  EXPECT_NE(trace.str().find(" end 0"), std::string::npos);
}

TEST_F(ProgramTest, TransfersCarryAGameBackToTheMenuAndTheMenuStartsAfresh) {
  PutStartupFiles();  // but no level001.zml
  std::vector<ScreenId> screens;
  backend.SetOutputHandler([&](const ScriptEvent&) {
    if (screens.empty() || screens.back() != game.run.screen) screens.push_back(game.run.screen);
  });
  Timeline timeline;
  timeline.Key(8000, kKeyEnter);   // leaves the title
  timeline.Key(10000, kKeyEnter);  // Play the Game: its level is missing
  timeline.Arrow(16000, kScanUp);
  timeline.Key(17000, kKeyEnter);  // End
  timeline.ProbeEvery(0, 18000, 50);
  timeline.LoadInto(backend);

  EXPECT_EQ(RunProgram(platform), 0);

  // The game's screen is set and left between two delivery points.
  const std::vector<ScreenId> expected = {ScreenId::Startup, ScreenId::MainMenu, ScreenId::LevelMissing,
                                          ScreenId::MainMenu};
  EXPECT_EQ(screens, expected);
  std::size_t beeps = 0;
  for (std::size_t at = trace.str().find("tone 800"); at != std::string::npos;
       at = trace.str().find("tone 800", at + 1)) {
    ++beeps;
  }
  EXPECT_EQ(beeps, 3u);  // "Level doesn't exist!"
  EXPECT_EQ(game.progress.menuChoice, MenuItem::End);
}

TEST_F(ProgramTest, AMissingTitlePictureEndsTheProgramWithStatusOne) {
  PutStartupFiles();
  std::filesystem::remove(dir / "datae04.dat");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(platform), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("datae04.dat"), std::string::npos);
}

}  // namespace
