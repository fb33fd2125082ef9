/*
 * Keeps tones in a ring buffer: Queue turns ticks into a sample count at the current rate, Fill
 * counts the head tone down to 0, and Silent checks what remains.
 */
#include "platform/speaker.h"

#include <algorithm>
#include <cmath>

#include "platform/machine_model.h"

void Speaker::Queue(double hertz, double ticks) {
  if (count == kToneQueueSize || sampleRate == 0) return;
  const auto length = static_cast<std::int64_t>(std::llround(ticks / kTicksPerSecond * sampleRate));
  tones[(head + count) % kToneQueueSize] = {hertz, length};
  ++count;
}

void Speaker::Fill(std::int16_t* out, int samples) {
  for (int i = 0; i < samples; ++i) {
    // A played-out tone stays counted until another sample is wanted, so Silent must test samples
    // rather than count.
    while (count > 0 && tones[head].samples <= 0) {
      head = (head + 1) % kToneQueueSize;
      --count;
    }
    if (count == 0) {
      std::fill(out + i, out + samples, std::int16_t{0});
      phase = 0;
      return;
    }
    Tone& tone = tones[head];
    const double step = tone.hertz / sampleRate;
    // A tone beyond what the sound output can carry is inaudible on the speaker too.
    out[i] = muted || step >= 0.5 ? 0 : phase < 0.5 ? kSpeakerAmplitude : -kSpeakerAmplitude;
    // The phase carries over into the next tone, and only an empty queue resets it.
    phase += step;
    phase -= std::floor(phase);
    --tone.samples;
  }
}

bool Speaker::Silent() const {
  for (int i = 0; i < count; ++i) {
    if (tones[(head + i) % kToneQueueSize].samples > 0) return false;
  }
  return true;
}
