/*
 * Checks half-to-even rounding, text centring and the conversion of seconds to ticks, and that
 * waiting on a headless machine counts tick changes, not full tick lengths.
 */
#include <gtest/gtest.h>

#include "flow/game_state.h"
#include "flow/input.h"
#include "flow/numbers.h"
#include "platform/headless_backend.h"

TEST(Numbers, RoundHalfEven) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.4999), 1);
  EXPECT_EQ(CentredColumn(9), 36);  // "Main Menu"
  EXPECT_EQ(CentredColumn(7), 36);  // "Options"
  EXPECT_EQ(SecondsToTicks(0.095), 2);
}

TEST(MachineClock, WaitsCountTickChanges) {
  HeadlessBackend backend;
  Platform platform(backend);
  ResetGame(platform);
  platform.Spend(30000);  // part of the way into tick 0
  std::int64_t before = platform.Ticks();
  WaitTicks(3);
  EXPECT_EQ(platform.Ticks(), before + 3);
  // A count of zero returns at once, still within the same tick.
  WaitTicks(0);
  EXPECT_EQ(platform.Ticks(), before + 3);
}
