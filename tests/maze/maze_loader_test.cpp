// The level loader: the row and column counters, what a load records, and
// files that cannot be used.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "maze/grid.h"
#include "maze/level_loader.h"
#include "platform/framebuffer.h"
#include "process_support.h"
#include "test_support.h"

namespace {

constexpr const char* kCrLf = "\r\n";

// A line of `width` cell codes, all different from their neighbours, so that
// a code in the wrong place shows.
std::string CodeLine(int row, int width) {
  std::string line;
  for (int column = 1; column <= width; ++column) line += static_cast<char>('0' + (row * 7 + column) % 25);
  return line;
}

// A maze of `rows` lines of `width` codes, each line ended by `lineEnd`.
std::string Maze(int rows, int width, const std::string& lineEnd = kCrLf) {
  std::string text;
  for (int row = 1; row <= rows; ++row) text += CodeLine(row, width) + lineEnd;
  return text;
}

// Lines of empty floor only.
std::string FloorLines(int rows) {
  std::string text;
  for (int row = 1; row <= rows; ++row) text += std::string(kFieldColumns, 'D') + kCrLf;
  return text;
}

// The whole grid and the recorded values, for comparing two loads.
std::string Snapshot() {
  const Level& level = game.level;
  std::string text(&level.grid[0][0], sizeof level.grid);
  for (double value : {static_cast<double>(level.dotsLeft), level.homeCol, level.homeRow, level.tunnelACol,
                       level.tunnelARow, level.tunnelBCol, level.tunnelBRow}) {
    text += "|" + std::to_string(value);
  }
  return text;
}

class LevelLoaderTest : public GameTest {
 protected:
  // Loads the file; fails the test if the load did not return.
  void Load(const std::string& name, const std::string& contents) {
    PutFile(name, contents);
    EXPECT_EQ(RunUntilTransfer([&] { LoadLevel(name); }), std::nullopt);
  }
  int Count(const std::string& needle) const {
    std::string text = trace.str();
    int found = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++found;
    return found;
  }
};

TEST_F(LevelLoaderTest, CrLfMazeFillsTheFieldExactly) {
  Load("level001.zml", Maze(kFieldRows, kFieldColumns));
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      ASSERT_EQ(game.level.grid[row][column], CodeLine(row, kFieldColumns)[column - 1])
          << "row " << row << " column " << column;
    }
  }
  for (int column = 1; column <= kFieldColumns + 1; ++column) EXPECT_EQ(game.level.grid[16][column], ' ');
  for (int row = 1; row <= kFieldRows + 1; ++row) EXPECT_EQ(game.level.grid[row][22], ' ');
  // Outside the blanked block nothing was written.
  EXPECT_EQ(game.level.grid[0][1], '\0');
  EXPECT_EQ(game.level.grid[1][0], '\0');
  EXPECT_EQ(game.level.grid[17][1], '\0');
  EXPECT_EQ(game.level.grid[1][23], '\0');
}

TEST_F(LevelLoaderTest, TrailingEndOfFileByteOrMissingLastLineEndLoadsTheSame) {
  std::string maze = Maze(kFieldRows, kFieldColumns) + "AEHAE";  // codes in row 16 to record too
  LoadLevelFromBytes(maze);
  const std::string reference = Snapshot();
  for (const std::string& variant : {maze + "\x1A", maze.substr(0, maze.size()), maze + "\r\n" + "\x1A"}) {
    LoadLevelFromBytes(variant);
    EXPECT_EQ(Snapshot(), reference);
  }
  std::string withoutLastEnd = Maze(kFieldRows, kFieldColumns);
  LoadLevelFromBytes(withoutLastEnd);
  const std::string plain = Snapshot();
  withoutLastEnd.resize(withoutLastEnd.size() - 2);
  LoadLevelFromBytes(withoutLastEnd);
  EXPECT_EQ(Snapshot(), plain);
}

TEST_F(LevelLoaderTest, RecordsDotsHomeAndTunnelEnds) {
  // Row 2 holds tunnel ends at columns 1, 5 and 21 and the home cell at 10;
  // dots in column 22 and in row 16 lie outside the field but still count.
  std::string maze =
      "AAAAAAAAAAAAAAAAAAAAAA\r\n"  // 22 dots
      "EDDDEDDDDHDDDDDDDDDDE\r\n" +
      FloorLines(13) + "AAD\r\n";  // 2 dots in row 16
  game.level.homeCol = 9;
  Load("level002.zml", maze);
  const Level& level = game.level;
  EXPECT_EQ(level.dotsLeft, 24);
  EXPECT_EQ(level.grid[1][22], 'A');
  EXPECT_EQ(level.grid[16][2], 'A');
  EXPECT_EQ(level.homeCol, 10);
  EXPECT_EQ(level.homeRow, 2);
  EXPECT_EQ(level.tunnelACol, 1);
  EXPECT_EQ(level.tunnelARow, 2);
  EXPECT_EQ(level.tunnelBCol, 21);  // the third end; the second pairs with nothing
  EXPECT_EQ(level.tunnelBRow, 2);
  EXPECT_EQ(level.grid[2][5], 'E');
  EXPECT_EQ(level.grid[2][10], 'H');
}

TEST_F(LevelLoaderTest, ALevelWithoutHomeOrTunnelKeepsTheEarlierTunnelEnds) {
  Load("level003.zml", "EDDH\r\nDDDE\r\n");
  EXPECT_EQ(game.level.tunnelBCol, 4);
  EXPECT_EQ(game.level.tunnelBRow, 2);

  Load("level004.zml", "DDDD\r\nAAAA\r\n");
  const Level& level = game.level;
  EXPECT_EQ(level.homeCol, 0);
  EXPECT_EQ(level.homeRow, 0);
  EXPECT_EQ(level.tunnelACol, 0);
  EXPECT_EQ(level.tunnelARow, 1);  // as the earlier level left them
  EXPECT_EQ(level.tunnelBCol, 4);
  EXPECT_EQ(level.tunnelBRow, 2);

  // A single tunnel end becomes end A and pairs with the earlier end B.
  Load("level005.zml", "DDDDD\r\nDDEDD\r\n");
  EXPECT_EQ(level.tunnelACol, 3);
  EXPECT_EQ(level.tunnelARow, 2);
  EXPECT_EQ(level.tunnelBCol, 4);
  EXPECT_EQ(level.tunnelBRow, 2);
}

TEST_F(LevelLoaderTest, ABlankIsHalfALineEnd) {
  // "12 H4": the blank moves the rest of row 1 to row 2 (counter 1.5), so
  // every later line lies half a row further on: line 2 at 2.5 is row 2
  // again, line 3 at 3.5 is row 4.
  LoadLevelFromBytes("12 H4\r\n56\r\n78\r\n");
  const Level& level = game.level;
  EXPECT_EQ(level.grid[1][1], '1');
  EXPECT_EQ(level.grid[1][2], '2');
  EXPECT_EQ(level.grid[1][3], ' ');
  EXPECT_EQ(level.grid[2][1], '5');  // over "H"
  EXPECT_EQ(level.grid[2][2], '6');
  EXPECT_EQ(level.grid[3][1], ' ');
  EXPECT_EQ(level.grid[4][1], '7');
  EXPECT_EQ(level.grid[4][2], '8');
  // The home cell is recorded with the counters as they stood, not rounded.
  EXPECT_EQ(level.homeCol, 1);
  EXPECT_EQ(level.homeRow, 1.5);
}

TEST_F(LevelLoaderTest, LinesEndedByOneByteOverwriteOneAnother) {
  // Line k (from 0) lands on row round(1 + k / 2): rows 1, 2, 2, 2, 3.
  LoadLevelFromBytes("1\n2\n3\n4\n5\n");
  EXPECT_EQ(game.level.grid[1][1], '1');
  EXPECT_EQ(game.level.grid[2][1], '4');
  EXPECT_EQ(game.level.grid[3][1], '5');
  EXPECT_EQ(game.level.grid[4][1], ' ');
}

TEST_F(LevelLoaderTest, ASmallerMazeAfterALargerOneLeavesOnlyCellsBeyondTheBlankedBlock) {
  Load("big.zml", Maze(25, 28));
  Load("small.zml", "GG\r\n");
  const Level& level = game.level;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 28; ++column) {
      char expected = CodeLine(row, 28)[column - 1];
      if (row <= 16 && column <= 22) expected = ' ';
      if (row == 1 && column <= 2) expected = 'G';
      ASSERT_EQ(level.grid[row][column], expected) << "row " << row << " column " << column;
    }
  }
}

TEST_F(LevelLoaderTest, CodesBeyondTheGridAreDroppedWhole) {
  // 40 lines of 40 dots with a home cell and a tunnel end beyond the grid:
  // only rows and columns up to 30 are stored and counted.
  std::string line(40, 'A');
  std::string maze;
  for (int row = 1; row <= 40; ++row) maze += line + kCrLf;
  maze[35] = 'H';                          // row 1, column 36
  maze += std::string(31, 'D') + "E\r\n";  // row 41
  LoadLevelFromBytes(maze);
  const Level& level = game.level;
  EXPECT_EQ(level.dotsLeft, 30 * 30);
  EXPECT_EQ(level.homeCol, 0);
  EXPECT_EQ(level.tunnelACol, 0);
  EXPECT_EQ(level.grid[30][30], 'A');
  EXPECT_EQ(level.grid[30][0], '\0');
  EXPECT_EQ(CellCode(30, 30), 'A');
}

TEST_F(LevelLoaderTest, AnyByteStreamLoadsWithoutHarm) {
  // Garbage, long runs of separators, an endless line and a file of
  // megabytes never write outside the grid (the sanitizer build checks the
  // bounds), and every dot counted is one that was stored.
  std::mt19937 random(7);
  std::string garbage(3 << 20, '\0');
  for (char& byte : garbage) byte = static_cast<char>(random() & 0xFF);
  constexpr int kAnyCount = -1;
  const struct {
    std::string bytes;
    int dots;
  } cases[] = {
      {garbage, kAnyCount},
      {std::string(100000, ' ') + "AAAA", 0},  // beyond the last row
      {std::string(1 << 20, 'A'), 30},         // columns 1 to 30 of row 1
      {std::string(59, '\n') + "A", 1},        // row counter 30.5: row 30
      {std::string(61, '\n') + "A", 0},        // row counter 31.5: row 32
      {Maze(60, 60, "\n"), kAnyCount},
      {std::string{'\0', '\xFF', '\x80', 'A'}, 1},
  };
  for (const auto& test : cases) {
    game.level = Level{};
    LoadLevelFromBytes(test.bytes);
    int stored = 0;
    for (int row = 0; row < kGridSize; ++row) {
      for (int column = 0; column < kGridSize; ++column) {
        char code = game.level.grid[row][column];
        ASSERT_TRUE(code == '\0' || code == ' ' || (code >= '0' && code <= 'H'));
        if (code == 'A') ++stored;
      }
    }
    EXPECT_GE(game.level.dotsLeft, stored);  // a dot may be overwritten by a later code
    EXPECT_LE(game.level.dotsLeft, static_cast<int>(test.bytes.size()));
    if (test.dots != kAnyCount) {
      EXPECT_EQ(game.level.dotsLeft, test.dots) << test.bytes.substr(0, 8);
    }
  }
  // The last case: three separators, then one dot at row counter 2.5.
  EXPECT_EQ(game.level.grid[2][1], 'A');
}

TEST_F(LevelLoaderTest, AMissingFileIsReportedAndLeadsToTheMainMenu) {
  game.level.grid[1][1] = '5';
  platform.PrintText(14, 1, "whatever the screen showed");
  const std::int64_t ticksBefore = platform.Ticks();
  EXPECT_EQ(RunUntilTransfer([] { LoadLevel("level009.zml"); }), NextState::MainMenu);
  EXPECT_EQ(game.run.screen, ScreenId::LevelMissing);
  EXPECT_TRUE(RowShows(14, 30, "Level doesn't exist!"));
  EXPECT_EQ(Count(" tone 800 4.5\n"), 3);
  EXPECT_EQ(Count(" delete "), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "level009.zml"));
  // Three beeps 8 ticks apart, then a wait of a second (18 ticks).
  EXPECT_GE(platform.Ticks() - ticksBefore, 3 * 8 + 18);
  EXPECT_LE(platform.Ticks() - ticksBefore, 3 * 8 + 18 + 1);
  // The grid block is not restored.
  EXPECT_EQ(game.level.grid[1][1], ' ');
}

TEST_F(LevelLoaderTest, AnEmptyFileIsReportedAndDeleted) {
  PutFile("mine.zml", "");
  EXPECT_EQ(RunUntilTransfer([] { LoadLevel("mine.zml"); }), NextState::MainMenu);
  EXPECT_EQ(Count(" tone 800 4.5\n"), 3);
  EXPECT_EQ(Count(" delete mine.zml\n"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "mine.zml"));
}

TEST_F(LevelLoaderTest, ANameThatIsNoPlainFileNameCountsAsMissingAndNothingIsDeleted) {
  std::filesystem::create_directories(dir / "sub");
  PutFile("sub/inner.zml", "");
  PutFile("outer.zml", "");
  PutFile("full.zml", "AAAA\r\n");
  std::filesystem::current_path(dir / "sub");
  for (const char* name : {"../outer.zml", "..", "/etc/hostname", "..\\outer.zml", "c:outer.zml"}) {
    EXPECT_EQ(RunUntilTransfer([&] { LoadLevel(name); }), NextState::MainMenu) << name;
  }
  std::filesystem::current_path(dir);
  for (const char* name : {"sub/inner.zml", "./full.zml"}) {
    EXPECT_EQ(RunUntilTransfer([&] { LoadLevel(name); }), NextState::MainMenu) << name;
  }
  EXPECT_EQ(Count(" delete "), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "sub/inner.zml"));
  EXPECT_TRUE(std::filesystem::exists(dir / "outer.zml"));
}

// What is not a regular level file of a sane size is no level: a FIFO is
// refused without waiting for a writer, a file larger than the limit (also a
// sparse one of 1 GiB) unread, a symbolic link unfollowed. None of them is
// deleted, and a file of exactly the limit still loads.
TEST_F(LevelLoaderTest, AFifoALinkOrAnOversizedFileIsNoLevel) {
  const std::filesystem::path path = dir / "odd.zml";
  PutFile("outside.zml", FloorLines(kFieldRows));
  // A level of floor, made as long as asked with zero bytes (separators).
  auto levelOfSize = [&](std::uintmax_t bytes) {
    return [this, bytes, &path] {
      PutFile("odd.zml", FloorLines(kFieldRows));
      std::filesystem::resize_file(path, bytes);
    };
  };
  const struct {
    const char* what;
    std::function<void()> make;
    bool loads;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, false},
      {"a link to a level", [&] { std::filesystem::create_symlink(dir / "outside.zml", path); }, false},
      {"one byte over the limit", levelOfSize(kLevelFileLimit + 1), false},
      {"a sparse GiB", levelOfSize(std::uintmax_t{1} << 30), false},
      {"exactly the limit", levelOfSize(kLevelFileLimit), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path);
    c.make();
    bool loaded = false;
    EXPECT_FALSE(BlockedOnFifo(path, [&] { loaded = LoadLevelIfPresent("odd.zml"); }));
    EXPECT_EQ(loaded, c.loads);
    EXPECT_EQ(game.level.grid[1][1], c.loads ? 'D' : ' ');
    std::optional<NextState> next;
    EXPECT_FALSE(BlockedOnFifo(path, [&] { next = RunUntilTransfer([] { LoadLevel("odd.zml"); }); }));
    EXPECT_EQ(next, c.loads ? std::nullopt : std::optional(NextState::MainMenu));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path)));  // nothing deleted
  }
  EXPECT_EQ(Count(" delete "), 0);
}

TEST_F(LevelLoaderTest, LoadLevelIfPresentFallsBackToAnEmptyMazeQuietly) {
  game.level.grid[3][3] = 'G';
  game.level.dotsLeft = 5;
  PutFile("data002.dat", "");
  EXPECT_FALSE(LoadLevelIfPresent("data002.dat"));
  EXPECT_FALSE(LoadLevelIfPresent("nowhere.dat"));
  EXPECT_EQ(game.level.grid[3][3], ' ');
  EXPECT_EQ(game.level.dotsLeft, 0);
  EXPECT_EQ(trace.str(), "");  // no beep, no deletion
  EXPECT_TRUE(std::filesystem::exists(dir / "data002.dat"));

  PutFile("data002.dat", "1A2\r\n");
  EXPECT_TRUE(LoadLevelIfPresent("data002.dat"));
  EXPECT_EQ(game.level.grid[1][2], 'A');
  EXPECT_EQ(game.level.dotsLeft, 1);
}

}  // namespace
