// The level selection screen: paging by title, its edges at 001, 020 and
// 021, Enter for a numbered level and "s"/"S" for a typed file name.
#include "maze/level_select.h"

#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/numbers.h"
#include "core/sprites.h"
#include "core/timing.h"
#include "platform/framebuffer.h"
#include "test_support.h"

namespace {

constexpr int kTitleRow = 12;
constexpr long long kPressGapMs = 100;

// Input for the screen: arrows by direction letter, keys by code.
struct Press {
  char arrow;  // 'l', 'r', 'o', 'u', or 0 for a typed key
  int key;
};
Press Arrow(char direction) { return {direction, 0}; }
Press Key(int key) { return {0, key}; }

class LevelSelectTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (int index = 1; index <= kLevelCount; ++index) {
      game.files.levelTitles[index] = "Level title " + std::string(index, '*');
    }
    game.files.levelTitles[21] = "never shown";
  }

  void StartAt(const char* digits, int index) {
    game.progress.levelDigitHundreds = digits[0];
    game.progress.levelDigitTens = digits[1];
    game.progress.levelDigitOnes = digits[2];
    game.progress.levelIndex = index;
  }

  // Runs the screen with the presses 100 ms apart (an arrow and a key seen
  // in one poll would leave the key unread). A screen that never returns
  // fails when the backend's hour of machine time runs out.
  void Select(const std::vector<Press>& presses) {
    long long atMs = platform.NowUs() / 1000 + kPressGapMs;
    for (const Press& press : presses) {
      if (press.arrow != 0) PressArrowAt(atMs, ScanCode(press.arrow));
      if (press.arrow == 0) TypeKeyAt(atMs, press.key);
      atMs += kPressGapMs;
    }
    try {
      SelectLevel();
    } catch (const ProgramEnd&) {
      ADD_FAILURE() << "the level selection did not return";
    }
  }

  static int ScanCode(char direction) {
    switch (direction) {
      case 'l': return kScanLeft;
      case 'r': return kScanRight;
      case 'o': return kScanUp;
      default: return kScanDown;
    }
  }

  std::string Digits() const {
    const Progress& p = game.progress;
    return {p.levelDigitHundreds, p.levelDigitTens, p.levelDigitOnes};
  }

  bool ShowsTitle(int index) const {
    const std::string& title = game.files.levelTitles[index];
    return RowShows(kTitleRow, CentredColumn(static_cast<int>(title.size())), title);
  }
};

TEST_F(LevelSelectTest, PagingRightAndLeftCarriesTheTensDigit) {
  StartAt("009", 9);
  Select({Arrow('r'), Key(kKeyEnter)});
  EXPECT_EQ(game.run.screen, ScreenId::LevelSelect);
  EXPECT_EQ(Digits(), "010");
  EXPECT_EQ(game.progress.levelIndex, 10);
  EXPECT_EQ(game.progress.levelFileName, "level010.zml");
  EXPECT_EQ(game.progress.customLevel, 0);
  EXPECT_TRUE(ShowsTitle(10));

  StartAt("010", 10);
  Select({Arrow('l'), Key(kKeyEnter)});
  EXPECT_EQ(Digits(), "009");
  EXPECT_EQ(game.progress.levelIndex, 9);
  EXPECT_EQ(game.progress.levelFileName, "level009.zml");
  EXPECT_TRUE(ShowsTitle(9));
}

TEST_F(LevelSelectTest, TheEdgesOfTheRangeStayPut) {
  const struct {
    const char* start;
    int index;
    std::vector<Press> presses;
    const char* digits;
    int endIndex;
  } cases[] = {
      {"020", 20, {Arrow('r'), Arrow('r'), Key(kKeyEnter)}, "020", 20},
      {"001", 1, {Arrow('l'), Key(kKeyEnter)}, "001", 1},
      {"001", 1, {Arrow('r'), Arrow('r'), Arrow('l'), Key(kKeyEnter)}, "002", 2},
      {"019", 19, {Arrow('r'), Arrow('r'), Arrow('l'), Key(kKeyEnter)}, "019", 19},
      // The index is bounded by itself, also when it is out of step with the digits.
      {"015", 20, {Arrow('r'), Key(kKeyEnter)}, "016", 20},
      {"005", 1, {Arrow('l'), Key(kKeyEnter)}, "004", 1},
      // A full game won with few ghosts leaves 021 and index 21 behind.
      {"021", 21, {Arrow('r'), Key(kKeyEnter)}, "021", 21},
      {"021", 21, {Arrow('l'), Key(kKeyEnter)}, "020", 20},
  };
  for (const auto& test : cases) {
    StartAt(test.start, test.index);
    Select(test.presses);
    EXPECT_EQ(Digits(), test.digits) << "from " << test.start;
    EXPECT_EQ(game.progress.levelIndex, test.endIndex) << "from " << test.start;
    EXPECT_EQ(game.progress.levelFileName, "level" + std::string(test.digits) + ".zml");
    const bool titled = test.endIndex <= kLevelCount;
    EXPECT_TRUE(titled ? ShowsTitle(test.endIndex) : RowShows(kTitleRow, 1, "")) << "from " << test.start;
  }
}

TEST_F(LevelSelectTest, LevelTwentyOneHasAnEmptyTitleRow) {
  StartAt("021", 21);
  Machine().PrintText(kTitleRow, 10, "left over from the menu");
  Select({Key(kKeyEnter)});
  EXPECT_TRUE(RowShows(kTitleRow, 1, ""));
  EXPECT_EQ(game.progress.levelFileName, "level021.zml");

  for (int index : {0, -3, 22, 1000}) {
    StartAt("005", index);
    Select({Key(kKeyEnter)});
    EXPECT_TRUE(RowShows(kTitleRow, 1, "")) << index;
  }
}

TEST_F(LevelSelectTest, ATitleWiderThanTheScreenStartsAtTheFirstColumn) {
  std::string title;
  for (int i = 0; i < 100; ++i) title += static_cast<char>('A' + i % 26);
  game.files.levelTitles[4] = title;
  StartAt("004", 4);
  Select({Key(kKeyEnter)});
  EXPECT_TRUE(RowShows(kTitleRow, 1, title.substr(0, kTextColumns)));
}

TEST_F(LevelSelectTest, OnlyLeftRightEnterAndSChooseAnything) {
  StartAt("005", 5);
  game.player.requestedDirection = kRight;  // a press left over from the menu
  Select({Arrow('o'), Arrow('u'), Key('r'), Key('l'), Key('x'), Key(kKeyEsc), Key(kKeyWithoutCharacter),
          Key(' '), Key(kKeyEnter)});
  EXPECT_EQ(Digits(), "005");
  EXPECT_EQ(game.progress.levelIndex, 5);
  EXPECT_EQ(game.progress.levelFileName, "level005.zml");
  EXPECT_EQ(game.progress.customLevel, 0);
  EXPECT_TRUE(ShowsTitle(5));
}

TEST_F(LevelSelectTest, ATypedNameIsTakenAsTypedWithTheExtension) {
  PutFile("Mine.zml", "x");
  PutFile("twice.ZML", "x");
  PutFile("Twice.zml", "x");
  const struct {
    int key;
    std::string typed;  // \b is Backspace, \x1b Esc
    std::string shown;  // what the input row shows after "? "
    std::string fileName;
  } cases[] = {
      {'s', "mymaze", "mymaze", "mymaze.zml"},
      {'S', "", "", ".zml"},
      {'s', "a,b \"c\"", "a,b \"c\"", "a,b \"c\".zml"},
      {'S', "../up", "../up", "../up.zml"},  // the loader treats it as missing
      {'s', "mymaxe\b\bze", "mymaze", "mymaze.zml"},
      {'s', "wrong\x1bright", "right", "right.zml"},
      {'s', "\x1b\b", "", ".zml"},
      // The one file that has the name in other letter case opens; of two,
      // neither does.
      {'s', "MINE", "MINE", "Mine.zml"},
      {'s', "mine", "mine", "Mine.zml"},
      {'s', "twice", "twice", "twice.zml"},
  };
  for (const auto& test : cases) {
    platform.ClearScreen();
    StartAt("007", 7);
    game.progress.customLevel = 0;
    std::vector<Press> presses = {Key(test.key)};
    for (char c : test.typed) presses.push_back(Key(static_cast<unsigned char>(c)));
    presses.push_back(Key(kKeyEnter));
    Select(presses);
    EXPECT_EQ(game.progress.levelFileName, test.fileName) << test.typed;
    EXPECT_EQ(game.progress.customLevel, 1);
    EXPECT_EQ(Digits(), "007");  // the numbered level stays as it was
    EXPECT_TRUE(RowShows(20, 26, "Enter name without extension."));
    EXPECT_TRUE(RowShows(22, 36, "? " + test.shown)) << test.typed;
    EXPECT_FALSE(platform.Cursor().shown) << "no cursor once the line is taken";
  }
}

// The cursor is the window's: the game's screen never shows it.
TEST_F(LevelSelectTest, TheLineInputHandsTheWindowItsCursor) {
  StartAt("007", 7);
  std::vector<LineCursor> seen;
  backend.SetOutputHandler([&](const ScriptEvent&) { seen.push_back(platform.Cursor()); });
  TypeKeyAt(100, 's');
  backend.Append({200'000, ScriptEvent::Kind::Screenshot, 0, {}, 0});
  TypeKeyAt(300, 'a');
  TypeKeyAt(300, 'b');
  backend.Append({400'000, ScriptEvent::Kind::Screenshot, 0, {}, 0});
  TypeKeyAt(500, kKeyEsc);
  backend.Append({600'000, ScriptEvent::Kind::Screenshot, 0, {}, 0});
  TypeKeyAt(700, kKeyEnter);
  platform.SetTextColour(11);
  SelectLevel();
  const LineCursor expected[] = {{true, 22, 38, 11}, {true, 22, 40, 11}, {true, 22, 38, 11}};
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[i], expected[i]) << i;
  EXPECT_FALSE(platform.Cursor().shown);
  EXPECT_EQ(PixelAt(38 * 8 - 4, 22 * 16 - 1), 0) << "no cursor in the framebuffer";
}

TEST_F(LevelSelectTest, TheScreenKeepsPollingWithTheDotsBlinking) {
  StartAt("003", 3);
  game.level.grid[2][2] = 'A';
  for (auto& line : game.sprites->dotBlinkImage.px) {
    for (auto& pixel : line) pixel = 9;
  }
  StartBlinkTimer();
  TypeKeyAt(1500, kKeyEnter);  // after one blink period
  StopAt(3000);
  EXPECT_NO_THROW(SelectLevel());
  StopBlinkTimer();
  EXPECT_GE(platform.NowUs(), 1'500'000);
  EXPECT_EQ(game.level.dotBlinkPhase, 1);
  EXPECT_EQ(PixelAt(31 + 15, 31 + 15), 9);
  EXPECT_EQ(game.progress.levelFileName, "level003.zml");
}

}  // namespace
