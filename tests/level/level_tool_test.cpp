// The level author's checker: each thing an author can get wrong is reported
// with the line and column where it stands, and a sound file passes clean.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "level_check.h"
#include "maze/draw_maze.h"
#include "render_maze.h"

namespace {

// A small sound level: a home cell, a ghost start that opens upwards, one
// wall bar and the border, dots everywhere else. Rows are given as codes.
const std::vector<std::string> kSoundLevel = {
    "166666666666666666662",  // 1
    "5HAAAAAAAAAAAAAAAAAB5",  // 2
    "5A8666666667AAAAAAAA5",  // 3
    "5AAAAAAAAAAAAA0C0AAA5",  // 4
    "5AAAAAAAAAAAAA364AAA5",  // 5
    "5AAAAAAAAAAAAAAAAAAA5",  // 6
    "5AAAAAAAAAAAAAAAAAAA5",  // 7
    "5AAAAAAAAAAAAAAAAAAA5",  // 8
    "5AAAAAAAAAAAAAAAAAAA5",  // 9
    "5AAAAAAAAAAAAAAAAAAA5",  // 10
    "5AAAAAAAAAAAAAAAAAAA5",  // 11
    "5AAAAAAAAAAAAAAAAAAA5",  // 12
    "5AAAAAAAAAAAAAAAAAAA5",  // 13
    "5AAAAAAAAAAAAAAAAAAB5",  // 14
    "366666666666666666664",  // 15
};

// A level as editable text, starting from the sound level. Each test changes only what it is
// about, so what the checker reports can be put down to that change.
struct Maze {
  std::vector<std::string> rows = kSoundLevel;
  // Kept apart from the rows so that a test can spoil one line end alone. Text() reads one entry
  // for each row, so a test that adds or removes a row must do the same here.
  std::vector<std::string> lineEnds = std::vector<std::string>(kSoundLevel.size(), "\r\n");

  // Puts a code at (column, row), both from 1.
  Maze& Set(int column, int row, char code) {
    // The indices are not checked: the cell must exist, so a shortened row no longer takes a code
    // at its last column. Returning the maze lets calls be chained. On a temporary, the chain must
    // end in Text() or in a copy within the same statement.
    rows[row - 1][column - 1] = code;
    return *this;
  }
  std::string Text() const {
    std::string text;
    // An untouched maze gives 15 lines of 21 codes and a two-byte line end, 345 bytes in all.
    for (std::size_t k = 0; k < rows.size(); ++k) text += rows[k] + lineEnds[k];
    return text;
  }
};

// Only for failure messages: one indented line for each finding, with "f" standing in for the file
// name.
std::string Describe(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) text += "  " + FormatFinding("f", f) + "\n";
  return text;
}

// True when one error stands at exactly this place and its message contains the words. A warning
// does not match, and further findings do not matter, so a change that upsets the maze in several
// ways can still be tested for one of them.
bool HasFinding(const std::vector<Finding>& findings, int line, int column, const std::string& words) {
  for (const Finding& f : findings) {
    if (f.error && f.line == line && f.column == column && f.message.find(words) != std::string::npos)
      return true;
  }
  return false;
}

// The rules of the file alone; the trial games of its start have tests of
// their own (fairness_test.cpp).
std::vector<Finding> CheckLevel(const std::string& text) {
  return CheckLevelFile(text, CheckRules::Level, "test.zml", CheckOptions{false, 0});
}

TEST(LevelToolTest, SoundLevelPassesClean) {
  // No options are passed here, unlike in CheckLevel, so the defaults apply. The list must be
  // empty, which rules out warnings as well as errors.
  std::vector<Finding> findings = CheckLevelFile(Maze{}.Text(), CheckRules::Level, "test.zml");
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// One mistake and the place where the checker must report it. That place is counted in the text
// and need not be the cell that was changed.
struct BrokenCase {
  const char* what;
  std::string text;
  int line, column;
  const char* words;  // part of the message
};

std::vector<BrokenCase> BrokenCases() {
  std::vector<BrokenCase> cases;
  Maze shortLine;
  shortLine.rows[5].pop_back();
  cases.push_back({"short line", shortLine.Text(), 6, 21, "the line has 20 cell codes; a row needs 21"});
  Maze longLine;
  longLine.rows[8] += "A";
  cases.push_back({"long line", longLine.Text(), 9, 22, "codes from column 22 on lie outside the field"});
  cases.push_back({"split line", Maze{}.Set(8, 7, ' ').Text(), 7, 8, "a blank splits the line"});
  cases.push_back({"letter in a line", Maze{}.Set(4, 9, 'a').Text(), 9, 4, "\"a\" splits the line"});
  Maze loneLineFeed;
  loneLineFeed.lineEnds[2] = "\n";
  cases.push_back({"lone line feed", loneLineFeed.Text(), 3, 22, "line ended by a line feed alone"});
  Maze sixteenRows;
  sixteenRows.rows.push_back(std::string(21, 'D'));
  sixteenRows.lineEnds.push_back("\r\n");
  cases.push_back({"sixteen rows", sixteenRows.Text(), 16, 1, "lines after line 15 lie outside the field"});
  Maze fourteenRows;
  fourteenRows.rows.pop_back();
  fourteenRows.lineEnds.pop_back();
  cases.push_back({"fourteen rows", fourteenRows.Text(), 15, 1, "the file ends after 14 rows"});
  // The blank at column 3 cuts the line after "5H", and the codes behind it start again at the
  // left edge: column 4 lands on the first cell and column 5 on the second, where the "H" was. The
  // finding stands at the lost "H", not at the blank.
  cases.push_back({"home overwritten by a split line", Maze{}.Set(3, 2, ' ').Text(), 2, 2,
                   "the home cell \"H\" is overwritten by \"A\" from line 2, column 5"});
  cases.push_back({"no home", Maze{}.Set(2, 2, 'A').Text(), 1, 1, "no home cell \"H\""});
  cases.push_back({"no ghost start", Maze{}.Set(16, 4, 'D').Text(), 1, 1, "no ghost start cell \"C\""});
  // The ghost start at (16, 4) has walls to its left, right and below. A block at (16, 3) closes
  // its one opening, and the finding stands at the start, not at the block.
  cases.push_back({"ghost start shut in", Maze{}.Set(16, 3, 'G').Text(), 4, 16, "has no way out"});
  // One end has no partner to lead to, so it is an error by itself; the next case has one end too
  // many.
  cases.push_back({"one tunnel end", Maze{}.Set(10, 8, 'E').Text(), 8, 10, "a single tunnel end"});
  // The middle end, at column 10, is the one reported: the first and the last lead to each other,
  // and no end leads to the middle one, as MarksAreTheCellsTheGameUses shows.
  cases.push_back({"three tunnel ends", Maze{}.Set(3, 8, 'E').Set(10, 8, 'E').Set(18, 8, 'E').Text(), 8, 10,
                   "more than two tunnel ends"});
  Maze walledDot;  // a ring of wall around one dot
  walledDot.Set(8, 11, '1').Set(9, 11, '6').Set(10, 11, '2');
  walledDot.Set(8, 12, '5').Set(10, 12, '5');
  walledDot.Set(8, 13, '3').Set(9, 13, '6').Set(10, 13, '4');
  cases.push_back(
      {"unreachable dot", walledDot.Text(), 12, 9, "this dot cannot be reached from the home cell"});
  // The pill at (20, 14) is in the sound level already, with the border to its right and below.
  // Pieces above and to the left of it are enough to shut it in.
  cases.push_back({"unreachable pill", Maze{}.Set(20, 13, '8').Set(19, 14, '7').Set(20, 14, 'B').Text(), 14,
                   20, "this power pill cannot be reached"});
  cases.push_back({"wall end in mid-air", Maze{}.Set(10, 10, '6').Text(), 10, 10,
                   "wall piece \"6\" runs left into \"A\" (a dot): the band ends in mid-air"});
  cases.push_back({"T-junction", Maze{}.Set(5, 4, '9').Text(), 3, 5, "3 wall bands meet at \"6\""});
  // The "6" takes the place of the bar's right end at column 12, so the bar runs on to column 13.
  // The upright "5" there has no side facing left.
  cases.push_back({"piece that is not joined back", Maze{}.Set(12, 3, '6').Set(13, 3, '5').Text(), 3, 12,
                   "runs right into \"5\" at line 3, column 13, which does not join back"});
  // A "2" is a top right corner with a band to the left, and at column 1 there is no cell to the
  // left.
  cases.push_back({"wall off the field", Maze{}.Set(1, 1, '2').Text(), 1, 1, "runs left off the field"});
  return cases;
}

TEST(LevelToolTest, EachMistakeIsReportedWhereItStands) {
  for (const BrokenCase& c : BrokenCases()) {
    std::vector<Finding> findings = CheckLevel(c.text);
    EXPECT_TRUE(HasError(findings)) << c.what;
    EXPECT_TRUE(HasFinding(findings, c.line, c.column, c.words))
        << c.what << ": expected " << c.line << ":" << c.column << " \"" << c.words << "\", got\n"
        << Describe(findings);
  }
}

// Without a home cell it is not known yet where the player goes: the checker
// says so, and nothing of the part of the maze the ghosts start in.
TEST(LevelToolTest, WithoutAHomeCellNothingIsSaidOfWhereTheGhostsStart) {
  const std::vector<Finding> findings = CheckLevel(Maze{}.Set(2, 2, 'A').Text());
  // A single finding also means that no dot is called unreachable, though there is no home cell to
  // reach it from. The assertion guards the access to the first element below.
  ASSERT_EQ(findings.size(), 1u) << Describe(findings);
  EXPECT_NE(findings[0].message.find("no home cell"), std::string::npos) << Describe(findings);
}

TEST(LevelToolTest, TunnelsCarryThePlayerToWalledInDots) {
  Maze maze;  // a walled room of six cells, one of them a tunnel end
  maze.Set(7, 10, '1').Set(8, 10, '6').Set(9, 10, '6').Set(10, 10, '6').Set(11, 10, '2');
  maze.Set(7, 11, '5').Set(8, 11, 'E').Set(11, 11, '5');
  maze.Set(7, 12, '5').Set(11, 12, '5');
  maze.Set(7, 13, '3').Set(8, 13, '6').Set(9, 13, '6').Set(10, 13, '6').Set(11, 13, '4');
  // With its only tunnel end inside the room, the maze must fail first. Without this control, the
  // clean result below could come from a checker that never looked at the room.
  EXPECT_TRUE(HasFinding(CheckLevel(maze.Text()), 11, 9, "cannot be reached")) << "control: no way in yet";
  // The second end lies on open floor and pairs with the one inside. That opens the room and also
  // settles the error about a single end, so no finding may remain.
  maze.Set(4, 8, 'E');
  std::vector<Finding> findings = CheckLevel(maze.Text());
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

TEST(LevelToolTest, ATunnelToNowhereLeavesTheFigureOnItsEnd) {
  Maze maze;  // a room of blocks whose door is a tunnel end paired with an end beyond the field
  for (int column = 7; column <= 11; ++column) maze.Set(column, 10, 'G').Set(column, 13, 'G');
  // This must follow the loop, which put a block at (9, 10) where the door now goes. The room
  // inside is columns 8 to 10 of rows 11 and 12.
  maze.Set(7, 11, 'G').Set(11, 11, 'G').Set(7, 12, 'G').Set(11, 12, 'G').Set(9, 10, 'E');
  // The sixteenth line holds just this one code. It counts as the door's partner although it lies
  // below the field, and is itself reported as outside.
  maze.rows.push_back("E");
  maze.lineEnds.push_back("\r\n");
  const std::vector<Finding> findings = CheckLevel(maze.Text());
  EXPECT_TRUE(HasFinding(findings, 16, 1, "outside the field")) << Describe(findings);
  for (const Finding& f : findings) {
    EXPECT_EQ(f.message.find("cannot be reached"), std::string::npos)
        << "the game leaves the player on the door, and it walks on into the room\n"
        << Describe(findings);
  }
}

TEST(LevelToolTest, WarningsLeaveTheFileUsable) {
  Maze maze;  // a second home cell and a second ghost start: only the last ones count
  // Last does not mean furthest down the file: of the ghost starts at (16, 4) and (3, 14), the one
  // in the greater column counts, although the other stands ten rows lower.
  maze.Set(5, 8, 'H').Set(3, 14, 'C');
  std::vector<Finding> findings = CheckLevel(maze.Text());
  EXPECT_FALSE(HasError(findings)) << Describe(findings);
  ASSERT_EQ(findings.size(), 2u) << Describe(findings);
  EXPECT_EQ(findings[0].line, 2);  // the first "H" is only floor
  EXPECT_EQ(findings[0].column, 2);
  EXPECT_EQ(findings[1].line, 14);  // the ghosts enter on the "C" of column 16
  EXPECT_EQ(findings[1].column, 3);
}

// The distance is walked, not measured straight. From (16, 3) to a home at (16, 6) the way goes
// left to column 14, down to row 6 and back right: 2 + 3 + 2 = 7 steps. A home at (14, 2) is 3
// steps away, the nearest case here without a warning.
TEST(LevelToolTest, AHomeCellCloseToTheGhostsWayOutIsWarnedOf) {
  // The ghosts leave their start at (16, 4) upwards, onto (16, 3).
  struct Case {
    Cell home;
    int steps;  // -1: no warning
  } cases[] = {
      {{16, 3}, 0},  {{16, 2}, 1},  {{15, 2}, 2},
      {{14, 2}, -1}, {{16, 6}, -1},  // three cells away, but seven steps round the start's walls
  };
  for (const Case& c : cases) {
    // The first home cell is turned into a dot, since a second "H" would bring a warning of its
    // own and spoil the count of findings.
    std::vector<Finding> findings =
        CheckLevel(Maze{}.Set(2, 2, 'A').Set(c.home.column, c.home.row, 'H').Text());
    EXPECT_FALSE(HasError(findings)) << Describe(findings);
    const std::string where = "home at " + std::to_string(c.home.column) + ", " + std::to_string(c.home.row);
    if (c.steps < 0) {
      EXPECT_TRUE(findings.empty()) << where << "\n" << Describe(findings);
      continue;
    }
    ASSERT_EQ(findings.size(), 1u) << where << "\n" << Describe(findings);
    EXPECT_EQ(findings[0].cell, c.home) << where;
    EXPECT_NE(findings[0].message.find(c.steps == 0   ? "onto the home cell"
                                       : c.steps == 1 ? "1 step from column 16, row 3"
                                                      : "2 steps from column 16, row 3"),
              std::string::npos)
        << where << "\n"
        << Describe(findings);
  }
}

TEST(LevelToolTest, ATunnelEndBesideTheHomeCellIsNoShortCut) {
  // Stepping right from the home cell at (14, 3) jumps to (3, 8); the ghosts'
  // way out at (16, 3) is four steps away round the top.
  Maze maze = Maze{}.Set(2, 2, 'A').Set(14, 3, 'H').Set(15, 3, 'E').Set(3, 8, 'E');
  std::vector<Finding> findings = CheckLevel(maze.Text());
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

TEST(LevelToolTest, FindingsNameTheCellTheyAreAbout) {
  Maze maze;
  maze.rows[5].pop_back();  // a short line: about the file, no cell
  maze.Set(8, 11, '1').Set(9, 11, '6').Set(10, 11, '2').Set(8, 12, '5').Set(10, 12, '5');
  maze.Set(8, 13, '3').Set(9, 13, '6').Set(10, 13, '4');  // a dot walled in at (9, 12)
  std::vector<Finding> findings = CheckLevel(maze.Text());
  // Both findings are required first, for the loop below checks only findings at these places and
  // would pass if there were none.
  ASSERT_TRUE(HasFinding(findings, 6, 21, "cell codes; a row needs 21")) << Describe(findings);
  ASSERT_TRUE(HasFinding(findings, 12, 9, "this dot cannot be reached")) << Describe(findings);
  for (const Finding& f : findings) {
    if (f.line == 6) {
      EXPECT_FALSE(f.cell) << f.message;
    } else if (f.line == 12 && f.column == 9) {
      EXPECT_EQ(f.cell, (Cell{9, 12})) << f.message;
    }
  }
}

TEST(LevelToolTest, MarksAreTheCellsTheGameUses) {
  Maze maze;  // two homes, two ghost starts, three tunnel ends
  maze.Set(5, 8, 'H').Set(3, 14, 'C').Set(3, 8, 'E').Set(10, 8, 'E').Set(18, 8, 'E');
  LevelMarks marks = FindLevelMarks(maze.Text());
  EXPECT_EQ(marks.home, (Cell{5, 8}));
  EXPECT_EQ(marks.ghostStart, (Cell{16, 4}));
  const std::vector<Cell> ends = {{3, 8}, {10, 8}, {18, 8}};
  EXPECT_EQ(marks.tunnelEnds, ends);
  ASSERT_EQ(marks.tunnelExits.size(), ends.size());
  // Each exit belongs to the end at the same index. The first end leads to the last, and the
  // others lead to the first, so with three ends nothing arrives at (10, 8).
  EXPECT_EQ(marks.tunnelExits[0], ends[2]);
  EXPECT_EQ(marks.tunnelExits[1], ends[0]);
  EXPECT_EQ(marks.tunnelExits[2], ends[0]);
  LevelMarks none = FindLevelMarks(Maze{}.Set(2, 2, 'A').Set(16, 4, 'D').Text());
  EXPECT_FALSE(none.home);
  EXPECT_FALSE(none.ghostStart);
  EXPECT_TRUE(none.tunnelEnds.empty());
}

TEST(LevelToolTest, RenderedMarksShowThePlayCellsAndTheFindings) {
  // Tunnel ends at (3, 8) and (18, 8), and a wall end in mid-air at (10, 10).
  const std::string text = Maze{}.Set(3, 8, 'E').Set(18, 8, 'E').Set(10, 10, '6').Text();
  std::vector<Finding> findings = CheckLevel(text);
  ASSERT_TRUE(HasFinding(findings, 10, 10, "ends in mid-air")) << Describe(findings);
  const auto plain = RenderMaze(text, std::nullopt);
  // The findings are handed over with the marks because the frame around the wall end comes from
  // its error, not from the level's own cells.
  const auto marked = RenderMaze(text, MazeMarks{FindLevelMarks(text), findings});
  struct Pixel {
    const char* what;
    int x, y;
    int colour;  // with the marks
  } pixels[] = {
      {"the home cell's frame", CellPixelX(2) + 10, CellPixelY(2) + 3, 10},
      {"the ghost start's frame", CellPixelX(16) + 10, CellPixelY(4) + 3, 13},
      {"the line between the paired tunnel ends", CellPixelX(7), CellPixelY(8) + 15, 11},
      {"the frame of the wall end's error", CellPixelX(10), CellPixelY(10) + 10, 12},
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(marked->At(p.x, p.y), p.colour) << p.what;
    // The same pixel must differ without marks, or the maze's own drawing could account for the
    // colour.
    EXPECT_NE(plain->At(p.x, p.y), p.colour) << p.what << ", drawn without marks";
  }
  int plainBelow = 0, markedBelow = 0;  // pixels drawn below the field, where the legend goes
  // Row 16 would begin just under the field's 15 rows, so the count takes in the rest of the 640
  // by 480 picture. Zero in the plain picture shows that the legend comes with the marks only.
  for (int y = CellPixelY(16); y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      plainBelow += plain->At(x, y) != 0;
      markedBelow += marked->At(x, y) != 0;
    }
  }
  EXPECT_EQ(plainBelow, 0);
  EXPECT_GT(markedBelow, 0) << "the legend";
}

TEST(LevelToolTest, BackdropsAreKnownByName) {
  // The directory in front of the name does not matter. Number 6 is still a backdrop and number 7
  // is a level.
  EXPECT_EQ(RulesForFileName("data/data001.dat"), CheckRules::Backdrop);
  EXPECT_EQ(RulesForFileName("data006.dat"), CheckRules::Backdrop);
  EXPECT_EQ(RulesForFileName("data007.dat"), CheckRules::Level);
  EXPECT_EQ(RulesForFileName("datae01.dat"), CheckRules::Level);
  EXPECT_EQ(RulesForFileName("level001.zml"), CheckRules::Level);
}

// A backdrop of border and empty floor, entered at (1, 8) through a gap.
Maze OpenRoom() {
  Maze room;
  // Rows 2 to 14 are replaced whole, which also removes the home cell, the ghost start and the bar
  // of the sound level.
  for (int row = 2; row <= 14; ++row) room.rows[row - 1] = "5" + std::string(19, 'D') + "5";
  // The pieces above and below the gap are a wall's lower and upper end, so the border stops
  // cleanly there instead of running into the empty cell.
  room.Set(1, 7, '9').Set(1, 8, 'D').Set(1, 9, '0');
  return room;
}

TEST(LevelToolTest, BackdropsKeepTheirScreensFree) {
  std::vector<Finding> clean = CheckLevelFile(OpenRoom().Text(), CheckRules::Backdrop, "data002.dat");
  EXPECT_TRUE(clean.empty()) << "a backdrop needs no home or ghost start\n" << Describe(clean);
  // Even a dot, which a figure can walk over, is refused here, because this cell has to be empty
  // floor.
  std::vector<Finding> menu =
      CheckLevelFile(OpenRoom().Set(10, 8, 'A').Text(), CheckRules::Backdrop, "data002.dat");
  EXPECT_TRUE(HasFinding(menu, 8, 10, "must be empty floor: the menus print")) << Describe(menu);
  std::vector<Finding> run =
      CheckLevelFile(OpenRoom().Set(6, 8, 'G').Text(), CheckRules::Backdrop, "data004.dat");
  // The file name selects the rule: the same block at (6, 8) is an error in data004.dat and passes
  // without a finding in data003.dat below.
  EXPECT_TRUE(HasFinding(run, 8, 6, "runs along row 8")) << Describe(run);
  std::vector<Finding> other =
      CheckLevelFile(OpenRoom().Set(6, 8, 'G').Text(), CheckRules::Backdrop, "data003.dat");
  EXPECT_TRUE(other.empty()) << "row 8 matters only behind the transition\n" << Describe(other);
}

TEST(LevelToolTest, WarpRoomLeadsToItsDoorsWithoutGhosts) {
  std::vector<Finding> clean = CheckLevelFile(OpenRoom().Text(), CheckRules::Backdrop, "data006.dat");
  EXPECT_TRUE(clean.empty()) << Describe(clean);
  Maze ghostly = OpenRoom().Set(12, 10, 'C');
  EXPECT_TRUE(
      HasFinding(CheckLevelFile(ghostly.Text(), CheckRules::Backdrop, "data006.dat"), 10, 12, "no ghosts"));
  // The door is the cell (15, 5). Blocks on its four sides cut it off while the rest of the room
  // stays open.
  Maze shutDoor = OpenRoom().Set(14, 5, 'G').Set(16, 5, 'G').Set(15, 4, 'G').Set(15, 6, 'G');
  EXPECT_TRUE(HasFinding(CheckLevelFile(shutDoor.Text(), CheckRules::Backdrop, "data006.dat"), 5, 15,
                         "this door cannot be reached"));
  // The pieces at rows 7 and 9 are changed as well, so that the border is one unbroken wall and
  // the closed entrance is what remains to report.
  Maze walledEntrance = OpenRoom().Set(1, 8, '5').Set(1, 7, '5').Set(1, 9, '5');
  EXPECT_TRUE(HasFinding(CheckLevelFile(walledEntrance.Text(), CheckRules::Backdrop, "data006.dat"), 8, 1,
                         "the player enters the warp room here"));
}

TEST(LevelToolTest, ArbitraryBytesGetFindingsWithPlaces) {
  const std::string alphabet = "0123456789:;<=>?@ABCDEFGH \r\n\t\x1az";
  // The fixed seed gives the same files on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int file = 0; file < 300; ++file) {
    // Lengths run from 0 to 1199 bytes, from an empty file to well past the 345 of a standard
    // level. The alphabet mixes cell codes with line ends and bytes that are no code.
    std::string text(random() % 1200, ' ');
    for (char& byte : text) byte = alphabet[random() % alphabet.size()];
    // Rules and name vary separately, with periods 2 and 3, so six files in a row cover each
    // pairing, including level rules under a backdrop's name.
    for (const Finding& finding : CheckLevelFile(text, file % 2 ? CheckRules::Level : CheckRules::Backdrop,
                                                 file % 3 ? "x.zml" : "data006.dat")) {
      // Places count from 1, also for a finding that is about no single cell.
      ASSERT_GE(finding.line, 1) << finding.message;
      ASSERT_GE(finding.column, 1) << finding.message;
      ASSERT_FALSE(finding.message.empty());
    }
  }
}

}  // namespace
