#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "flow/numbers.h"

namespace {

constexpr const char* kWindowTitle = "ZOKII";
constexpr int kDefaultScale = 2;                  // window scale when the display cannot tell
constexpr int kWindowFrame = 64;                  // pixels kept free for the title bar and panel
constexpr MachineUs kFrameUs = 16'667;            // microseconds: present at most 60 times a second
constexpr MachineUs kSleepLeadUs = 4'000;         // microseconds ahead of real time before sleeping
constexpr MachineUs kSleepSliceUs = 10'000;       // microseconds: longest sleep between looks at events
constexpr MachineUs kPumpIntervalUs = 1'000;      // microseconds between looks at SDL's events
constexpr MachineUs kMostLagUs = 100'000;         // microseconds the machine may fall behind real time
constexpr int kSampleRate = 44'100;               // Hz asked of the sound card
constexpr int kAudioBufferSamples = 512;          // samples per sound-card callback
constexpr std::int16_t kSpeakerAmplitude = 4000;  // of 32767: the speaker's loudness
constexpr std::uint32_t kOpaque = 0xFF000000;     // ARGB alpha
constexpr int kPaletteMask = 15;                  // the 16 palette entries
constexpr int kFirstControlLetter = 1;            // Ctrl+A types character 1
constexpr int kLatin1Limit = 256;                 // character codes the game can show

bool IsArrowScanCode(SDL_Scancode scan, int& pcScan) {
  switch (scan) {
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_KP_8: pcScan = kScanUp; return true;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_KP_2: pcScan = kScanDown; return true;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_KP_4: pcScan = kScanLeft; return true;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_KP_6: pcScan = kScanRight; return true;
    default: return false;
  }
}

// Shift, Ctrl, Alt and the lock keys put nothing into the key queue.
bool IsModifierKey(SDL_Scancode scan) {
  return (scan >= SDL_SCANCODE_LCTRL && scan <= SDL_SCANCODE_RGUI) || scan == SDL_SCANCODE_CAPSLOCK ||
         scan == SDL_SCANCODE_NUMLOCKCLEAR || scan == SDL_SCANCODE_SCROLLLOCK || scan == SDL_SCANCODE_MODE ||
         scan == SDL_SCANCODE_UNKNOWN;
}

bool IsEnter(SDL_Scancode scan) { return scan == SDL_SCANCODE_RETURN || scan == SDL_SCANCODE_KP_ENTER; }

// F11 and Alt+Enter switch full screen on and off; they are not typed keys.
bool IsFullScreenToggle(const SDL_KeyboardEvent& key) {
  return key.keysym.scancode == SDL_SCANCODE_F11 ||
         (IsEnter(key.keysym.scancode) && (key.keysym.mod & KMOD_ALT));
}

// The character code of keys that have one but send no text: Enter, Esc,
// Backspace, Tab and the Ctrl+letter control characters. 0 for others.
int ControlCharacter(const SDL_KeyboardEvent& key) {
  if (IsEnter(key.keysym.scancode)) return kKeyEnter;
  switch (key.keysym.sym) {
    case SDLK_ESCAPE: return kKeyEsc;
    case SDLK_BACKSPACE: return kKeyBackspace;
    case SDLK_TAB: return '\t';
    default: break;
  }
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) && !(key.keysym.mod & KMOD_ALT);
  if (ctrl && key.keysym.sym >= SDLK_a && key.keysym.sym <= SDLK_z) {
    return kFirstControlLetter + (key.keysym.sym - SDLK_a);
  }
  return 0;
}

// The next character of UTF-8 text as a code point; advances text.
std::uint32_t NextCodePoint(const char*& text) {
  const unsigned char lead = static_cast<unsigned char>(*text++);
  int follow = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  std::uint32_t code = follow == 0 ? lead : lead & (0x3F >> follow);
  for (; follow > 0 && (static_cast<unsigned char>(*text) & 0xC0) == 0x80; --follow) {
    code = (code << 6) | (static_cast<unsigned char>(*text++) & 0x3F);
  }
  return code;
}

// Fills the sound card's buffer with the square wave of the queued tones,
// one after another; silence when none is left.
void FillSpeaker(void* userdata, Uint8* stream, int bytes) {
  auto& speaker = *static_cast<SdlBackend::Speaker*>(userdata);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const int samples = bytes / static_cast<int>(sizeof(std::int16_t));
  for (int i = 0; i < samples; ++i) {
    while (speaker.count > 0 && speaker.tones[speaker.head].samples <= 0) {
      speaker.head = (speaker.head + 1) % kToneQueueSize;
      --speaker.count;
    }
    if (speaker.count == 0) {
      std::fill(out + i, out + samples, std::int16_t{0});
      speaker.phase = 0;
      return;
    }
    SdlBackend::Speaker::Tone& tone = speaker.tones[speaker.head];
    const double step = tone.hertz / speaker.sampleRate;
    // A tone beyond what the card can carry is inaudible on the speaker too.
    out[i] = step >= 0.5 ? 0 : speaker.phase < 0.5 ? kSpeakerAmplitude : -kSpeakerAmplitude;
    speaker.phase += step;
    speaker.phase -= std::floor(speaker.phase);
    --tone.samples;
  }
}

}  // namespace

SdlBackend::SdlBackend()
    : shown_(std::make_unique<Framebuffer>()),
      pixels_(std::make_unique<std::uint32_t[]>(kScreenWidth * kScreenHeight)),
      epoch_(std::chrono::steady_clock::now()) {}

SdlBackend::~SdlBackend() {
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlBackend::Open() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no display: ") + SDL_GetError();
    return false;
  }
  if (!OpenWindow()) {
    error_ = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // Only keys and window events matter; the rest never enters SDL's queue.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  SDL_StartTextInput();
  OpenSpeaker();
  return true;
}

bool SdlBackend::OpenWindow() {
  int scale = kDefaultScale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    scale = std::max(1, std::min(usable.w / kScreenWidth, (usable.h - kWindowFrame) / kScreenHeight));
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (!window_) return false;
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return false;
  // Whole-number scaling, centred, with black borders.
  SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                               kScreenHeight);
  return texture_ != nullptr;
}

void SdlBackend::OpenSpeaker() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kAudioBufferSamples;
  want.callback = FillSpeaker;
  want.userdata = &speaker_;
  SDL_AudioSpec have{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio_ == 0) return;
  speaker_.sampleRate = have.freq;
  SDL_PauseAudioDevice(audio_, 0);
}

void SdlBackend::Attach(Platform& platform) {
  platform_ = &platform;
  epoch_ = std::chrono::steady_clock::now();
  lastTick_ = platform.Ticks();
}

MachineUs SdlBackend::RealElapsedUs() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - epoch_)
      .count();
}

std::uint32_t SdlBackend::RandomSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

// Time ------------------------------------------------------------------

void SdlBackend::MachineTimeAdvanced(MachineUs nowUs, const Framebuffer& screen) {
  MachineUs realUs = RealElapsedUs();
  if (realUs - lastPumpUs_ >= kPumpIntervalUs) PumpEvents();
  EndIfClosed();
  if (realUs - lastPresentUs_ >= kFrameUs) PresentIfChanged(screen);
  // Time the machine could not keep up with (a stalled window, a slow
  // drawing) is dropped rather than raced through afterwards.
  if (realUs - nowUs > kMostLagUs) epoch_ += std::chrono::microseconds(realUs - nowUs);
  realUs = RealElapsedUs();
  const std::int64_t tick = platform_ ? platform_->Ticks() : 0;
  const bool tickChanged = tick != lastTick_;
  lastTick_ = tick;
  // Sleep when the machine is well ahead, and at every tick change so that
  // waits end when their last tick does.
  if (nowUs - realUs >= kSleepLeadUs || (tickChanged && nowUs > realUs)) SleepUntil(nowUs, screen);
}

void SdlBackend::SleepUntil(MachineUs targetUs, const Framebuffer& screen) {
  bool presented = false;
  for (;;) {
    const MachineUs realUs = RealElapsedUs();
    if (realUs >= targetUs) return;
    if (!presented && realUs - lastPresentUs_ >= kFrameUs) {
      PresentIfChanged(screen);  // nothing draws while we sleep: once is enough
      presented = true;
      continue;
    }
    MachineUs wakeUs = std::min(targetUs, realUs + kSleepSliceUs);
    if (!presented) wakeUs = std::min(wakeUs, lastPresentUs_ + kFrameUs);
    std::this_thread::sleep_until(epoch_ + std::chrono::microseconds(wakeUs));
    PumpEvents();
    EndIfClosed();
  }
}

// Screen ----------------------------------------------------------------

void SdlBackend::PresentIfChanged(const Framebuffer& screen) {
  lastPresentUs_ = RealElapsedUs();
  if (!redraw_ && std::memcmp(shown_->pixels, screen.pixels, sizeof screen.pixels) == 0) return;
  std::memcpy(shown_->pixels, screen.pixels, sizeof screen.pixels);
  redraw_ = false;
  std::uint32_t* out = pixels_.get();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) *out++ = kOpaque | kVgaPalette[screen.pixels[y][x] & kPaletteMask];
  }
  SDL_UpdateTexture(texture_, nullptr, pixels_.get(), kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

// Events ----------------------------------------------------------------

// Moves SDL's events into the backend's own buffer, where the keys wait for
// the next delivery point. Window events take effect at once.
void SdlBackend::PumpEvents() {
  lastPumpUs_ = RealElapsedUs();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        redraw_ = true;  // resized, exposed, restored: show the screen again
        lastPresentUs_ -= kFrameUs;
        break;
      case SDL_KEYDOWN:
        if (IsFullScreenToggle(event.key)) {
          HandleWindowKey(event.key);
          break;
        }
        [[fallthrough]];
      case SDL_TEXTINPUT:
        if (eventCount_ < kEventBufferSize) events_[eventCount_++] = event;
        break;
      default: break;
    }
  }
}

void SdlBackend::HandleWindowKey(const SDL_KeyboardEvent& key) {
  if (key.repeat) return;
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_ = true;
}

void SdlBackend::EndIfClosed() {
  if (closed_ && platform_) platform_->EndProgram(0);
}

void SdlBackend::Deliver(MachineUs, Platform& platform) {
  PumpEvents();
  EndIfClosed();
  for (std::size_t next = 0; next < eventCount_;) {
    const SDL_Event& event = events_[next++];
    if (event.type == SDL_KEYDOWN) {
      DeliverKey(event.key, next, platform);
    } else if (event.type == SDL_TEXTINPUT) {
      DeliverText(event.text.text, platform);
    }
  }
  eventCount_ = 0;
}

// A key press. A key whose character arrives as the text event right after it
// is typed as that text; arrows (also keypad 8, 2, 4, 6 with NumLock on,
// whose digit text is swallowed) are arrow events and never typed.
void SdlBackend::DeliverKey(const SDL_KeyboardEvent& key, std::size_t& next, Platform& platform) {
  const bool textFollows = next < eventCount_ && events_[next].type == SDL_TEXTINPUT;
  int pcScan = 0;
  if (IsArrowScanCode(key.keysym.scancode, pcScan)) {
    platform.PressArrow(pcScan);
    if (textFollows) ++next;
    return;
  }
  if (IsModifierKey(key.keysym.scancode)) return;
  if (const int control = ControlCharacter(key); control != 0) {
    platform.TypeKey(control);
    return;
  }
  if (textFollows) {
    DeliverText(events_[next++].text.text, platform);
    return;
  }
  platform.TypeKey(kKeyWithoutCharacter);
}

void SdlBackend::DeliverText(const char* text, Platform& platform) {
  while (*text != '\0') {
    const std::uint32_t code = NextCodePoint(text);
    platform.TypeKey(code < kLatin1Limit ? static_cast<int>(code) : kKeyWithoutCharacter);
  }
}

// Speaker ---------------------------------------------------------------

void SdlBackend::StartTone(double hertz, double ticks, MachineUs) {
  if (audio_ == 0) return;
  const auto samples = static_cast<std::int64_t>(std::llround(ticks / kTicksPerSecond * speaker_.sampleRate));
  SDL_LockAudioDevice(audio_);
  if (speaker_.count < kToneQueueSize) {
    speaker_.tones[(speaker_.head + speaker_.count) % kToneQueueSize] = {hertz, samples};
    ++speaker_.count;
  }
  SDL_UnlockAudioDevice(audio_);
}
