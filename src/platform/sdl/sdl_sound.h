// The speaker on the sound card: a square wave played by SDL's sound thread,
// which reads the speaker under the device's lock. While the speaker is
// silent the output rests (its device closed, so that the thread no longer
// wakes to play silence), and the next tone opens it again.
#pragma once

#include <SDL.h>

#include <limits>
#include <thread>

#include "platform/machine_model.h"
#include "platform/speaker.h"

class SdlSound {
 public:
  SdlSound() = default;
  ~SdlSound() { Close(); }
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // Opens the sound output; without a sound card the game runs silent, and
  // says so once.
  void Open();
  // Closes the output, before SDL itself is shut.
  void Close();
  // The output is open: there is a sound card, and the speaker has not been
  // silent long enough for the output to rest.
  bool IsOpen() const { return audio_ != 0; }
  // Real time starts again from 0 (a new run of the program).
  void Restart() { quietFromUs_ = 0; }
  // Queues a tone at real time realUs, opening a resting output.
  void Play(double hertz, double ticks, MachineUs realUs);
  // F9: the tones go on unheard.
  void SetMuted(bool muted);
  // Rests the output once the speaker has been silent long enough.
  void RestIfQuiet(MachineUs realUs);
  // The real time at which a silent output may come to rest (a sleeping
  // window wakes for it).
  MachineUs NextRestUs() const;
  // Stops and starts the sound thread while the window is in the background.
  void Pause(bool paused);

 private:
  bool OpenDevice();
  bool Wake();
  static void Fill(void* speaker, Uint8* stream, int bytes);

  SDL_AudioDeviceID audio_ = 0;
  Speaker speaker_;
  bool resting_ = false;       // the output is closed while the speaker is silent
  std::thread closer_;         // closes the resting output's device
  MachineUs quietFromUs_ = 0;  // real time from which the speaker is silent
};
