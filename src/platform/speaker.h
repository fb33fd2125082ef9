// The PC speaker as a square wave: tones queue behind one another and a
// backend's sound output turns them into samples, one tone after another,
// and silence when none is left. A backend with a sound thread calls Queue
// and Fill under its own lock.
#pragma once

#include <cstdint>

inline constexpr int kToneQueueSize = 256;               // tones waiting to play
inline constexpr std::int16_t kSpeakerAmplitude = 4000;  // of 32767: the speaker's loudness

struct Speaker {
  struct Tone {
    double hertz = 0;
    std::int64_t samples = 0;  // samples still to play
  };
  Tone tones[kToneQueueSize];
  int head = 0;
  int count = 0;
  double phase = 0;    // of the square wave, 0 to 1
  int sampleRate = 0;  // Hz; 0 while there is no sound output
  bool muted = false;  // the player's mute: the tones play on, unheard

  // Queues a tone behind the others (dropped when the queue is full or there
  // is no sound output).
  void Queue(double hertz, double ticks);
  // The next samples of the queued tones.
  void Fill(std::int16_t* out, int samples);
  // No tone has samples left to play.
  bool Silent() const;
};
