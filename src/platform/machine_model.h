// The machine model: what each platform operation costs in machine time.
//
// The game runs on a modelled PC of its day. Every platform operation adds a
// fixed cost to the machine clock, and the tick counter (18.2065 per second)
// is read off that clock. The SDL backend sleeps until real time catches up
// with machine time; the headless backend only adds the costs, so a run is
// exact and instant. These figures are the only place where the pace of the
// machine is set.
#pragma once

#include <cmath>
#include <cstdint>

using MachineUs = std::int64_t;  // machine time in microseconds since program start

// The tick counter runs 18.2065 times per second (the PC's timer interrupt).
inline constexpr double kTicksPerSecond = 18.2065;
inline constexpr double kUsPerSecond = 1e6;

// The tick counter at machine time us.
inline std::int64_t TicksAt(MachineUs us) {
  return static_cast<std::int64_t>(std::floor(static_cast<double>(us) * kTicksPerSecond / kUsPerSecond));
}

// The first microsecond of machine time at which the tick counter reads tick.
inline MachineUs TickStartUs(std::int64_t tick) {
  MachineUs us =
      static_cast<MachineUs>(std::ceil(static_cast<double>(tick) * kUsPerSecond / kTicksPerSecond));
  while (TicksAt(us) < tick) ++us;
  return us;
}

// A 30 x 30 image copy (PUT) or capture (GET) on a slow VGA card: about
// thirty of them make a turbo pass with four ghosts a third of a normal
// moving pass (whose half-step wait is 2 ticks, about 110 ms).
inline constexpr MachineUs kImageCopyUs = 1200;
inline constexpr MachineUs kImageCaptureUs = 1200;
// One plotted pixel (PSET): the 2,500 blocks of 67 plots of the enlarged
// ending picture take about a second.
inline constexpr MachineUs kPixelUs = 6;
// One pixel of a line, circle or arc outline, and one pixel of a flood fill.
inline constexpr MachineUs kLinePixelUs = 6;
inline constexpr MachineUs kFillPixelUs = 3;
// One 8 x 16 character cell printed on the text grid.
inline constexpr MachineUs kCharUs = 150;
// Clearing the whole 640 x 480 screen.
inline constexpr MachineUs kClearUs = 20000;
// One look at the keyboard buffer (INKEY$), with or without a key.
inline constexpr MachineUs kKeyPollUs = 100;
// Starting a speaker tone (the tone itself plays in the background).
inline constexpr MachineUs kToneUs = 50;
// A file opened, read or written whole.
inline constexpr MachineUs kFileUs = 5000;
