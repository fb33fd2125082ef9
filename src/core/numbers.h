// Number rules shared by every subsystem: rounding, ticks and centred texts.
#pragma once

#include <cmath>

#include "platform/machine_model.h"

// Wherever a real number becomes a whole number (an index, a colour, a text
// column, a number of ticks) it is rounded to nearest, halves to even.
// Values beyond the range of int give its ends. Cell positions are rounded
// on every step of every figure, so this stays a few instructions.
inline int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;  // never a position or count the game makes; kept defined
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  const double whole = std::floor(value);
  const double fraction = value - whole;
  const long long rounded = static_cast<long long>(whole);
  return static_cast<int>(fraction > 0.5 || (fraction == 0.5 && (rounded & 1)) ? rounded + 1 : rounded);
}

// A wait of t seconds lasts round(t x 18.2065) clock ticks.
inline int SecondsToTicks(double seconds) { return RoundHalfEven(seconds * kTicksPerSecond); }

// A centred text of n characters starts at column 40 - n/2.
inline int CentredColumn(int length) { return RoundHalfEven(40.0 - length / 2.0); }
