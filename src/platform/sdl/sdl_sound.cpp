#include "platform/sdl/sdl_sound.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/sdl/quiet_alsa.h"

namespace {
constexpr MachineUs kQuietUs = 2'000'000;  // microseconds of silence before the sound output rests
constexpr int kSampleRate = 44'100;        // Hz asked of the sound card
constexpr int kAudioBufferSamples = 512;   // samples per sound-card callback
}  // namespace

void SdlSound::Close() {
  if (closer_.joinable()) closer_.join();
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  audio_ = 0;
  resting_ = false;
}

void SdlSound::Open() {
  const QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenDevice()) return;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::fprintf(stderr, "%s: no sound device; playing silent\n", program_invocation_short_name);
}

bool SdlSound::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kAudioBufferSamples;
  want.callback = Fill;
  want.userdata = &speaker_;
  SDL_AudioSpec have{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio_ == 0) return false;
  speaker_.sampleRate = have.freq;
  SDL_PauseAudioDevice(audio_, 0);
  return true;
}

void SdlSound::Play(double hertz, double ticks, MachineUs realUs) {
  if (!Wake()) return;
  SDL_LockAudioDevice(audio_);
  speaker_.Queue(hertz, ticks);
  SDL_UnlockAudioDevice(audio_);
  // Tones play one after another: the speaker is silent from the end of the last.
  const MachineUs toneUs = static_cast<MachineUs>(ticks / kTicksPerSecond * kUsPerSecond);
  quietFromUs_ = std::max(quietFromUs_, realUs) + toneUs;
}

void SdlSound::SetMuted(bool muted) {
  if (audio_ != 0) SDL_LockAudioDevice(audio_);
  speaker_.muted = muted;
  if (audio_ != 0) SDL_UnlockAudioDevice(audio_);
}

// After kQuietUs of silence the output rests. Closing the device waits for
// the sound thread to finish its buffer, tens of milliseconds, so it is done
// on a thread of its own while the game goes on.
void SdlSound::RestIfQuiet(MachineUs realUs) {
  if (audio_ == 0 || realUs - quietFromUs_ < kQuietUs) return;
  SDL_LockAudioDevice(audio_);
  const bool silent = speaker_.Silent();
  SDL_UnlockAudioDevice(audio_);
  if (!silent) {
    quietFromUs_ = realUs;  // the sound card plays behind: look again later
    return;
  }
  SDL_PauseAudioDevice(audio_, 1);
  if (closer_.joinable()) closer_.join();
  closer_ = std::thread(SDL_CloseAudioDevice, audio_);
  audio_ = 0;
  resting_ = true;
}

MachineUs SdlSound::NextRestUs() const {
  return audio_ != 0 ? quietFromUs_ + kQuietUs : std::numeric_limits<MachineUs>::max();
}

void SdlSound::Pause(bool paused) {
  if (audio_ != 0) SDL_PauseAudioDevice(audio_, paused ? 1 : 0);
}

// Whether there is an output for a tone, opening a resting one. One that
// cannot be opened again leaves the game silent.
bool SdlSound::Wake() {
  if (audio_ == 0 && resting_) {
    resting_ = false;
    if (closer_.joinable()) closer_.join();
    const QuietAlsa quiet;
    OpenDevice();
  }
  return audio_ != 0;
}

void SdlSound::Fill(void* speaker, Uint8* stream, int bytes) {
  static_cast<Speaker*>(speaker)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                       bytes / static_cast<int>(sizeof(std::int16_t)));
}
