/*
 * Passes waits and the blink timer on to the platform, converting seconds to ticks first.
 */
#include "core/timing.h"

#include "core/game_state.h"
#include "core/numbers.h"
#include "platform/platform.h"

namespace {

constexpr int kBlinkPeriodTicks = 18;  // BlinkDots once a second

}  // namespace

void WaitTicks(int ticks) { Machine().WaitTicks(ticks); }

// 0.05 seconds is 0.91 ticks, rounded to 1; 0.02 seconds rounds to 0.
void WaitSeconds(double seconds) { WaitTicks(SecondsToTicks(seconds)); }

void StartBlinkTimer() { Machine().StartTimer(kBlinkPeriodTicks); }

void StopBlinkTimer() { Machine().StopTimer(); }
