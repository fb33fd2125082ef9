#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/game_state.h"
#include "core/numbers.h"
#include "core/timing.h"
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

// The rule as first written, with fmod for the parity of the whole part.
int RoundHalfEvenByFmod(double value) {
  if (std::isnan(value)) return 0;
  double whole = std::floor(value);
  double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (whole > 2147483647.0) return 2147483647;
  if (whole < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(whole);
}

TEST(Numbers, RoundHalfEvenGivesWhatTheFmodRuleGives) {
  const double edges[] = {0.0,
                          -0.0,
                          0.5,
                          -0.5,
                          1.5,
                          -1.5,
                          2147483646.5,
                          2147483647.0,
                          2147483647.5,
                          2147483648.0,
                          -2147483647.5,
                          -2147483648.0,
                          -2147483648.5,
                          -2147483649.0,
                          1e300,
                          -1e300,
                          4503599627370497.0,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::denorm_min(),
                          std::nextafter(0.5, 0.0),
                          std::nextafter(2.5, 3.0)};
  for (double value : edges) EXPECT_EQ(RoundHalfEven(value), RoundHalfEvenByFmod(value)) << value;
  std::mt19937_64 random(17);
  std::uniform_int_distribution<int> halves(-4000, 4000);
  std::uniform_real_distribution<double> anywhere(-3e9, 3e9);
  for (int i = 0; i < 100000; ++i) {
    const double half = halves(random) / 2.0, any = anywhere(random);
    ASSERT_EQ(RoundHalfEven(half), RoundHalfEvenByFmod(half)) << half;
    ASSERT_EQ(RoundHalfEven(any), RoundHalfEvenByFmod(any)) << any;
  }
}

TEST(MachineClock, WaitsCountTickChanges) {
  HeadlessBackend backend;
  Platform platform(backend);
  ResetGame(platform);
  platform.Spend(30000);  // part of the way into tick 0
  std::int64_t before = platform.Ticks();
  WaitTicks(3);
  EXPECT_EQ(platform.Ticks(), before + 3);
  WaitTicks(0);
  EXPECT_EQ(platform.Ticks(), before + 3);
}
