#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/machine_model.h"
#include "platform/screenshot_file.h"
#include "platform/sdl/quiet_alsa.h"
#include "platform/trace.h"

namespace {

constexpr int kDefaultScale = 2;               // window scale when the display cannot tell
constexpr int kWindowFrame = 64;               // pixels kept free for the title bar and panel
constexpr MachineUs kPumpIntervalUs = 15'000;  // microseconds between looks at SDL's events while awake
constexpr MachineUs kQuietUs = 2'000'000;      // microseconds of silence before the sound output rests
constexpr double kUsPerMs = 1000;              // microseconds per millisecond
constexpr int kSampleRate = 44'100;            // Hz asked of the sound card
constexpr int kAudioBufferSamples = 512;       // samples per sound-card callback
constexpr std::uint32_t kOpaque = 0xFF000000;  // ARGB alpha
constexpr int kFirstControlLetter = 1;         // Ctrl+A types character 1
constexpr int kLatin1Limit = 256;              // character codes the game can show
constexpr int kPausedWaitMs = 100;             // milliseconds: longest wait for an event in the background
constexpr const char* kWatchingTitle = "ZOKII (watching a recording)";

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

// F12 saves a screenshot; the game never sees it either.
bool IsScreenshotKey(const SDL_KeyboardEvent& key) { return key.keysym.scancode == SDL_SCANCODE_F12; }

bool IsStatusLineToggle(const SDL_KeyboardEvent& key) { return key.keysym.scancode == SDL_SCANCODE_F2; }
bool IsScalingToggle(const SDL_KeyboardEvent& key) { return key.keysym.scancode == SDL_SCANCODE_F8; }
bool IsMuteToggle(const SDL_KeyboardEvent& key) { return key.keysym.scancode == SDL_SCANCODE_F9; }
bool IsPauseToggle(const SDL_KeyboardEvent& key) {
  return key.keysym.scancode == SDL_SCANCODE_F3 || key.keysym.scancode == SDL_SCANCODE_PAUSE;
}

// The usable area of the display that holds the point (when placed), else of
// the first display; false when SDL cannot tell.
bool UsableBounds(bool placed, SDL_Point point, SDL_Rect& usable) {
  for (int display = 0; placed && display < SDL_GetNumVideoDisplays(); ++display) {
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && SDL_PointInRect(&point, &usable)) return true;
  }
  return SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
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

// A key without a character: F1, Home, End, Page Up and Page Down as the
// platform tells them apart (TellFunctionKeys), any other as such.
int KeyToldApart(SDL_Scancode scan) {
  switch (scan) {
    case SDL_SCANCODE_F1: return kKeyF1;
    case SDL_SCANCODE_HOME: return kKeyHome;
    case SDL_SCANCODE_END: return kKeyEnd;
    case SDL_SCANCODE_PAGEUP: return kKeyPageUp;
    case SDL_SCANCODE_PAGEDOWN: return kKeyPageDown;
    default: return kKeyWithoutCharacter;
  }
}

// A buffered pointer event carries whether Shift was held in a bit of its
// button state that no button uses.
constexpr Uint32 kShiftHeldState = 1u << 31;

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

// Sets the window's title. Xlib hands a title to the desktop in the C
// library's character set, which is ASCII while the program has picked none
// (so that tools that look for the window by name find "ZOKII"); a title
// beyond ASCII (the dashes of play, a level's name) goes over in UTF-8.
void SetWindowTitle(SDL_Window* window, const std::string& title) {
  const bool ascii = std::all_of(title.begin(), title.end(), [](char c) { return (c & 0x80) == 0; });
  const std::string before = ascii ? "" : std::setlocale(LC_CTYPE, nullptr);
  if (!ascii) std::setlocale(LC_CTYPE, "C.UTF-8");
  SDL_SetWindowTitle(window, title.c_str());
  if (!ascii) std::setlocale(LC_CTYPE, before.c_str());
}

// Screen pixels first to last (exclusive) of a row in window pixels, from the
// window pixel of the first: each pixel repeated across the window columns
// its edges give it.
void ScaleRow(const std::uint8_t* row, int first, int last, const std::uint32_t* colours, const int* edges,
              std::uint32_t* out) {
  out -= edges[first];
  for (int x = first; x < last; ++x) {
    const std::uint32_t colour = colours[row[x] & kPaletteMask];
    for (int at = edges[x]; at < edges[x + 1]; ++at) out[at] = colour;
  }
}

}  // namespace

SdlBackend::SdlBackend()
    : shown_(std::make_unique<Framebuffer>()),
      epoch_(std::chrono::steady_clock::now()),
      seed_(TimeOfDaySeed()),
      picture_(std::make_unique<Framebuffer>()) {}

SdlBackend::~SdlBackend() {
  gamepads_.Close();  // before SDL lets go of them
  if (soundCloser_.joinable()) soundCloser_.join();
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  if (staging_) SDL_FreeSurface(staging_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlBackend::Open(const char* title) {
  // Without a Wayland session SDL's Wayland driver has nothing to find and
  // only prints a complaint of its own; X11 alone then answers.
  if (!std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // SDL falls back to drivers that show nothing; for the game that is no display.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") {
    error_ = "no display: none found (DISPLAY or WAYLAND_DISPLAY not set?)";
    return false;
  }
  // On X11 the window's pixels go straight to the server (shared memory);
  // OpenGL would only add memory and threads for a 640 x 480 picture.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!playersWindow_) ReadWindowPreferences();
  title_ = shownTitle_ = title;
  if (!OpenWindow(title)) {
    error_ = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // Only keys and window events matter (and the pointer while the program
  // follows it, see FollowPointer); the rest never enters SDL's queue.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  SDL_StartTextInput();
  OpenSpeaker();
  OpenGamepads();
  return true;
}

void SdlBackend::UsePlayerPreferences(std::string path) {
  preferencesPath_ = std::move(path);
  playersWindow_ = true;
  ReadWindowPreferences();
}

void SdlBackend::ReadWindowPreferences() {
  const PreferencesRead read = ReadPreferences(preferencesPath_);
  preferences_ = read.preferences;
  preferencesFound_ = read.found;
  if (!playersWindow_) preferences_.keyMap.on = false;  // a tool's keys are its own
}

bool SdlBackend::OpenWindow(const char* title) {
  const SDL_Rect at = OpeningPlace();
  const bool full = playersWindow_ && preferences_.window.fullScreen;
  window_ = SDL_CreateWindow(title, at.x, at.y, at.w, at.h,
                             SDL_WINDOW_RESIZABLE | (full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window_) return false;
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  place_ = {at.w, at.h, at.x != static_cast<int>(SDL_WINDOWPOS_CENTERED), at.x, at.y, full};
  if (!full) NotePlace();
  return SDL_GetWindowSurface(window_) != nullptr;
}

// Where the game's window opens: as the player left it, while that size fits
// the display (and the place is on one); otherwise centred, at the largest
// whole scale that fits with room for a title bar. A tool's window opens so.
SDL_Rect SdlBackend::OpeningPlace() const {
  const WindowPlace& left = preferences_.window;
  const bool placed = playersWindow_ && left.placed;
  SDL_Rect usable{};
  const bool known = UsableBounds(placed, {left.x, left.y}, usable);
  const SDL_Point corner{left.x, left.y};
  const bool onDisplay = placed && known && SDL_PointInRect(&corner, &usable);
  const bool fits = known && left.width <= usable.w && left.height <= usable.h;
  if (playersWindow_ && left.width > 0 && fits) {
    return {onDisplay ? left.x : static_cast<int>(SDL_WINDOWPOS_CENTERED),
            onDisplay ? left.y : static_cast<int>(SDL_WINDOWPOS_CENTERED), left.width, left.height};
  }
  int scale = kDefaultScale;
  if (known)
    scale = std::max(1, std::min(usable.w / kScreenWidth, (usable.h - kWindowFrame) / kScreenHeight));
  return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
          kScreenWidth * scale, kScreenHeight * scale};
}

// The window's size and place out of full screen, to keep: noted when it
// opens, before it goes full screen and at the end, but not while it is full
// screen, maximised or minimised. Wayland tells no window its place.
void SdlBackend::NotePlace() {
  if (!window_ || (SDL_GetWindowFlags(window_) &
                   (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0)
    return;
  SDL_GetWindowSize(window_, &place_.width, &place_.height);
  place_.placed = std::string_view(SDL_GetCurrentVideoDriver()) != "wayland";
  if (place_.placed) SDL_GetWindowPosition(window_, &place_.x, &place_.y);
}

// The game's window at the program's end, its scaling with it, kept for the
// next start (but not while a recording is watched, which changes no file).
void SdlBackend::KeepPlace() {
  if (!playersWindow_ || watched_ || !window_) return;
  NotePlace();
  place_.fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  std::vector<Setting> settings = WindowPlaceSettings(place_);
  settings.push_back(WholeScalingSetting(preferences_.wholeScaling));
  Keep(settings, "the window's size and place are");
}

// A player's first start (no preferences yet): the hint of the window's keys
// shows in the status band for a while, and the file is written, so that it
// shows once.
void SdlBackend::GreetFirstStart() {
  if (!playersWindow_ || preferencesFound_ || watched_) return;
  preferencesFound_ = true;
  hintUntilUs_ = kHintUs;
  Keep({StatusLineSetting(preferences_.statusLine)}, "the window's preferences are");
}

// Sets the settings' lines in the preferences file, saying on standard error
// what is not kept when that fails.
void SdlBackend::Keep(const std::vector<Setting>& settings, const char* what) {
  if (!KeepSettings(preferencesPath_, settings))
    std::fprintf(stderr, "zokii: cannot write %s; %s not kept\n", preferencesPath_.c_str(), what);
}

// Without a sound card the game runs silent, and says so once.
void SdlBackend::OpenSpeaker() {
  const QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenSoundDevice()) return;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::fprintf(stderr, "%s: no sound device; playing silent\n", program_invocation_short_name);
}

bool SdlBackend::OpenSoundDevice() {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kAudioBufferSamples;
  want.callback = FillSpeaker;
  want.userdata = &speaker_;
  SDL_AudioSpec have{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio_ == 0) return false;
  speaker_.sampleRate = have.freq;
  SDL_PauseAudioDevice(audio_, 0);
  return true;
}

void SdlBackend::Attach(Platform& platform) {
  platform_ = &platform;
  epoch_ = std::chrono::steady_clock::now();
  // Every mark of real and machine time counts from now.
  realUs_ = lastPumpUs_ = quietFromUs_ = 0;
  redraw_ = true;
  pacer_.Attach(platform);
  GreetFirstStart();
}

void SdlBackend::Watch(std::vector<ScriptEvent> events) {
  watched_.emplace(std::move(events));
  title_ = shownTitle_ = kWatchingTitle;
  if (window_) SDL_SetWindowTitle(window_, kWatchingTitle);
}

MachineUs SdlBackend::RealElapsedUs() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - epoch_)
      .count();
}

// Time ------------------------------------------------------------------

// The pacer keeps real time in step (platform/pacer.h); the window sleeps in
// SDL's wait for its next event, takes the window's events as they come and
// rests a silent speaker's sound output.
void SdlBackend::MachineTimeAdvanced(MachineUs nowUs, StepKind kind, Framebuffer& screen) {
  pacer_.Advanced(nowUs, kind, screen);
}

MachineUs SdlBackend::LookAtClock() {
  realUs_ = RealElapsedUs();
  return realUs_;
}

void SdlBackend::SetRealUs(MachineUs realUs) {
  epoch_ = std::chrono::steady_clock::now() - std::chrono::microseconds(realUs);
  realUs_ = realUs;
}

// A pending change of the window beyond the drawn rows: the whole of it after
// an exposure, or the extras (the status line, the blinking cursor) looking
// other than as last presented.
bool SdlBackend::MorePending(MachineUs realUs) const {
  return redraw_ || (platform_ && ExtrasNow(*platform_, Shows(), realUs) != shownExtras_);
}

// A controller's held arrow repeats, the line cursor blinks, the hint goes
// and a silent speaker's sound output comes to rest while the machine sleeps.
MachineUs SdlBackend::NextWakeUs(MachineUs realUs) const {
  MachineUs wakeUs = gamepads_.NextRepeatUs();
  if (platform_) wakeUs = std::min(wakeUs, NextExtrasChangeUs(*platform_, Shows(), realUs));
  if (audio_ != 0) wakeUs = std::min(wakeUs, quietFromUs_ + kQuietUs);
  return wakeUs;
}

WindowShows SdlBackend::Shows() const {
  return {preferences_.statusLine, hintUntilUs_, standstill_, {false, playersWindow_, preferences_.keyMap}};
}

// While the machine is awake, SDL's events are looked at every few
// milliseconds (a pause in the background waits there).
void SdlBackend::LookAround(MachineUs realUs) {
  if (realUs - lastPumpUs_ >= kPumpIntervalUs) PumpEvents();
}

// Screen ----------------------------------------------------------------

// Shows the rows of the screen drawn on since the last present (all of it
// after a resize or an exposure, and every row the window's extras changed),
// at the largest size that fits the window (with F8, the largest whole
// multiple), crisp, and centred on black. Each run of changed rows is shown
// across the columns that changed in it.
void SdlBackend::Present(Framebuffer& screen) { Show(screen, screen.TakeChangedRows()); }

void SdlBackend::Show(const Framebuffer& gameScreen, RowBand band) {
  ShowTitle();
  const ScreenExtras extras = platform_ ? ExtrasNow(*platform_, Shows(), realUs_) : ScreenExtras{};
  if (extras != shownExtras_) band = {0, kScreenHeight};  // what the extras covered shows again
  if (band.Empty() && !redraw_) return;
  // The window's extras go onto the picture shown, never into the game's screen.
  const Framebuffer& screen = PictureWithExtras(gameScreen, extras, *picture_);
  shownExtras_ = extras;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) {
    redraw_ = true;  // the band is gone: show everything once there is a surface again
    return;
  }
  FitToWindow(*surface);
  if (redraw_) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  int runs = DrawChangedRuns(screen, surface, redraw_ ? RowBand{0, kScreenHeight} : band);
  if (redraw_) {
    changed_[0] = SDL_Rect{0, 0, surface->w, surface->h};
    runs = 1;
  }
  redraw_ = false;
  if (runs > 0) SDL_UpdateWindowSurfaceRects(window_, changed_, runs);
}

// The title bar: the level, the lives and the dots during play.
void SdlBackend::ShowTitle() {
  if (!platform_ || !window_) return;
  std::string title = WindowTitle(title_, platform_->Status());
  if (title == shownTitle_) return;
  SetWindowTitle(window_, title);
  shownTitle_ = std::move(title);
}

// The largest size at which the screen fits the window (with F8, the largest
// whole multiple), centred; a change of it redraws everything.
void SdlBackend::FitToWindow(const SDL_Surface& surface) {
  const ShownSize shown = FitScreen(surface.w, surface.h, preferences_.wholeScaling);
  const int left = (surface.w - shown.width) / 2;
  const int top = (surface.h - shown.height) / 2;
  if (shown == shownSize_ && left == left_ && top == top_ && !redraw_) return;
  redraw_ = true;
  shownSize_ = shown;
  left_ = left;
  top_ = top;
  for (int x = 0; x <= kScreenWidth; ++x) columnEdges_[x] = ShownEdge(x, shown.width, kScreenWidth);
  for (int y = 0; y <= kScreenHeight; ++y) rowEdges_[y] = ShownEdge(y, shown.height, kScreenHeight);
}

// Draws each run of changed rows among these across the columns that changed
// in it, and notes its window area in changed_; the number of areas.
int SdlBackend::DrawChangedRuns(const Framebuffer& screen, SDL_Surface* surface, RowBand rows) {
  int runs = 0;
  for (int y = rows.first; y < rows.last;) {
    Span span;
    if (!RowChange(screen, y, span)) {
      ++y;
      continue;
    }
    const int first = y;
    for (Span more; ++y < rows.last && RowChange(screen, y, more);) {
      span.first = std::min(span.first, more.first);
      span.last = std::max(span.last, more.last);
    }
    DrawArea(screen, surface, first, y, span);
    const SDL_Rect area{left_ + columnEdges_[span.first], top_ + rowEdges_[first],
                        columnEdges_[span.last] - columnEdges_[span.first], rowEdges_[y] - rowEdges_[first]};
    const SDL_Rect window{0, 0, surface->w, surface->h};
    if (SDL_IntersectRect(&area, &window, &changed_[runs])) ++runs;
  }
  return runs;
}

// Whether row y differs from what is shown, and the columns that do.
bool SdlBackend::RowChange(const Framebuffer& screen, int y, Span& span) const {
  span = {0, kScreenWidth};
  if (redraw_) return true;
  const std::uint8_t* now = screen.pixels[y];
  const std::uint8_t* shown = shown_->pixels[y];
  if (std::memcmp(now, shown, kScreenWidth) == 0) return false;
  // Eight pixels at a time from either end (the width is a multiple of 8).
  auto word = [](const std::uint8_t* at) {
    std::uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  constexpr int kWord = sizeof(std::uint64_t);
  while (word(now + span.first) == word(shown + span.first)) span.first += kWord;
  while (word(now + span.last - kWord) == word(shown + span.last - kWord)) span.last -= kWord;
  return true;
}

// Screen rows first to last (exclusive), columns of the span, into the window.
void SdlBackend::DrawArea(const Framebuffer& screen, SDL_Surface* surface, int first, int last, Span span) {
  const int width = span.last - span.first;
  for (int y = first; y < last; ++y)
    std::memcpy(shown_->pixels[y] + span.first, screen.pixels[y] + span.first, width);
  // A window smaller than the screen (a window manager may insist) is
  // clipped by SDL, as is a window of an unusual pixel format.
  if (surface->format->BytesPerPixel != sizeof(std::uint32_t) || left_ < 0 || top_ < 0) {
    DrawAreaConverted(screen, surface, first, last, span);
    return;
  }
  std::uint32_t colours[kVgaPalette.size()];
  for (std::size_t i = 0; i < kVgaPalette.size(); ++i) {
    const std::uint32_t rgb = kVgaPalette[i];
    colours[i] = SDL_MapRGB(surface->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
  }
  const int left = left_ + columnEdges_[span.first];
  const std::size_t rowBytes =
      static_cast<std::size_t>(columnEdges_[span.last] - columnEdges_[span.first]) * sizeof(std::uint32_t);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = first; y < last; ++y) {
    auto* out = static_cast<std::uint8_t*>(surface->pixels) + (top_ + rowEdges_[y]) * surface->pitch +
                left * sizeof(std::uint32_t);
    ScaleRow(screen.pixels[y], span.first, span.last, colours, columnEdges_,
             reinterpret_cast<std::uint32_t*>(out));
    for (int copy = 1; copy < rowEdges_[y + 1] - rowEdges_[y]; ++copy)
      std::memcpy(out + copy * surface->pitch, out, rowBytes);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// Through a staging surface: SDL converts, scales and clips.
void SdlBackend::DrawAreaConverted(const Framebuffer& screen, SDL_Surface* surface, int first, int last,
                                   Span span) {
  if (!staging_) {
    staging_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!staging_) return;
  }
  for (int y = first; y < last; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(staging_->pixels) + y * staging_->pitch);
    for (int x = span.first; x < span.last; ++x)
      row[x] = kOpaque | kVgaPalette[screen.pixels[y][x] & kPaletteMask];
  }
  SDL_Rect from{span.first, first, span.last - span.first, last - first};
  SDL_Rect to{left_ + columnEdges_[span.first], top_ + rowEdges_[first],
              columnEdges_[span.last] - columnEdges_[span.first], rowEdges_[last] - rowEdges_[first]};
  SDL_BlitScaled(staging_, &from, surface, &to);
}

// Events ----------------------------------------------------------------

// Moves SDL's events into the backend's own buffer, where the keys wait for
// the next delivery point. Window events take effect at once.
void SdlBackend::PumpEvents() {
  lastPumpUs_ = realUs_;
  if (platform_ && platform_->WantsPointer() != followPointer_) FollowPointer(platform_->WantsPointer());
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) TakeEvent(event);
  TakePadRepeat();
}

void SdlBackend::TakePadRepeat() {
  if (PadKey key; gamepads_.Repeat(RealElapsedUs(), key)) BufferPadKey(key);
}

// Waits up to waitUs for events and takes them; true when a key press (of the
// keyboard or a controller) or the window's close came. The wait ends on the
// millisecond at or after waitUs.
bool SdlBackend::AwaitEvents(MachineUs waitUs) {
  SDL_Event event;
  const int waitMs = static_cast<int>(std::ceil(static_cast<double>(waitUs) / kUsPerMs));
  const bool woken = SDL_WaitEventTimeout(&event, std::max(1, waitMs)) != 0;
  const std::size_t keysBefore = eventCount_;
  const bool closedBefore = closed_;
  LookAtClock();
  if (woken) {
    TakeEvent(event);
    PumpEvents();
  } else {
    lastPumpUs_ = realUs_;  // the wait has looked at SDL's events
    TakePadRepeat();
  }
  return eventCount_ > keysBefore || closed_ != closedBefore;
}

void SdlBackend::TakeEvent(const SDL_Event& event) {
  HandleEvent(event);
  if (Paused()) WaitWhilePaused();
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_KEYDOWN:
      if (!TakeWindowKey(event.key) && TakesGameInput(event)) BufferEvent(event);
      break;
    case SDL_TEXTINPUT:
      if (TakesGameInput(event)) BufferEvent(event);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (TakesGameInput(event)) BufferPointer(event);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      if (PadKey key; gamepads_.Take(event, RealElapsedUs(), key) && TakesGameInput(event)) BufferPadKey(key);
      break;
    default: break;
  }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      redraw_ = true;  // show the whole screen again at the next present
      pacer_.PresentSoon();
      break;
    // In the background the machine waits: machine time stands still.
    case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
    default: break;
  }
}

// The window's own keys act at once and never reach the game. A held key
// switches once, not once per repeat.
bool SdlBackend::TakeWindowKey(const SDL_KeyboardEvent& key) {
  if (IsFullScreenToggle(key)) {
    ToggleFullScreen(key);
  } else if (IsStatusLineToggle(key)) {
    ToggleStatusLine(key);
  } else if (IsScalingToggle(key)) {
    ToggleWholeScaling(key);
  } else if (IsMuteToggle(key)) {
    ToggleMute(key);
  } else {
    return TakeStandstillKey(key);
  }
  return true;
}

// F1's panel and F3's pause (Standstill::Take); K on the panel switches the
// game window's key map.
bool SdlBackend::TakeStandstillKey(const SDL_KeyboardEvent& key) {
  using Key = Standstill::Key;
  const Key kind = key.keysym.scancode == SDL_SCANCODE_F1 ? Key::F1
                   : key.keysym.sym == SDLK_ESCAPE        ? Key::Esc
                   : IsPauseToggle(key)                   ? Key::Pause
                   : key.keysym.sym == SDLK_k             ? Key::K
                                                          : Key::Other;
  const bool tellsF1 = platform_ && platform_->TellsFunctionKeys();
  const Standstill::Taken taken = standstill_.Take(kind, tellsF1, key.repeat != 0);
  if (taken == Standstill::Taken::KeyMapSwitch && playersWindow_) ToggleKeyMap();
  return taken != Standstill::Taken::No;
}

// While the machine stands still for F1 or F3 the game takes no input; F12's
// screenshot of its screen waits for the next step.
bool SdlBackend::TakesGameInput(const SDL_Event& event) const {
  return !standstill_.Any() || (event.type == SDL_KEYDOWN && IsScreenshotKey(event.key));
}

void SdlBackend::BufferEvent(const SDL_Event& event) {
  if (eventCount_ < kEventBufferSize) events_[eventCount_++] = event;
}

// A controller's press, as the key press of the keyboard it stands for.
void SdlBackend::BufferPadKey(const PadKey& key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = key.repeat ? 1 : 0;
  event.key.keysym.scancode = key.scan;
  event.key.keysym.sym = key.sym;
  BufferEvent(event);
}

// Waits, showing the window when it needs it, until the window is back in
// front and neither F1's panel nor F3's pause stands, or the window is
// closed; then real time goes on from where machine time stood. The sound
// waits too.
void SdlBackend::WaitWhilePaused() {
  const auto start = std::chrono::steady_clock::now();
  if (audio_ != 0) SDL_PauseAudioDevice(audio_, 1);
  while (Paused() && !closed_) {
    ShowStandingStill();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kPausedWaitMs)) HandleEvent(event);
  }
  ShowStandingStill();  // the panel or the pause goes at once
  if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
  const auto paused = std::chrono::steady_clock::now() - start;
  epoch_ += paused;
  pausedUs_ += std::chrono::duration_cast<std::chrono::microseconds>(paused).count();
  lastPumpUs_ = LookAtClock();
}

// What the window shows while the machine stands still: real time stands
// with it (the cursor's blink and the hint wait too).
void SdlBackend::ShowStandingStill() {
  if (platform_ && window_ && MorePending(realUs_)) Show(platform_->Screen(), {});
}

// The pointer's events enter SDL's queue only while the program follows it.
void SdlBackend::FollowPointer(bool on) {
  followPointer_ = on;
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_EventState(type, on ? SDL_ENABLE : SDL_IGNORE);
  }
}

// A pointer event is buffered as where the pointer is, with the buttons held
// after it: a move as SDL_MOUSEMOTION, a press or release as
// SDL_MOUSEBUTTONDOWN, both in the motion member. A move that follows a move
// replaces it, so a fast mouse never fills the buffer; a press or release
// always stays.
void SdlBackend::BufferPointer(const SDL_Event& event) {
  SDL_Event pointer{};
  pointer.type = SDL_MOUSEMOTION;
  if (event.type == SDL_MOUSEMOTION) {
    pointer.motion.x = event.motion.x;
    pointer.motion.y = event.motion.y;
    pointerButtons_ = event.motion.state;
  } else {
    pointer.motion.x = event.button.x;
    pointer.motion.y = event.button.y;
    const Uint32 mask = SDL_BUTTON(event.button.button);
    pointerButtons_ = event.type == SDL_MOUSEBUTTONDOWN ? pointerButtons_ | mask : pointerButtons_ & ~mask;
    pointer.type = SDL_MOUSEBUTTONDOWN;
  }
  pointer.motion.state = pointerButtons_ | ((SDL_GetModState() & KMOD_SHIFT) ? kShiftHeldState : 0);
  const bool merge =
      pointer.type == SDL_MOUSEMOTION && eventCount_ > 0 && events_[eventCount_ - 1].type == SDL_MOUSEMOTION;
  if (merge) {
    events_[eventCount_ - 1] = pointer;
  } else if (eventCount_ < kEventBufferSize) {
    events_[eventCount_++] = pointer;
  }
}

// A buffered pointer motion in screen pixels: the window's pixels as the
// last present placed and scaled the screen (outside it, beyond 0 to 639 and
// 0 to 479).
PointerEvent SdlBackend::PointerOf(const SDL_MouseMotionEvent& motion) const {
  int buttons = 0;
  if (motion.state & SDL_BUTTON_LMASK) buttons |= kPointerLeft;
  if (motion.state & SDL_BUTTON_RMASK) buttons |= kPointerRight;
  return {ScreenPixelAt(motion.x - left_, shownSize_.width, kScreenWidth),
          ScreenPixelAt(motion.y - top_, shownSize_.height, kScreenHeight), buttons,
          (motion.state & kShiftHeldState) != 0};
}

// Full screen on and off; a held key switches once, not once per repeat.
void SdlBackend::ToggleFullScreen(const SDL_KeyboardEvent& key) {
  if (key.repeat) return;
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  if (!full) NotePlace();
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_ = true;
}

// The status line on and off, kept in the preferences file.
void SdlBackend::ToggleStatusLine(const SDL_KeyboardEvent& key) {
  if (key.repeat) return;
  preferences_.statusLine = !preferences_.statusLine;
  if (!watched_) Keep({StatusLineSetting(preferences_.statusLine)}, "the status line is");
}

// Whole-number scaling on and off, kept likewise; the window shows the screen
// again at its new size.
void SdlBackend::ToggleWholeScaling(const SDL_KeyboardEvent& key) {
  if (key.repeat) return;
  preferences_.wholeScaling = !preferences_.wholeScaling;
  redraw_ = true;
  pacer_.PresentSoon();
  if (!watched_) Keep({WholeScalingSetting(preferences_.wholeScaling)}, "whole-number scaling is");
}

// The key map on and off (K on F1's panel), kept likewise.
void SdlBackend::ToggleKeyMap() {
  preferences_.keyMap.on = !preferences_.keyMap.on;
  if (!watched_) Keep({KeyMapSetting(preferences_.keyMap.on)}, "the key map is");
}

// The sound output on and off: the tones go on in silence, the game's own
// sound setting stays as it is.
void SdlBackend::ToggleMute(const SDL_KeyboardEvent& key) {
  if (key.repeat) return;
  muted_ = !muted_;
  if (audio_ != 0) SDL_LockAudioDevice(audio_);
  speaker_.muted = muted_;
  if (audio_ != 0) SDL_UnlockAudioDevice(audio_);
}

// A screenshot of the game's screen, as it stands at the end of a step, in
// the current (game) directory; a recording notes it, so that its replay
// writes the same picture. A held key saves one picture, not one per repeat.
void SdlBackend::SaveScreenshotOf(const SDL_KeyboardEvent& key, Platform& platform) {
  if (key.repeat) return;
  const std::string name = SaveScreenshot(platform.Screen());
  if (name.empty()) {
    std::fprintf(stderr, "zokii: no screenshot saved: cannot write zokii-NNNN.png here\n");
    return;
  }
  if (InputLog* log = platform.Recorder()) log->Screenshot(platform.NowUs(), name);
}

// The end of a step: the keys that arrived since the last one are handed
// over (or, watching, the recording's events that are due), then a closed
// window ends the program. A step that finds nothing buffered costs a
// comparison; while the machine runs on to the real time it woke at, what
// woke it waits for that step (platform/pacer.h).
void SdlBackend::Deliver(MachineUs nowUs, Platform& platform) {
  if (!pacer_.InputDue(nowUs)) return;
  if (realUs_ - lastPumpUs_ >= kPumpIntervalUs) PumpEvents();
  if (watched_) {
    DeliverWatched(nowUs, platform);
    return;
  }
  for (std::size_t next = 0; next < eventCount_;) {
    const SDL_Event& event = events_[next++];
    if (event.type == SDL_KEYDOWN && IsScreenshotKey(event.key)) {
      SaveScreenshotOf(event.key, platform);
    } else if (event.type == SDL_KEYDOWN) {
      DeliverKey(event.key, next, platform);
    } else if (event.type == SDL_TEXTINPUT) {
      DeliverText(event.text.text, platform);
    } else if (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN) {
      platform.MovePointer(PointerOf(event.motion));
    }
  }
  eventCount_ = 0;
  if (closed_) {
    closed_ = false;
    platform.RequestClose();
  }
}

// Watching, the player's keys only end the run: Esc, or B and Back of a
// controller.
void SdlBackend::DeliverWatched(MachineUs nowUs, Platform& platform) {
  for (std::size_t next = 0; next < eventCount_; ++next) {
    const SDL_Event& event = events_[next];
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) closed_ = true;
  }
  eventCount_ = 0;
  if (closed_) platform.EndProgram(0);
  watched_->Deliver(nowUs, platform, {});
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
  // On the PC a key with the left Alt held has no character (AltGr, the right
  // Alt of many layouts, still types its character).
  if (key.keysym.mod & KMOD_LALT) {
    platform.TypeKey(kKeyWithoutCharacter);
    if (textFollows) ++next;
    return;
  }
  if (const int control = ControlCharacter(key); control != 0) {
    platform.TypeKey(control);
    return;
  }
  if (textFollows) {
    DeliverText(events_[next++].text.text, platform);
    return;
  }
  platform.TypeKey(KeyToldApart(key.keysym.scancode));
}

// Typed text, through the player's key map.
void SdlBackend::DeliverText(const char* text, Platform& platform) {
  while (*text != '\0') {
    const std::uint32_t code = NextCodePoint(text);
    TypeMappedKey(platform, preferences_.keyMap,
                  code < kLatin1Limit ? static_cast<int>(code) : kKeyWithoutCharacter);
  }
}

// Speaker ---------------------------------------------------------------

void SdlBackend::StartTone(double hertz, double ticks, MachineUs nowUs) {
  if (trace_) TraceTone(*trace_, nowUs, hertz, ticks);
  if (!WakeSound()) return;
  SDL_LockAudioDevice(audio_);
  speaker_.Queue(hertz, ticks);
  SDL_UnlockAudioDevice(audio_);
  // Tones play one after another: the speaker is silent from the end of the last.
  const MachineUs toneUs = static_cast<MachineUs>(ticks / kTicksPerSecond * kUsPerSecond);
  quietFromUs_ = std::max(quietFromUs_, LookAtClock()) + toneUs;
}

// After kQuietUs of silence the sound output rests: its device is closed, so
// that SDL's sound thread no longer wakes to play silence. Closing waits for
// that thread to finish its buffer, tens of milliseconds, so it is done on a
// thread of its own while the game goes on. The next tone opens the device
// again (WakeSound).
void SdlBackend::RestSoundIfQuiet(MachineUs realUs) {
  if (audio_ == 0 || realUs - quietFromUs_ < kQuietUs) return;
  SDL_LockAudioDevice(audio_);
  const bool silent = speaker_.Silent();
  SDL_UnlockAudioDevice(audio_);
  if (!silent) {
    quietFromUs_ = realUs;  // the sound card plays behind: look again later
    return;
  }
  SDL_PauseAudioDevice(audio_, 1);
  if (soundCloser_.joinable()) soundCloser_.join();
  soundCloser_ = std::thread(SDL_CloseAudioDevice, audio_);
  audio_ = 0;
  soundResting_ = true;
}

// Whether there is a sound output for a tone, opening a resting one. One that
// cannot be opened again leaves the game silent.
bool SdlBackend::WakeSound() {
  if (audio_ == 0 && soundResting_) {
    soundResting_ = false;
    if (soundCloser_.joinable()) soundCloser_.join();
    const QuietAlsa quiet;
    OpenSoundDevice();
  }
  return audio_ != 0;
}

void SdlBackend::FillSpeaker(void* speaker, Uint8* stream, int bytes) {
  static_cast<Speaker*>(speaker)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                       bytes / static_cast<int>(sizeof(std::int16_t)));
}

// Trace -------------------------------------------------------------------

void SdlBackend::FileChanged(std::string_view what, std::string_view name, MachineUs nowUs) {
  if (trace_) TraceFileChange(*trace_, nowUs, what, name);
}

void SdlBackend::ProgramEnding(int status, MachineUs nowUs) {
  if (trace_) TraceEnd(*trace_, nowUs, status);
  KeepPlace();
}
