/*
 * Sends tones to the platform: Beep goes straight to the machine and then waits, while SoundTone
 * first checks soundOn and adds no wait.
 */
#include "core/sound.h"

#include "core/game_state.h"
#include "core/timing.h"
#include "platform/platform.h"

namespace {

constexpr double kBeepHertz = 800;  // the platform beep
constexpr double kBeepTicks = 4.5;
constexpr int kBeepWaitTicks = 8;

}  // namespace

void Beep() {
  Machine().Tone(kBeepHertz, kBeepTicks);
  WaitTicks(kBeepWaitTicks);
}

void SoundTone(double hertz, double ticks) {
  if (game.settings.soundOn == 1) Machine().Tone(hertz, ticks);
}
