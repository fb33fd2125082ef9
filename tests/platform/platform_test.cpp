// The headless machine's clock and event delivery, the key queue, and the
// screenshots written as PNG.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/timing.h"
#include "maze/draw_maze.h"
#include "platform/font.h"
#include "platform/item_reader.h"
#include "platform/png_writer.h"
#include "test_support.h"

namespace {

constexpr double kUsPerTick = 1e6 / 18.2065;  // microseconds

using HeadlessDelivery = GameTest;

// A machine of its own for each case of a table, with the game attached.
struct FreshMachine {
  HeadlessBackend backend;
  std::unique_ptr<Platform> platform = std::make_unique<Platform>(backend);
  FreshMachine() {
    ResetGame(*platform);
    InstallEvents(BlinkDots);
  }
};

// A key typed at T is delivered by the first step that ends at or after T,
// and the poll that follows that step sees it; no poll before.
TEST(HeadlessClock, KeyTypedAtTIsSeenByThePollAfterTheFirstStepAtOrAfterT) {
  for (long long atMs : {0LL, 1LL, 37LL, 500LL}) {
    FreshMachine m;
    m.backend.Append({atMs * 1000, ScriptEvent::Kind::Key, 'k', {}, 0});
    m.platform->Spend(250);  // polls fall off the millisecond grid
    MachineUs polledAtUs = 0;
    int key = kNoKey;
    while (key == kNoKey) {
      polledAtUs = m.platform->NowUs();  // ReadKey pops what the steps before it delivered
      key = ReadKey();
      ASSERT_LT(m.platform->NowUs(), atMs * 1000 + 10'000) << "never delivered";
    }
    EXPECT_EQ(key, 'k');
    EXPECT_GE(polledAtUs, atMs * 1000) << atMs;
    EXPECT_LT(polledAtUs - kKeyPollUs, std::max<MachineUs>(atMs * 1000, 250))
        << "an earlier poll should have seen it: " << atMs;
  }
}

// Every operation is a step of the program's work: an event that comes due
// while it runs is delivered at its end, before it returns, never earlier.
TEST_F(HeadlessDelivery, EveryOperationEndsWithTheDeliveryOfWhatCameDue) {
  PutFile("f.dat", "1");
  Image image;
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"clear", [&] { platform.ClearScreen(); }},
      {"pixel", [&] { platform.Plot(3, 3, 1); }},
      {"line", [&] { platform.Line(0, 0, 9, 0, 1); }},
      {"circle", [&] { platform.Circle(50, 50, 9, 1); }},
      {"arc", [&] { platform.Arc(50, 50, 9, 10, 200, 2); }},
      {"fill", [&] { platform.FloodFill(50, 50, 3, 1); }},
      {"capture", [&] { image = platform.Capture(1, 1); }},
      {"image", [&] { platform.PutImage(1, 1, image); }},
      {"character", [&] { platform.PrintText(1, 1, "x"); }},
      {"tone", [&] { platform.Tone(440, 1); }},
      {"read", [&] { platform.ReadFile("f.dat", kItemFileLimit); }},
      {"write", [&] { platform.WriteFile("g.dat", "2"); }},
      {"delete", [&] { platform.DeleteEmptyFile("f.dat"); }},
      {"key poll", [&] { platform.PopKey(); }},
      {"key test", [&] { platform.KeyWaiting(); }},
      {"clock", [&] { platform.IdleUntilNextTick(); }},
  };
  for (const auto& [name, operation] : operations) {
    MachineUs deliveredAtUs = -1;
    platform.SetArrowHandler([&](int) { deliveredAtUs = platform.NowUs(); });
    const MachineUs startUs = platform.NowUs();
    backend.Append({startUs + 1, ScriptEvent::Kind::Arrow, kScanLeft, {}, 0});
    TypeKeyAt(0, 'k');  // long due: it enters the queue with the arrow
    operation();
    EXPECT_GT(platform.NowUs(), startUs) << name << " takes machine time";
    EXPECT_EQ(deliveredAtUs, platform.NowUs()) << name;
    EXPECT_TRUE(platform.KeyQueued()) << name;
    while (platform.KeyQueued()) platform.PopKey();
  }
}

// A string is printed one character, one step, at a time.
TEST_F(HeadlessDelivery, EachCharacterIsAStepOfItsOwn) {
  std::vector<MachineUs> deliveries;
  platform.SetArrowHandler([&](int) { deliveries.push_back(platform.NowUs()); });
  PressArrowAt(0, kScanUp);
  backend.Append({kCharUs + 1, ScriptEvent::Kind::Arrow, kScanUp, {}, 0});
  platform.PrintText(1, 1, "abc");
  EXPECT_EQ(deliveries, (std::vector<MachineUs>{kCharUs, 2 * kCharUs}));
}

// Events behave like interrupts that never nest: what comes due while the
// timer's handler draws is delivered when the handler is done, at the same
// step; a step that took no machine time delivers nothing.
TEST_F(HeadlessDelivery, HandlersAreNeverInterruptedAndTimelessStepsDeliverNothing) {
  MachineUs arrowAtUs = -1;
  int handlerRuns = 0;
  platform.SetArrowHandler([&](int) { arrowAtUs = platform.NowUs(); });
  platform.SetTimerHandler([&] {
    ++handlerRuns;
    for (int i = 0; i < 3; ++i) platform.PutImage(100, 100, Image{});
    EXPECT_EQ(arrowAtUs, -1) << "delivered inside the handler";
  });
  platform.StartTimer(1);
  const auto tickUs = static_cast<MachineUs>(std::ceil(kUsPerTick));  // the first tick change
  backend.Append({tickUs + 1, ScriptEvent::Kind::Arrow, kScanUp, {}, 0});
  platform.IdleUntilNextTick();
  EXPECT_EQ(handlerRuns, 1);
  EXPECT_EQ(arrowAtUs, tickUs + 3 * kImageCopyUs);
  EXPECT_EQ(platform.NowUs(), arrowAtUs);

  platform.StopTimer();
  arrowAtUs = -1;
  backend.Append({platform.NowUs(), ScriptEvent::Kind::Arrow, kScanDown, {}, 0});
  platform.FloodFill(0, 0, 0, 0);  // a seed on the border colour: no pixel, no time
  EXPECT_EQ(arrowAtUs, -1);
  platform.Plot(0, 0, 1);
  EXPECT_EQ(arrowAtUs, platform.NowUs());
}

TEST_F(HeadlessDelivery, ArrowsDuringAWaitLastOneCounts) {
  PressArrowAt(30, kScanUp);
  PressArrowAt(40, kScanLeft);
  WaitTicks(1);  // ends at 54.9 ms, the wait's only delivery point after both
  EXPECT_EQ(game.player.requestedDirection, kLeft);
  EXPECT_FALSE(platform.KeyQueued()) << "arrows never reach the key queue";
}

// A wait of n ticks is n changes of the tick counter: it ends exactly at the
// n-th change, whatever part of a tick had run when it began.
TEST(HeadlessClock, WaitsCountTickChanges) {
  struct Case {
    MachineUs startUs;
    int ticks;
  };
  const Case cases[] = {{0, 1}, {0, 18}, {1, 1}, {27'000, 1}, {54'924, 1}, {54'925, 2}, {1'000'000, 36}};
  for (const Case& c : cases) {
    FreshMachine m;
    m.platform->Spend(c.startUs);
    const std::int64_t before = m.platform->Ticks();
    WaitTicks(c.ticks);
    EXPECT_EQ(m.platform->Ticks(), before + c.ticks) << c.startUs << " + " << c.ticks;
    // The wait stops at the change itself, not somewhere inside the tick.
    FreshMachine probe;
    probe.platform->Spend(m.platform->NowUs() - 1);
    EXPECT_EQ(probe.platform->Ticks(), before + c.ticks - 1) << c.startUs << " + " << c.ticks;
  }
}

TEST_F(HeadlessDelivery, AWaitsFirstTickMayBeShortAndZeroTicksReturnAtOnce) {
  platform.Spend(50'000);  // most of tick 0 has run
  const MachineUs start = platform.NowUs();
  WaitTicks(0);
  EXPECT_EQ(platform.NowUs(), start);
  WaitTicks(1);
  EXPECT_LT(platform.NowUs() - start, 5'000);
  WaitSeconds(1);  // 18 ticks
  EXPECT_NEAR(static_cast<double>(platform.NowUs() - start), 5'000 + 18 * kUsPerTick, 5'000);
}

TEST_F(HeadlessDelivery, TheKeyQueueHoldsFifteenKeysInTypingOrder) {
  for (int round = 0; round < 2; ++round) {  // the second round after the ring has wrapped
    for (int i = 0; i < kKeyQueueSize + 5; ++i) platform.TypeKey('a' + i);
    EXPECT_TRUE(platform.KeyQueueFull());
    for (int i = 0; i < kKeyQueueSize; ++i) EXPECT_EQ(platform.PopKey(), 'a' + i) << i;
    EXPECT_EQ(platform.PopKey(), kNoKey) << "the keys beyond fifteen were dropped";
  }
}

// A script types like a typist who waits while the buffer is full: every
// character arrives, in order, and what follows the keys waits behind them.
TEST_F(HeadlessDelivery, ScriptedKeysWaitForRoomInTheQueue) {
  const std::string name = "A name of twenty-two";
  for (char c : name) TypeKeyAt(0, c);
  PressArrowAt(0, kScanRight);
  platform.Spend(1);
  EXPECT_TRUE(platform.KeyQueueFull());
  EXPECT_EQ(game.player.requestedDirection, kNoDirection) << "behind the waiting keys";
  std::string typed;
  for (int key = ReadKey(); key != kNoKey; key = ReadKey()) typed += static_cast<char>(key);
  EXPECT_EQ(typed, name);
  EXPECT_EQ(game.player.requestedDirection, kRight);
}

// F1 reaches a program that tells function keys apart; the game, which never
// asks, sees every key without a character as one.
TEST_F(HeadlessDelivery, FunctionKeysAreToldApartOnlyWhenAsked) {
  platform.TypeKey(kKeyF1);
  EXPECT_EQ(platform.PopKey(), kKeyWithoutCharacter);
  platform.TellFunctionKeys(true);
  platform.TypeKey(kKeyF1);
  platform.TypeKey(kKeyWithoutCharacter);
  EXPECT_EQ(platform.PopKey(), kKeyF1);
  EXPECT_EQ(platform.PopKey(), kKeyWithoutCharacter);
}

// Pointer events reach the handler in their order with the keys around them,
// at the end of the step they came due in.
TEST_F(HeadlessDelivery, PointerEventsAreDeliveredInOrderWhileAHandlerIsSet) {
  EXPECT_FALSE(platform.WantsPointer());
  std::vector<PointerEvent> seen;
  platform.SetPointerHandler([&](const PointerEvent& pointer) { seen.push_back(pointer); });
  EXPECT_TRUE(platform.WantsPointer());
  backend.Append({1000, ScriptEvent::Kind::Pointer, 0, {}, 0, {10, 20, kPointerLeft}});
  TypeKeyAt(1, 'k');
  backend.Append({2000, ScriptEvent::Kind::Pointer, 0, {}, 0, {11, 21, 0}});
  platform.Spend(1500);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (PointerEvent{10, 20, kPointerLeft}));
  EXPECT_EQ(platform.PopKey(), 'k');
  platform.Spend(1000);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], (PointerEvent{11, 21, 0}));
}

// A close request ends the program, unless it holds unsaved work: then the
// request is thrown for the program to ask first. The backend hears of the
// unsaved work each time it changes.
TEST(HeadlessClose, ACloseEndsTheProgramUnlessWorkIsUnsaved) {
  struct Backend : HeadlessBackend {
    std::vector<bool> told;
    void UnsavedWorkChanged(bool unsaved) override { told.push_back(unsaved); }
  } backend;
  auto platform = std::make_unique<Platform>(backend);
  EXPECT_THROW(platform->RequestClose(), ProgramEnd);
  platform->HoldUnsavedWork(true);
  platform->HoldUnsavedWork(true);
  EXPECT_THROW(platform->RequestClose(), CloseRequest);
  platform->HoldUnsavedWork(false);
  EXPECT_THROW(platform->RequestClose(), ProgramEnd);
  EXPECT_EQ(backend.told, (std::vector<bool>{true, false}));
}

// Files kept in memory for a while (the level editor's test game): reads
// find them first, writes and deletions stay in memory, and once the keeping
// stops the directory is read again, as it was all along.
TEST_F(HeadlessDelivery, FilesKeptInMemoryForAWhileLeaveTheDirectoryAsItWas) {
  constexpr std::size_t kLimit = 64;  // bytes
  PutFile("disk.dat", "on disk");
  platform.KeepFilesInMemory({{"level.zml", "in memory"}});
  EXPECT_TRUE(platform.KeepsFilesInMemory());
  EXPECT_TRUE(platform.WriteFile("disk.dat", "changed"));
  platform.KeepFilesInMemory({{"more.zml", "also"}});
  EXPECT_EQ(platform.ReadFile("level.zml", kLimit).bytes, "in memory") << "kept files stay as more come";
  EXPECT_EQ(platform.ReadFile("disk.dat", kLimit).bytes, "changed");
  platform.StopKeepingFilesInMemory();
  EXPECT_FALSE(platform.KeepsFilesInMemory());
  EXPECT_EQ(platform.ReadFile("disk.dat", kLimit).bytes, "on disk");
  EXPECT_EQ(platform.ReadFile("level.zml", kLimit).problem, ReadProblem::Missing);
  EXPECT_FALSE(std::filesystem::exists(dir / "level.zml"));
}

TEST_F(HeadlessDelivery, ReadKeyNeverWaits) {
  const MachineUs start = platform.NowUs();
  EXPECT_EQ(ReadKey(), kNoKey);
  EXPECT_EQ(platform.NowUs() - start, kKeyPollUs) << "one poll's cost, no more";
  EXPECT_FALSE(KeyWaiting());
}

// Reads a PNG back as RGB with libpng.
bool ReadPng(const std::string& path, png_uint_32& width, png_uint_32& height,
             std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  width = image.width;
  height = image.height;
  rgb.resize(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

TEST_F(HeadlessDelivery, ScreenshotIsTheScreenInPaletteColours) {
  // Every colour, at the corners and in a band across the screen, and text.
  auto screen = std::make_unique<Framebuffer>();
  for (int x = 0; x < kScreenWidth; ++x) {
    for (int y = 200; y < 216; ++y) screen->pixels[y][x] = static_cast<std::uint8_t>(x / 40);
  }
  screen->pixels[0][0] = 15;
  screen->pixels[kScreenHeight - 1][kScreenWidth - 1] = 14;
  screen->DrawChar(1, 80, 'Z', 12);
  ASSERT_TRUE(WritePng(*screen, "shot.png"));

  png_uint_32 width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(ReadPng("shot.png", width, height, rgb));
  ASSERT_EQ(width, static_cast<png_uint_32>(kScreenWidth));
  ASSERT_EQ(height, static_cast<png_uint_32>(kScreenHeight));
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint8_t* px = &rgb[(static_cast<std::size_t>(y) * kScreenWidth + x) * 3];
      const std::uint32_t expected = kVgaPalette[screen->pixels[y][x]];
      const std::uint32_t got = (px[0] << 16) | (px[1] << 8) | px[2];
      if (got != expected && ++wrong < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(HeadlessDelivery, AScreenshotThatCannotBeWrittenSaysSo) {
  auto screen = std::make_unique<Framebuffer>();
  EXPECT_FALSE(WritePng(*screen, "no-such-directory/shot.png"));
  EXPECT_FALSE(std::filesystem::exists("no-such-directory"));
}

// The font is Terminus converted to 8 x 16 Latin-1: spot checks that the
// conversion put glyphs where they belong.
TEST(Font, GlyphsSitInTheirCells) {
  auto rows = [](unsigned char c) {
    int inked = 0;
    for (std::uint8_t row : kFont8x16[c]) inked += row != 0;
    return inked;
  };
  EXPECT_EQ(rows(' '), 0);
  EXPECT_EQ(rows(0xA0), 0) << "no-break space";
  for (int c : std::initializer_list<int>{'A', 'Z', 'a', 'g', '0', '?', '.', 0xE9 /* e acute */,
                                          0xD6 /* O umlaut */}) {
    EXPECT_GT(rows(static_cast<unsigned char>(c)), 0) << c;
  }
  // Capitals stand on the baseline; "g" reaches below it, "." sits on it.
  auto lowest = [](unsigned char c) {
    int row = -1;
    for (int y = 0; y < kCharHeight; ++y) row = kFont8x16[c][y] ? y : row;
    return row;
  };
  EXPECT_EQ(lowest('A'), lowest('.'));
  EXPECT_GT(lowest('g'), lowest('A'));
  EXPECT_NE(std::vector<std::uint8_t>(kFont8x16['O'], kFont8x16['O'] + 16),
            std::vector<std::uint8_t>(kFont8x16['0'], kFont8x16['0'] + 16));
}

}  // namespace
