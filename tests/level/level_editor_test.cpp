// The level editor: the wall piece rule held to the delivered mazes, the
// pieces it picks for shapes drawn with the keys, the reading of files that
// are not standard levels, and the order in which input is taken. The paths
// an author takes (saving, undo, the questions, the test game) are kept
// scripts in tests/scenarios/edit_*.replay.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "edit_actions.h"
#include "edit_area.h"
#include "edit_field.h"
#include "edit_run.h"
#include "edit_screen.h"
#include "platform/replay_script.h"
#include "test_support.h"
#include "wall_pieces.h"

namespace {

namespace fs = std::filesystem;

// The rule picks the pieces of the delivered mazes, which the data generator
// made from its drawings, but where a drawing gives a piece as it is so that
// two walls touch without joining.
TEST(WallPieces, TheRulePicksThePiecesOfTheDeliveredMazes) {
  struct GivenPiece {
    const char* file;
    Cell cell;
  };
  const GivenPiece given[] = {{"data005.dat", {4, 8}}};  // a "0" that does not join the wall above it
  int walls = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ZOKII_DATA_DIR)) {
    const std::string name = entry.path().filename().string();
    const bool maze = name.ends_with(".zml") || RulesForFileName(name) == CheckRules::Backdrop;
    if (!maze) continue;
    const ReadField read = FieldFromBytes(FileContents(entry.path()));
    ASSERT_TRUE(read.standard) << name << ": " << read.dropped;
    for (int row = 1; row <= kFieldRows; ++row) {
      for (int column = 1; column <= kFieldColumns; ++column) {
        const Cell cell{column, row};
        const char code = read.field.At(cell);
        if (!IsWallPiece(code)) continue;
        ++walls;
        const bool isGiven = std::any_of(std::begin(given), std::end(given), [&](const GivenPiece& g) {
          return name == g.file && g.cell == cell;
        });
        if (isGiven) continue;
        EXPECT_EQ(PickPieceAt(read.field, cell), code) << name << ": row " << row << ", column " << column;
      }
    }
  }
  EXPECT_GT(walls, 3000) << "every delivered maze was looked at";
}

TEST(WallPieces, EachPieceLeavesByItsSides) {
  for (char code = '0'; code <= '9'; ++code) EXPECT_EQ(PieceOfSides(SidesOfPiece(code)), code);
  EXPECT_EQ(PieceOfSides(kSideLeft | kSideRight | kSideUp), '\0');
  EXPECT_EQ(SidesOfPiece('A'), 0);
}

// The editor on the headless machine, driven by a script of keys.
class EditorScript : public GameTest {
 protected:
  // Runs the editor on the file (none: the browser of levels) until the script's end.
  void Run(const std::string& script, const std::string& file = "edit.zml") {
    const ScriptParse parse = ParseReplayScript(script);
    ASSERT_EQ(parse.errorLine, 0) << parse.error;
    for (const ScriptEvent& event : parse.events) backend.Append(event);
    editor.fileName = file;
    status = RunEditor(platform, editor);
  }

  Editor editor;
  int status = -1;
};

// A script that draws each "#" of the shape with "w", row by row and left to
// right, from the cell (5, 4) on, and "x" as empty floor ("d") afterwards;
// all before 5 s of machine time.
std::string DrawingScript(const std::vector<std::string>& shape) {
  constexpr Cell kOrigin{5, 4};
  constexpr int kGapMs = 30;  // milliseconds between two inputs
  std::string script;
  int ms = 1000;
  Cell at{1, 1};
  auto event = [&](const std::string& what) { script += std::to_string(ms += kGapMs) + " " + what + "\n"; };
  auto go = [&](Cell to) {
    for (; at.column < to.column; ++at.column) event("arrow right");
    for (; at.column > to.column; --at.column) event("arrow left");
    for (; at.row < to.row; ++at.row) event("arrow down");
    for (; at.row > to.row; --at.row) event("arrow up");
  };
  for (char mark : {'#', 'x'}) {
    for (std::size_t r = 0; r < shape.size(); ++r) {
      for (std::size_t c = 0; c < shape[r].size(); ++c) {
        if (shape[r][c] != mark && !(mark == '#' && shape[r][c] == 'x')) continue;
        go({kOrigin.column + static_cast<int>(c), kOrigin.row + static_cast<int>(r)});
        event(mark == '#' ? "key w" : "key d");
      }
    }
  }
  return script;
}

struct Shape {
  const char* what;
  std::vector<std::string> drawn;   // "#" a wall, "x" a wall drawn and then emptied, "." untouched
  std::vector<std::string> pieces;  // the codes the cells hold afterwards; "." a dot
};

const Shape kShapes[] = {
    {"a single wall", {"#"}, {"6"}},
    {"a wall across", {"####"}, {"8667"}},
    {"a wall down", {"#", "#", "#"}, {"0", "5", "9"}},
    {"a corner", {"##", "#."}, {"17", "9."}},
    {"a ring", {"###", "#.#", "###"}, {"162", "5.5", "364"}},
    {"a square of four", {"##", "##"}, {"12", "34"}},
    {"a thick wall becomes a loop", {"####", "####"}, {"1662", "3664"}},
    {"a fork stays a fork, for walls cannot fork", {"###", ".#."}, {"867", ".9."}},
    {"a wall taken out of a line", {"#x##"}, {"6D87"}},
    {"a ring opened", {"###", "#.#", "#x#"}, {"162", "5.5", "9D9"}},
};

class WallPieceShapes : public EditorScript, public ::testing::WithParamInterface<Shape> {};

// The pieces picked for shapes drawn as an author draws them.
TEST_P(WallPieceShapes, TheEditorPicksThePiecesOfADrawnShape) {
  const Shape& shape = GetParam();
  Run(DrawingScript(shape.drawn) + "9000 stop\n");
  for (std::size_t r = 0; r < shape.pieces.size(); ++r) {
    std::string got;
    for (std::size_t c = 0; c < shape.pieces[r].size(); ++c) {
      const char code = editor.field.At({5 + static_cast<int>(c), 4 + static_cast<int>(r)});
      got += code == kCellDot ? '.' : code;
    }
    EXPECT_EQ(got, shape.pieces[r]) << shape.what << ", row " << r + 1;
  }
}

// Drawn with left-right mirror painting on, each shape's mirror image (at
// columns 22 - c) holds the mirror images of its pieces, joined as drawn.
TEST_P(WallPieceShapes, MirrorPaintingPlacesTheMirrorImageOfTheShape) {
  const Shape& shape = GetParam();
  Run("900 key m\n" + DrawingScript(shape.drawn) + "9000 stop\n");
  for (std::size_t r = 0; r < shape.pieces.size(); ++r) {
    std::string drawn, image;
    for (std::size_t c = 0; c < shape.pieces[r].size(); ++c) {
      const Cell cell{5 + static_cast<int>(c), 4 + static_cast<int>(r)};
      drawn += editor.field.At(cell);
      image += Reflected(editor.field.At(Reflected(cell, {true, false})), {true, false});
    }
    EXPECT_EQ(image, drawn) << shape.what << ", row " << r + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WallPieceShapes, ::testing::ValuesIn(kShapes));

// Keys, arrows and the pointer are taken in the order they came, also when
// they come together while the editor is busy.
TEST_F(EditorScript, InputIsTakenInTheOrderItCame) {
  Run("1000 arrow down\n1000 arrow down\n1000 arrow right\n1000 key g\n1000 arrow right\n1000 key b\n"
      "1000 pointer 200 200 right\n1000 pointer 200 200\n1000 key h\n3000 stop\n");
  EXPECT_EQ(std::string(&editor.field.codes[3][1], 4), "5GBA") << "g at column 2, b at 3";
  EXPECT_EQ(editor.field.At(*CellAtPixel(200, 200)), kCellHome)
      << "h after the pointer, on the cell it chose";
}

// A drag paints every cell between the places the pointer was reported at,
// as one undo step; the right button empties.
TEST_F(EditorScript, ADragPaintsAlongItsWayAsOneStep) {
  Run("1000 key w\n1100 pointer 100 100 left\n1200 pointer 250 100 left\n1300 pointer 250 160 left\n"
      "1400 pointer 250 160\n1500 pointer 130 100 right\n1600 pointer 130 100\n2000 stop\n");
  EXPECT_EQ(std::string(&editor.field.codes[4][4], 6), "6D8662") << "columns 4 to 9, one emptied";
  EXPECT_EQ(editor.field.At({9, 5}), '5');
  EXPECT_EQ(editor.field.At({9, 6}), '9');
  EXPECT_EQ(editor.undo.size(), 2u) << "the stroke and the click";
  EXPECT_EQ(editor.cursor, (Cell{5, 4}));
}

// However the screen was brought up to date, step by step, it shows what
// drawing the editor afresh shows.
TEST_F(EditorScript, TheScreenShowsWhatDrawingItAfreshShows) {
  Run(DrawingScript({"####", "#xx#", "####"}) +
      "5000 key u\n5100 key u\n5200 key r\n5300 key e\n"
      "5400 pointer 300 300 left\n5500 pointer 400 320 left\n5600 pointer 400 320\n5700 key F1\n5800 key x\n"
      "6500 arrow down\n6600 key p\n6700 arrow right\n6800 arrow right\n6900 key m\n6950 key v\n"
      "7000 arrow up\n7100 arrow left\n7200 key b\n7300 key f\n7400 key v\n7500 arrow up\n7600 key End\n"
      "8000 stop\n");
  const auto stepByStep = std::make_unique<Framebuffer>(platform.Screen());
  editor.shown.page = Shown::Page::None;
  DrawEditor(editor);
  EXPECT_EQ(std::memcmp(stepByStep->pixels, platform.Screen().pixels, sizeof stepByStep->pixels), 0);
}

// The bottom row's right end shows the marked rectangle's size and the mode
// of mirror painting, whatever its text.
TEST_F(EditorScript, TheBottomRowShowsTheRectangleAndTheMirror) {
  Run("1000 key v\n1100 arrow right\n1200 arrow down\n1300 key m\n1400 key m\n2000 stop\n");
  EXPECT_TRUE(editor.shown.bottomRow.ends_with(" 2 x 2 mirror top-bottom")) << editor.shown.bottomRow;
  EXPECT_TRUE(editor.shown.bottomRow.starts_with("Mirror painting top-bottom.")) << editor.shown.bottomRow;
}

// In the web page the delivered levels are there to copy from: Enter asks
// for the name of the copy, which opens unsaved until "s" saves it.
TEST_F(EditorScript, ADeliveredLevelOpensAsACopyUnderANewName) {
  std::string level = BytesOfField(NewField());
  level[23 + 1] = kCellBlock;  // row 2, column 2
  PutFile("level001.zml", level);
  PutFile("mine.zml", BytesOfField(NewField()));
  editor.browser.copyOnly = {"level001.zml"};
  Run("1000 key Enter\n1100 type mine\n1200 key Enter\n1300 key Home\n1400 key Enter\n1500 type copy\n"
      "1600 key Enter\n1700 key q\n1800 key n\n2000 key s\n3000 stop\n",
      "");
  EXPECT_EQ(editor.fileName, "copy.zml") << "a name that a file has already is refused";
  EXPECT_TRUE(editor.message.starts_with("Saved")) << "\"q\" asked first: the copy was not saved";
  EXPECT_FALSE(editor.browsing);
  EXPECT_EQ(FileText("copy.zml"), level);
  EXPECT_EQ(FileText("level001.zml"), level);
  EXPECT_FALSE(Unsaved(editor));
}

// While the trial games of the level are not all played, the editor holds
// work between the machine's steps, so that a window runs on instead of
// resting between polls; once they are played, it holds none. An edit
// begins them afresh.
TEST_F(EditorScript, HoldsWorkBetweenStepsWhileTrialGamesAreLeft) {
  PutDataFile("level001.zml");
  struct Sample {
    MachineUs atUs;
    bool held, left;
  };
  std::vector<Sample> samples;
  backend.SetOutputHandler([&](const ScriptEvent&) {
    samples.push_back(
        {platform.NowUs(), platform.HasWorkBetweenSteps(), editor.fairness && !editor.fairness->Done()});
  });
  std::string script;
  for (int ms = 0; ms < 1500; ms += 3) script += std::to_string(ms) + " state -\n";
  script += "2000 arrow down\n2000 arrow right\n2000 key a\n";  // the pill at (2, 2) made a dot
  for (int ms = 2001; ms < 2300; ms += 2) script += std::to_string(ms) + " state -\n";
  Run(script + "3000 stop\n", "level001.zml");
  ASSERT_EQ(editor.field.At({2, 2}), kCellDot);
  int left[2] = {0, 0};  // samples with trial games left, before the edit and after it
  for (const Sample& sample : samples) {
    EXPECT_EQ(sample.held, sample.left) << "at " << sample.atUs << " us";
    left[sample.atUs > 2'000'000] += sample.left;
  }
  EXPECT_GT(left[0], 0);
  EXPECT_GT(left[1], 0) << "the edit began the trial games afresh";
  EXPECT_FALSE(samples.back().left) << "all played";
}

// A delivered level that cannot be read is no level to copy.
TEST_F(EditorScript, AnEmptyFileIsNoLevelToCopy) {
  PutFile("empty.zml", "");
  editor.browser.copyOnly = {"empty.zml"};
  Run("1000 key Enter\n1100 type x\n1200 key Enter\n2000 stop\n", "");
  EXPECT_TRUE(editor.browsing);
  EXPECT_EQ(editor.fileName, "");
  EXPECT_EQ(editor.message, "empty.zml is empty: there is nothing to copy.");
}

// A paste that runs off the field is cut at its edge, and the wall pieces
// that ran on end there; so does its mirror image, off the other edge.
TEST(EditorArea, APasteIsClippedAtTheFieldsEdgeWhereItsWallsEnd) {
  Field field;
  for (auto& row : field.codes) std::fill(std::begin(row), std::end(row), kCellDot);
  Field box = field;
  PlaceOutline(box, {{2, 2}, {6, 5}}, kPickedWall);
  const Clip clip = CopyOfArea(box, {{2, 2}, {6, 5}});
  PlaceClip(field, clip, {19, 2}, true);
  const Reflection leftRight{true, false};
  PlaceClip(field, Reflected(clip, leftRight), Reflected(Area{{19, 2}, {23, 5}}, leftRight).first, false);
  const char* const rows[] = {"862AAAAAAAAAAAAAAA167", "AA5AAAAAAAAAAAAAAA5AA", "AA5AAAAAAAAAAAAAAA5AA",
                              "864AAAAAAAAAAAAAAA367"};
  for (int row = 2; row <= 5; ++row)
    EXPECT_EQ(std::string(&field.codes[row][1], kFieldColumns), rows[row - 2]) << "row " << row;
}

// There is one home cell and one ghost start: placing one empties the other.
TEST_F(EditorScript, TheHomeCellAndTheGhostStartAreSingle) {
  Run("1000 arrow down\n1000 arrow right\n1000 key h\n1000 arrow right\n1000 key H\n"
      "1000 arrow right\n1000 key c\n1000 arrow right\n1000 key C\n3000 stop\n");
  EXPECT_EQ(std::string(&editor.field.codes[2][1], 6), "5DHDCA");
}

// Until there is a home cell, the bottom row says so, with the cursor on the
// ghost start just placed too, and nothing is said of where the ghosts start.
TEST_F(EditorScript, WithoutAHomeCellTheBottomRowSaysSo) {
  Run("1000 arrow down\n1000 arrow right\n1000 key c\n2000 stop\n");
  EXPECT_EQ(BottomRowText(editor), "No home cell yet (\"h\" places it): 1 error.");
}

// A save that fails leaves the file as it was, says so, and the editor goes on.
TEST_F(EditorScript, ASaveThatFailsSaysSoAndKeepsTheFile) {
  PutFile("edit.zml", BytesOfField(NewField()));
  backend.SetWriteStepHook([](WriteStep step) { return step != WriteStep::Flushed; });
  Run("1000 arrow down\n1000 arrow right\n1000 key g\n1000 key s\n2000 stop\n");
  EXPECT_EQ(editor.message, "Cannot save edit.zml: the file is as it was.");
  EXPECT_TRUE(Unsaved(editor));
  EXPECT_EQ(FileText("edit.zml"), BytesOfField(NewField()));
}

// Before it saves, the editor looks at the file again: a file that changed
// on disk since it was read (another program wrote it) or that is read-only
// is saved over only after "y". A state event here is the test's hand: it
// changes the file, or notes the question asked.
TEST_F(EditorScript, ASaveOverAChangeMadeOutsideOrAReadOnlyFileAsksFirst) {
  const std::string opened = BytesOfField(NewField());
  Field other = NewField();
  other.At({2, 2}) = kCellBlock;
  std::vector<Question> asked;
  backend.SetOutputHandler([&](const ScriptEvent& event) {
    if (event.file == "change") PutFile("edit.zml", BytesOfField(other));
    if (event.file == "asked") asked.push_back(editor.question);
  });
  PutFile("edit.zml", opened);
  fs::permissions(dir / "edit.zml", fs::perms(0600));
  Run("1000 key g\n1100 state change\n1200 key s\n1300 state asked\n1400 key n\n"
      "1500 key s\n1600 state asked\n1700 key y\n1800 state asked\n2000 stop\n");
  EXPECT_EQ(asked, (std::vector<Question>{Question::ChangedOnDisk, Question::ChangedOnDisk, Question::None}));
  EXPECT_EQ(FileText("edit.zml"), BytesOfField(editor.field)) << "saved after the \"y\"";
  EXPECT_EQ(fs::status(dir / "edit.zml").permissions(), fs::perms(0600)) << "the file keeps its mode";

  asked.clear();
  fs::permissions(dir / "edit.zml", fs::perms(0444));
  editor = Editor();
  Run("3000 arrow right\n3000 key g\n3100 key s\n3200 state asked\n3300 key y\n3400 state asked\n"
      "3500 key w\n3600 key s\n3700 state asked\n4000 stop\n");
  EXPECT_EQ(asked, (std::vector<Question>{Question::ReadOnly, Question::None, Question::ReadOnly}));
  EXPECT_EQ(FieldFromBytes(FileText("edit.zml")).field.At({2, 1}), kCellBlock)
      << "saved after the \"y\" only";
  EXPECT_EQ(fs::status(dir / "edit.zml").permissions(), fs::perms(0444));
}

struct OddFile {
  const char* what;
  std::string bytes;
  const char* dropped;  // part of what reading says, "" for a standard level
};

std::string Rows(int count, const std::string& row, const std::string& end = "\r\n") {
  std::string text;
  for (int k = 0; k < count; ++k) text += row + end;
  return text;
}

TEST(EditorFile, WhatCannotBePlacedIsDroppedAndSaid) {
  const std::string row = "5AAAAAAAAAAAAAAAAAAA5";
  const OddFile cases[] = {
      {"a standard level", Rows(15, row), ""},
      {"no line end after the last line", Rows(15, row).substr(0, 15 * 23 - 2), ""},
      {"a DOS end-of-file byte", Rows(15, row) + "\x1a", ""},
      {"empty lines after the field", Rows(15, row) + "\r\n\r\n", ""},
      {"a blank in a line", Rows(14, row) + "5AAAAA AAAAAAAAAAAAAA5\r\n", "1 byte that is no cell code"},
      {"lines ended by a line feed", Rows(15, row, "\n"), "line feed or carriage return alone"},
      {"a line too long", Rows(14, row) + row + "AA\r\n", "2 codes past column 21"},
      {"a line too many", Rows(16, row), "1 line past row 15"},
      {"a short file", Rows(14, row), "21 missing cells made empty floor"},
  };
  for (const OddFile& c : cases) {
    const ReadField read = FieldFromBytes(c.bytes);
    EXPECT_EQ(read.standard, std::string(c.dropped).empty()) << c.what;
    EXPECT_NE(read.dropped.find(c.dropped), std::string::npos) << c.what << ": " << read.dropped;
    EXPECT_EQ(read.field.At({21, 14}), '5') << c.what << ": every code in its place";
  }
  EXPECT_EQ(BytesOfField(FieldFromBytes(Rows(15, row)).field), Rows(15, row));
}

TEST(EditorFile, TheTestGamePlaysTheNameTypedOnTheLevelSelection) {
  EXPECT_EQ(PlayedFileName("castle.zml"), "castle.zml");
  EXPECT_EQ(PlayedFileName("data003.dat"), "data003.dat.zml");
  EXPECT_EQ(PlayedFileName(".zml"), ".zml.zml");
}

}  // namespace
