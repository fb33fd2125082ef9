// Waits and the blinkTimer. Every wait counts tick changes of the machine's
// clock, 18.2065 a second, and events are delivered at every tick. The
// blinkTimer runs BlinkDots once every 18 ticks while it is started.
#pragma once

// Waits the given number of tick changes, delivering events at every tick.
void WaitTicks(int ticks);
// Waits round(seconds x 18.2065) ticks.
void WaitSeconds(double seconds);

void StartBlinkTimer();
void StopBlinkTimer();
