// Number rules shared by every subsystem: rounding and the tick clock.
#pragma once

#include <cmath>

// The clock ticks 18.2065 times per second (the PC's timer interrupt).
inline constexpr double kTicksPerSecond = 18.2065;

// Wherever a real number becomes a whole number (an index, a colour, a text
// column, a number of ticks) it is rounded to nearest, halves to even.
inline int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;  // never a position or count the game makes; kept defined
  double whole = std::floor(value);
  double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (whole > 2147483647.0) return 2147483647;
  if (whole < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(whole);
}

// A wait of t seconds lasts round(t x 18.2065) clock ticks.
inline int SecondsToTicks(double seconds) { return RoundHalfEven(seconds * kTicksPerSecond); }

// A centred text of n characters starts at column 40 - n/2.
inline int CentredColumn(int length) { return RoundHalfEven(40.0 - length / 2.0); }
