// The pacer on a window of simulated real time: a machine infinitely fast,
// whose real time moves only while it sleeps (by the sleep's length, or to the
// moment a key comes). A machine that only polls and waits sleeps until the
// next moment anything but a key can change (a timer handler's run, the end
// of a wait, a second at most); a key ends the sleep, and is handed over at
// the step the machine would have reached awake; machine times never change.
#include "platform/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace {

constexpr MachineUs kSecondUs = 1'000'000;  // microseconds
constexpr MachineUs kNever = std::numeric_limits<MachineUs>::max();
constexpr int kBlinkTicks = 18;     // ticks between the timer's runs, as the game's blink
constexpr int kHandlerCopies = 50;  // image copies of the timer's handler (60 ms)

struct Handed {
  MachineUs machineUs;  // the step's machine time
  int key;
};

class SimulatedWindow : public Backend, private PacedWindow {
 public:
  // A key comes at real time atUs (in the order of their times).
  void KeyComesAt(MachineUs atUs, int key) { coming_.push_back({atUs, key}); }

  Pacer pacer{*this};
  MachineUs realUs = 0;                // real time since machine time 0
  int wakeUps = 0;                     // sleeps that ended (each a wake-up of the process)
  MachineUs sleptUs = 0;               // real time asked to sleep for, in all
  MachineUs longestRunUs = kNever;     // the page's: a turn for the browser
  std::vector<Handed> handed;          // keys handed over, in order
  std::vector<MachineUs> came;         // the real times at which the handed keys came
  std::vector<MachineUs> presentedUs;  // the real times of the presents that showed drawn rows

  void MachineTimeAdvanced(MachineUs nowUs, StepKind kind, Framebuffer& screen) override {
    pacer.Advanced(nowUs, kind, screen);
  }
  void Deliver(MachineUs nowUs, Platform& platform) override {
    if (!pacer.InputDue(nowUs)) return;
    for (const auto& [atUs, key] : waiting_) {
      platform.TypeKey(key);
      handed.push_back({nowUs, key});
      came.push_back(atUs);
    }
    waiting_.clear();
  }
  void StartTone(double, double, MachineUs) override {}
  void FileChanged(std::string_view, std::string_view, MachineUs) override {}
  void ProgramEnding(int, MachineUs) override {}
  std::uint32_t RandomSeed() override { return 1; }

 private:
  MachineUs RealUs() override { return realUs; }
  void SetRealUs(MachineUs us) override { realUs = us; }
  bool AwaitEvents(MachineUs waitUs) override {
    ++wakeUps;
    sleptUs += waitUs;
    const MachineUs untilUs = realUs + waitUs;
    if (coming_.empty() || coming_.front().first > untilUs) {
      realUs = untilUs;
      return false;
    }
    realUs = std::max(realUs, coming_.front().first);
    waiting_.push_back(coming_.front());
    coming_.pop_front();
    return true;
  }
  void Present(Framebuffer& screen) override {
    if (!screen.TakeChangedRows().Empty()) presentedUs.push_back(realUs);
  }
  bool MorePending(MachineUs) const override { return false; }
  MachineUs LongestRunUs() const override { return longestRunUs; }

  std::deque<std::pair<MachineUs, int>> coming_;
  std::vector<std::pair<MachineUs, int>> waiting_;
};

class PacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = std::make_unique<Platform>(window);
    window.pacer.Attach(*platform);
  }
  // The game's blink: the timer's handler copies images for 60 ms.
  void StartBlinking() {
    platform->SetTimerHandler([this] {
      aheadUs.push_back(platform->NowUs() - window.realUs);
      for (int copy = 0; copy < kHandlerCopies; ++copy) platform->PutImage(0, 0, Image{});
    });
    platform->StartTimer(kBlinkTicks);
  }
  // A menu: polls until machine time reaches untilUs; the keys it took.
  std::vector<int> PollUntil(MachineUs untilUs) {
    std::vector<int> keys;
    while (platform->NowUs() < untilUs) {
      if (const int key = platform->PopKey(); key != kNoKey) keys.push_back(key);
    }
    return keys;
  }

  SimulatedWindow window;
  std::unique_ptr<Platform> platform;
  std::vector<MachineUs> aheadUs;  // machine time less real time at each run of the handler
};

TEST_F(PacerTest, APollingMachineSleepsOnlyForItsTimerAndKeepsPace) {
  StartBlinking();
  PollUntil(20 * kSecondUs);
  // Once to each run of the handler and a few times while it draws ahead of
  // real time, not at each of the 18 tick changes a second; and the handler
  // runs when real time reaches its machine time.
  EXPECT_LE(window.wakeUps, 20 * 5);
  ASSERT_EQ(aheadUs.size(), 20u);
  for (MachineUs ahead : aheadUs) {
    EXPECT_GE(ahead, 0);
    EXPECT_LE(ahead, kKeyPollUs);
  }
}

// The handler's drawing is shown whole, in one present once real time has
// reached its end, not frame by frame as it draws (nor before it is done).
TEST_F(PacerTest, AHandlersDrawingIsShownWholeWhenRealTimeReachesItsEnd) {
  std::vector<MachineUs> endsUs;
  platform->SetTimerHandler([this, &endsUs] {
    for (int copy = 0; copy < kHandlerCopies; ++copy) platform->PutImage(0, 0, Image{});
    endsUs.push_back(platform->NowUs());
  });
  platform->StartTimer(kBlinkTicks);
  PollUntil(5 * kSecondUs + 500'000);
  ASSERT_EQ(endsUs.size(), 5u);
  ASSERT_EQ(window.presentedUs.size(), 1 + endsUs.size()) << "the screen as it started, then once a run";
  for (std::size_t run = 0; run < endsUs.size(); ++run) {
    EXPECT_GE(window.presentedUs[1 + run], endsUs[run]) << "run " << run;
    EXPECT_LE(window.presentedUs[1 + run], endsUs[run] + Pacer::kFrameUs) << "run " << run;
  }
}

// An answer to a key that still waits to be shown when the handler begins
// is shown while the handler draws, not held back for the handler's end.
TEST_F(PacerTest, AnAnswerDrawnAsAHandlerBeginsIsNotHeldBackForIt) {
  StartBlinking();
  const MachineUs blinkUs = TickStartUs(2 * kBlinkTicks);  // the second run of the handler
  const MachineUs blinkEndUs = blinkUs + kHandlerCopies * kImageCopyUs;
  window.KeyComesAt(blinkUs - 2'000, 'x');
  MachineUs answeredUs = 0;
  while (platform->NowUs() < blinkUs + kSecondUs / 2) {
    if (platform->PopKey() == kNoKey) continue;
    platform->PutImage(0, 0, Image{});  // the answer, whose second copy ends after the handler's due time
    platform->PutImage(0, 0, Image{});
    answeredUs = platform->NowUs();
  }
  ASSERT_GT(answeredUs, blinkUs) << "the handler ran within the answer";
  const auto shown = std::find_if(window.presentedUs.begin(), window.presentedUs.end(),
                                  [&](MachineUs us) { return us >= blinkUs - 2'000; });
  ASSERT_NE(shown, window.presentedUs.end());
  EXPECT_LT(*shown, blinkEndUs - Pacer::kFrameUs) << "the answer waited for the handler's end";
}

TEST_F(PacerTest, WithoutATimerAPollingMachineSleepsASecondAtATime) {
  PollUntil(10 * kSecondUs);
  EXPECT_LE(window.wakeUps, 12);
}

TEST_F(PacerTest, AWaitSleepsToItsEnd) {
  platform->WaitTicks(1);  // the first sleep, while the machine still counts as busy
  const int before = window.wakeUps;
  platform->WaitTicks(180);
  EXPECT_LE(window.wakeUps - before, 2);
  EXPECT_EQ(platform->NowUs(), TickStartUs(181));
  EXPECT_EQ(window.realUs, platform->NowUs()) << "the wait ended when real time reached its end";
}

// A key that comes while the machine sleeps is handed over at the first poll
// at or after the moment it came, ahead of a timer run due after it; one that
// comes while the timer's handler runs, when it is done (at the poll after
// it, the handler having run ahead of real time to its end); one that
// comes before the tick change the machine ran on to after the last key, at
// that tick change, and real time comes forward to it.
TEST_F(PacerTest, AKeyIsHandedOverWhereItCame) {
  StartBlinking();
  const MachineUs blinkUs = TickStartUs(3 * kBlinkTicks);                // the third run of the handler
  const MachineUs blinkEndUs = blinkUs + kHandlerCopies * kImageCopyUs;  // and its end, at most a poll later
  const MachineUs nextTickUs = TickStartUs(TicksAt(3'500'000) + 1);      // the first tick change after 3.5 s
  struct Case {
    MachineUs comesUs;          // real time
    MachineUs firstUs, lastUs;  // the machine times it may be handed over at
  } cases[] = {{1'234'500, 1'234'500, 1'234'600},
               {blinkUs - 10'000, blinkUs - 10'000, blinkUs - 9'900},
               {blinkUs + 20'000, blinkEndUs, blinkEndUs + 2 * kKeyPollUs},
               {3'500'000, 3'500'000, 3'500'100},
               {3'510'000, nextTickUs, nextTickUs + kKeyPollUs},
               {7'654'321, 7'654'321, 7'654'421}};
  for (const Case& key : cases) window.KeyComesAt(key.comesUs, 'k');
  const std::vector<int> keys = PollUntil(10 * kSecondUs);
  EXPECT_EQ(keys.size(), std::size(cases));
  ASSERT_EQ(window.handed.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_GE(window.handed[i].machineUs, cases[i].firstUs) << "key " << i;
    EXPECT_LE(window.handed[i].machineUs, cases[i].lastUs) << "key " << i;
  }
}

// Every tick of a wait is a tick change at which the machine could rest
// again: a key that comes during a long wait is handed over at the first tick
// after it came, not at the end of the wait.
TEST_F(PacerTest, AKeyDuringAWaitIsHandedOverAtTheNextTick) {
  platform->WaitTicks(1);
  window.KeyComesAt(1'000'000, 'k');
  platform->WaitTicks(60);
  ASSERT_EQ(window.handed.size(), 1u);
  EXPECT_EQ(window.handed[0].machineUs, TickStartUs(TicksAt(1'000'000) + 1));
  EXPECT_EQ(platform->PopKey(), 'k');
}

// While the program has work between the machine's steps (the editor's
// trial games, each taking real time and no machine time), the machine never
// sleeps, however fast or slow the work, also where the window needs turns
// (the page's browser: turns of no length); once it is done, the machine
// rests a second at a time again.
TEST(Pacer, WorkBetweenStepsRunsAtFullSpeedAndThenTheMachineRests) {
  constexpr MachineUs kPageTurnUs = 50'000;
  const struct {
    MachineUs workUs;  // real time per piece of work
    MachineUs longestRunUs;
  } cases[] = {{0, kNever},     {40, kNever},      {500, kNever},
               {3'000, kNever}, {40, kPageTurnUs}, {500, kPageTurnUs}};
  for (const auto& [workUs, longestRunUs] : cases) {
    SCOPED_TRACE(std::to_string(workUs) + " us a piece" +
                 (longestRunUs == kNever ? "" : ", the page's turns"));
    SimulatedWindow window;
    window.longestRunUs = longestRunUs;
    Platform platform(window);
    window.pacer.Attach(platform);
    platform.HoldWorkBetweenSteps(true);
    for (int piece = 0; piece < 3'000; ++piece) {  // 300 ms of polls: several tick changes
      platform.PopKey();
      window.realUs += workUs;
    }
    EXPECT_EQ(window.sleptUs, 0);
    platform.HoldWorkBetweenSteps(false);
    const int wakeUps = window.wakeUps;
    while (platform.NowUs() < 10 * kSecondUs) platform.PopKey();
    EXPECT_LE(window.wakeUps - wakeUps, 12);
  }
}

// The machine's own times are those of a run without a window: the timer runs
// every 18 ticks, however the window slept.
TEST_F(PacerTest, MachineTimesAreTheSameAsWithoutAWindow) {
  std::vector<MachineUs> runsUs;
  platform->SetTimerHandler([&] { runsUs.push_back(platform->NowUs()); });
  platform->StartTimer(kBlinkTicks);
  window.KeyComesAt(500'000, 'x');
  PollUntil(5 * kSecondUs);
  ASSERT_EQ(runsUs.size(), 5u);
  for (std::size_t run = 0; run < runsUs.size(); ++run) {
    const MachineUs dueUs = TickStartUs(kBlinkTicks * static_cast<std::int64_t>(run + 1));
    EXPECT_GE(runsUs[run], dueUs);
    EXPECT_LT(runsUs[run], dueUs + kKeyPollUs);
  }
}

}  // namespace
