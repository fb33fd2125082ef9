#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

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

// Every half from -2^22 to 2^22 (the positions of figures and every whole
// number the game counts, with room to spare), the neighbours of each half
// from -64 to 64 and of int's ends, and a million doubles drawn from every
// bit pattern and a million from int's range.
TEST(Numbers, RoundHalfEvenGivesWhatTheFmodRuleGives) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0,
                                -0.0,
                                1e300,
                                -1e300,
                                4503599627370497.0,
                                kInfinity,
                                -kInfinity,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min()};
  for (double end : {2147483647.0, -2147483648.0}) {
    for (double offset : {-1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5}) values.push_back(end + offset);
  }
  for (int twice = -128; twice <= 128; ++twice) {
    values.push_back(std::nextafter(twice / 2.0, -kInfinity));
    values.push_back(std::nextafter(twice / 2.0, kInfinity));
  }
  for (double end : {2147483647.0, -2147483648.0}) {
    values.push_back(std::nextafter(end, -kInfinity));
    values.push_back(std::nextafter(end, kInfinity));
  }
  for (double value : values) EXPECT_EQ(RoundHalfEven(value), RoundHalfEvenByFmod(value)) << value;
  for (int twice = -(1 << 23); twice <= 1 << 23; ++twice) {
    ASSERT_EQ(RoundHalfEven(twice / 2.0), RoundHalfEvenByFmod(twice / 2.0)) << twice / 2.0;
  }
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> anywhere(-3e9, 3e9);
  for (int i = 0; i < 1'000'000; ++i) {
    const std::uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    const double inRange = anywhere(random);
    ASSERT_EQ(RoundHalfEven(any), RoundHalfEvenByFmod(any)) << any;
    ASSERT_EQ(RoundHalfEven(inRange), RoundHalfEvenByFmod(inRange)) << inRange;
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
