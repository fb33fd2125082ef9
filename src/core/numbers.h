// Number rules shared by every subsystem: rounding, ticks and centred texts.
#pragma once

#include <cmath>

#include "platform/machine_model.h"

// The rounding of a value known to lie strictly between int's ends, without
// a branch. Adding 1.5 x 2^52 leaves no bits below the units, so the sum is
// rounded as the hardware rounds (to nearest, halves to even; the game never
// changes the rounding mode), and taking it away again is exact.
inline int RoundWithinInt(double value) {
  constexpr double kRoundingShift = 6755399441055744.0;  // 1.5 x 2^52
  return static_cast<int>((value + kRoundingShift) - kRoundingShift);
}

// Wherever a real number becomes a whole number (an index, a colour, a text
// column, a number of ticks) it is rounded to nearest, halves to even.
// Values beyond the range of int give its ends. Cell positions are rounded
// on every step of every figure, so this stays a few instructions.
inline int RoundHalfEven(double value) {
  if (value > -2147483648.0 && value < 2147483647.0) return RoundWithinInt(value);
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return 0;  // not a number: never a position or count the game makes; kept defined
}

// A wait of t seconds lasts round(t x 18.2065) clock ticks.
inline int SecondsToTicks(double seconds) { return RoundHalfEven(seconds * kTicksPerSecond); }

// A centred text of n characters starts at column 40 - n/2.
inline int CentredColumn(int length) { return RoundHalfEven(40.0 - length / 2.0); }
