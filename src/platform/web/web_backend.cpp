#include "platform/web/web_backend.h"

#include <dirent.h>
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controller_timing.h"
#include "platform/files.h"
#include "platform/screen_fit.h"

// The page's side of the backend lives in page.js, as Module.zokiiPage.
// clang-format off
EM_JS(void, page_open, (Speaker* speaker, std::int16_t* samples, int capacity, const char* keptDir), {
  Module.zokiiPage.open(speaker, samples, capacity, UTF8ToString(keptDir));
});
EM_JS(void, page_controller_timing, (double delayMs, double periodMs, double deadZone), {
  Module.zokiiPage.controllerTiming(delayMs, periodMs, deadZone);
});
EM_JS(void, page_show_scaling, (int whole), { Module.zokiiPage.showScaling(whole !== 0); });
EM_JS(void, page_say, (const char* text), { Module.zokiiPage.say(UTF8ToString(text)); });
EM_JS(void, page_offer_recording, (WebBackend* backend), { Module.zokiiPage.offerRecording(backend); });
EM_JS(void, page_watching, (int on), { Module.zokiiPage.watching(on !== 0); });
EM_JS(int, page_take_watch, (const char* path), { return Module.zokiiPage.takeWatch(UTF8ToString(path)) ? 1 : 0; });
EM_ASYNC_JS(void, page_wait_for_any_key, (const char* text), {
  await Module.zokiiPage.waitForAnyKey(UTF8ToString(text));
});
EM_ASYNC_JS(char*, page_take_level_link, (), {
  return Module.zokiiPage.cString(await Module.zokiiPage.takeLevelLink());
});
EM_JS(int, page_next_key, (), { return Module.zokiiPage.nextKey(); });
EM_JS(void, page_present, (const std::uint32_t* rgba, int width, int height, int first, int last), {
  Module.zokiiPage.present(rgba, width, height, first, last);
});
EM_JS(void, page_ended, (int status), { Module.zokiiPage.ended(status); });
EM_JS(void, page_tone_queued, (), { Module.zokiiPage.toneQueued(); });
EM_JS(void, page_follow_pointer, (int on), { Module.zokiiPage.followPointer(on !== 0); });
EM_JS(void, page_hold_unsaved_work, (int unsaved), { Module.zokiiPage.holdUnsavedWork(unsaved !== 0); });
EM_JS(int, page_hidden, (), { return Module.zokiiPage.hidden() ? 1 : 0; });
EM_JS(void, page_show_muted, (int muted), { Module.zokiiPage.showMuted(muted !== 0); });
EM_JS(void, page_show_title, (const char* play), { Module.zokiiPage.showTitle(UTF8ToString(play)); });
EM_JS(void, page_stand_still, (int still), { Module.zokiiPage.standStill(still !== 0); });
EM_ASYNC_JS(double, page_wait_until_shown, (), { return await Module.zokiiPage.waitUntilShown(); });
EM_ASYNC_JS(int, page_sleep, (int milliseconds, int untilKey), {
  return await Module.zokiiPage.sleep(milliseconds, untilKey !== 0);
});
EM_ASYNC_JS(void, page_bring_back_files, (const char* gameDir), {
  await Module.zokiiPage.bringBackFiles(UTF8ToString(gameDir));
});
EM_ASYNC_JS(void, page_keep_file, (int written, const char* name), {
  await Module.zokiiPage.keepFile(written !== 0, UTF8ToString(name));
});
// clang-format on

// The page's sound callback: the speaker's next samples, and the sample rate
// of the page's sound output once the first key press has started it.
extern "C" {
EMSCRIPTEN_KEEPALIVE void zokii_fill_speaker(Speaker* speaker, std::int16_t* out, int samples) {
  speaker->Fill(out, samples);
}
EMSCRIPTEN_KEEPALIVE void zokii_start_speaker(Speaker* speaker, int sampleRate) {
  speaker->sampleRate = sampleRate;
}
// The width the page shows the screen at in a room of device pixels
// (platform/screen_fit.h); the height is three quarters of it.
EMSCRIPTEN_KEEPALIVE int zokii_fit_screen(int roomWidth, int roomHeight, int wholeScaling) {
  return FitScreen(roomWidth, roomHeight, wholeScaling != 0).width;
}
// The game page's run so far as a recording, for its download.
EMSCRIPTEN_KEEPALIVE const char* zokii_recording_so_far(WebBackend* backend) {
  return backend->RecordingSoFar().c_str();
}
}

namespace {

constexpr const char* kGameDir = "/zokii";  // the delivered files, preloaded with the page
constexpr const char* kKeptDir = "/kept";   // the browser's storage (IndexedDB) of the files kept
constexpr const char* kWatchFile = "/tmp/zokii-watch.replay";  // a recording the player gave to watch
constexpr MachineUs kLongestRunUs = 50'000;    // microseconds the browser waits for a turn at most
constexpr int kStandstillLookMs = 1000;        // milliseconds between looks at a standing machine's keys
constexpr double kUsPerMs = 1000;              // microseconds per millisecond
constexpr std::uint32_t kOpaque = 0xFF000000;  // alpha of an RGBA pixel read as a little-endian word
// A pointer event among the page's keys:
// kPointerMark | shift << 22 | buttons << 20 | y << 10 | x (page.js).
constexpr int kPointerMark = 1 << 24;
constexpr int kPointerCoordinateBits = 10;
constexpr int kPointerCoordinateMask = (1 << kPointerCoordinateBits) - 1;
constexpr int kPointerButtonsShift = 2 * kPointerCoordinateBits;
constexpr int kPointerButtonsMask = 3;
constexpr int kPointerShiftBit = 1 << 22;

PointerEvent PointerOfCode(int code) {
  return {code & kPointerCoordinateMask, (code >> kPointerCoordinateBits) & kPointerCoordinateMask,
          (code >> kPointerButtonsShift) & kPointerButtonsMask, (code & kPointerShiftBit) != 0};
}

// A palette colour (0xRRGGBB) as an RGBA pixel in memory order.
constexpr std::uint32_t CanvasColour(std::uint32_t rgb) {
  return kOpaque | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace

WebBackend::WebBackend()
    : rgba_(std::make_unique<std::uint32_t[]>(kScreenWidth * kScreenHeight)),
      picture_(std::make_unique<Framebuffer>()) {}

void WebBackend::Open() {
  page_open(&speaker_, sound_, kWebSoundBufferSamples, kKeptDir);
  page_controller_timing(static_cast<double>(kPadRepeatDelayUs) / kUsPerMs,
                         static_cast<double>(kPadRepeatPeriodUs) / kUsPerMs,
                         static_cast<double>(kStickDeadZone) / kStickFullScale);
  page_bring_back_files(kGameDir);
  if (::chdir(kGameDir) != 0) std::perror("zokii: the game directory");
  const PreferencesRead read = ReadPreferences();
  preferences_ = read.preferences;
  preferencesFound_ = read.found;
  page_show_scaling(preferences_.wholeScaling);
}

void WebBackend::ServeGamePage(std::vector<std::string_view> saves, std::string_view levelExtension) {
  gamePage_ = true;
  saves_ = std::move(saves);
  levelExtension_ = levelExtension;
  char* level = page_take_level_link();
  if (*level != '\0') typist_.Type(level);
  std::free(level);
  page_offer_recording(this);
}

void WebBackend::Attach(Platform& platform) {
  platform_ = &platform;
  StartRun(platform);
  epochMs_ = emscripten_get_now();
  pacer_.Attach(platform);
  GreetFirstVisit();
}

// A player's first visit (no preferences kept yet): the hint of the page's
// keys shows in the status band for a while, and the preferences are kept,
// so that it shows once.
void WebBackend::GreetFirstVisit() {
  if (!gamePage_ || preferencesFound_ || watched_) return;
  preferencesFound_ = true;
  hintUntilUs_ = kHintUs;
  Keep({StatusLineSetting(preferences_.statusLine)});
}

// What a recording of the game page starts from: the saves, and the
// player's own levels kept in the browser, which a run may play.
std::vector<std::string> WebBackend::RecordedFiles() const {
  std::vector<std::string> files(saves_.begin(), saves_.end());
  DIR* kept = ::opendir(kKeptDir);
  if (!kept) return files;
  while (const dirent* entry = ::readdir(kept)) {
    const std::string name = entry->d_name;
    if (name.ends_with(levelExtension_) && Platform::IsPlainFileName(name)) files.push_back(name);
  }
  ::closedir(kept);
  return files;
}

// A watched recording plays on its own seed and copies of its saves; any
// other run of the game page starts from the time of day and is recorded.
void WebBackend::StartRun(Platform& platform) {
  if (toWatch_) {
    seed_ = toWatch_->seed.value_or(kDefaultScriptSeed);
    platform.KeepFilesInMemory({toWatch_->files.begin(), toWatch_->files.end()});
    watched_.emplace(std::move(toWatch_->events));
    toWatch_.reset();
    watchStopped_ = false;
    page_watching(1);
    return;
  }
  seed_ = TimeOfDaySeed();
  if (!gamePage_) return;
  const std::vector<std::string> files = RecordedFiles();
  recording_.Start(seed_, {files.begin(), files.end()});
  platform.RecordTo(&recording_);
}

bool WebBackend::PlaysOn() {
  typist_ = {};
  if (toWatch_) return true;
  if (!watched_) return false;
  watched_.reset();
  page_watching(0);
  if (!watchStopped_)
    page_wait_for_any_key("The recording has ended: press a key or tap the picture to play.");
  return true;
}

const std::string& WebBackend::RecordingSoFar() {
  return recording_.SoFar(platform_ ? platform_->NowUs() : 0);
}

MachineUs WebBackend::RealUs() {
  return static_cast<MachineUs>((emscripten_get_now() - epochMs_) * kUsPerMs);
}

// Time ------------------------------------------------------------------

// The pacer keeps real time in step (platform/pacer.h); the page sleeps by
// handing the browser its turn until its next tick or key.
void WebBackend::MachineTimeAdvanced(MachineUs nowUs, StepKind kind, Framebuffer& screen) {
  typist_.Advanced(nowUs, kind);
  pacer_.Advanced(nowUs, kind, screen);
}

void WebBackend::SetRealUs(MachineUs realUs) {
  epochMs_ = emscripten_get_now() - static_cast<double>(realUs) / kUsPerMs;
}

// The browser's turn for up to waitUs: it shows the canvas, takes key
// presses and plays sound meanwhile; a key ends the turn early. A tab hidden
// meanwhile keeps the machine waiting until it shows again.
bool WebBackend::AwaitEvents(MachineUs waitUs) {
  const int waitMs = static_cast<int>(std::ceil(static_cast<double>(waitUs) / kUsPerMs));
  const bool keyPressed = page_sleep(waitMs, 1) != 0;
  keysMayWait_ = true;
  if (page_hidden()) WaitWhileHidden();
  return keyPressed;
}

// The page's extras (the status line, the blinking cursor, the hint) would
// look other than as last presented.
bool WebBackend::MorePending(MachineUs realUs) const {
  return platform_ && ExtrasNow(*platform_, Shows(), realUs) != shownExtras_;
}

MachineUs WebBackend::NextWakeUs(MachineUs realUs) const {
  return platform_ ? NextExtrasChangeUs(*platform_, Shows(), realUs) : PacedWindow::NextWakeUs(realUs);
}

WindowShows WebBackend::Shows() const {
  return {preferences_.statusLine, hintUntilUs_, standstill_, {true, gamePage_, KeyMapInUse()}};
}

MachineUs WebBackend::LongestRunUs() const { return kLongestRunUs; }

void WebBackend::LookAround(MachineUs) {
  if (page_hidden()) WaitWhileHidden();
}

// While the tab is hidden the machine waits for it: real time goes on from
// where machine time stood.
void WebBackend::WaitWhileHidden() { epochMs_ += page_wait_until_shown(); }

// Screen ----------------------------------------------------------------

// Shows the rows drawn on since the last present, and every row when the
// page's extras changed.
void WebBackend::Present(Framebuffer& screen) { Show(screen, screen.TakeChangedRows(), RealUs()); }

void WebBackend::Show(const Framebuffer& gameScreen, RowBand rows, MachineUs realUs) {
  ShowTitle();
  const ScreenExtras extras = platform_ ? ExtrasNow(*platform_, Shows(), realUs) : ScreenExtras{};
  if (extras != shownExtras_) rows = {0, kScreenHeight};
  if (rows.Empty()) return;
  // The page's extras go onto the canvas, never into the game's screen.
  const Framebuffer& screen = PictureWithExtras(gameScreen, extras, *picture_);
  shownExtras_ = extras;
  std::uint32_t colours[kVgaPalette.size()];
  for (std::size_t i = 0; i < kVgaPalette.size(); ++i) colours[i] = CanvasColour(kVgaPalette[i]);
  std::uint32_t* out = rgba_.get() + static_cast<std::ptrdiff_t>(rows.first) * kScreenWidth;
  for (int y = rows.first; y < rows.last; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) *out++ = colours[screen.pixels[y][x] & kPaletteMask];
  }
  page_present(rgba_.get(), kScreenWidth, kScreenHeight, rows.first, rows.last);
}

// The document's title: the level, the lives and the dots during play.
void WebBackend::ShowTitle() {
  if (!platform_) return;
  std::string play = WindowTitle("", platform_->Status());
  if (play == shownTitle_) return;
  page_show_title(play.c_str());
  shownTitle_ = std::move(play);
}

void WebBackend::ShowEnd(const Framebuffer& screen, int status) {
  Show(screen, {0, kScreenHeight}, RealUs());
  page_ended(status);
}

// Keyboard ----------------------------------------------------------------

// The page has turned each key press into an arrow (a negative scan code) or
// a typed key, by the same rules as the desktop window, and the pointer's
// events into codes of their own. The page's handlers run only while the
// browser has its turn, so only the first step after a turn can find keys;
// that step also tells the page whether the program follows the pointer.
// A watched recording, or a level link while its keys last, is delivered at
// every step, and the player's keys wait meanwhile: while watching, Esc ends
// the recording, and while a link's keys come, the player's are dropped.
// While the machine runs on to the real time it woke at, what woke it waits
// for that step (platform/pacer.h).
void WebBackend::Deliver(MachineUs nowUs, Platform& platform) {
  if (watched_) {
    watched_->Deliver(nowUs, platform, {});
  } else if (typist_.Busy()) {
    typist_.Deliver(nowUs, platform);
  }
  if (!keysMayWait_ || !pacer_.InputDue(nowUs)) return;
  keysMayWait_ = false;
  if (platform.WantsPointer() != followPointer_) {
    followPointer_ = platform.WantsPointer();
    page_follow_pointer(followPointer_);
  }
  if (TakeRecordingToWatch()) platform.EndProgram(0);
  DeliverPageKeys(platform);
}

void WebBackend::DeliverPageKeys(Platform& platform) {
  for (int key = page_next_key(); key != kNoKey; key = page_next_key()) {
    if (TakeStandstillKey(key, platform)) {
      StandStill(platform);
    } else if (key == kPageStatusLineKey) {
      ToggleStatusLine();
    } else if (key == kPageMuteKey) {
      ToggleMute();
    } else if (key == kPageScalingKey) {
      ToggleWholeScaling();
    } else if (watched_) {
      if (key != kKeyEsc) continue;
      watchStopped_ = true;
      platform.EndProgram(0);
    } else if (typist_.Busy()) {
      continue;
    } else if (key < 0) {
      platform.PressArrow(-key);
    } else if (key >= kPointerMark) {
      platform.MovePointer(PointerOfCode(key));
    } else {
      TypeMappedKey(platform, KeyMapInUse(), key);
    }
  }
}

// F1's panel and F3's pause (Standstill::Take); K on the panel switches the
// game page's key map. The page hands over no repeats of F1 and F3.
bool WebBackend::TakeStandstillKey(int key, const Platform& platform) {
  using Key = Standstill::Key;
  const Key kind = key == kKeyF1              ? Key::F1
                   : key == kKeyEsc           ? Key::Esc
                   : key == kPagePauseKey     ? Key::Pause
                   : key == 'k' || key == 'K' ? Key::K
                                              : Key::Other;
  const Standstill::Taken taken = standstill_.Take(kind, platform.TellsFunctionKeys(), false);
  if (taken == Standstill::Taken::KeyMapSwitch && gamePage_) ToggleKeyMap();
  return taken != Standstill::Taken::No;
}

// While F1's panel or F3's pause stands, the machine waits here, with real
// time standing too, and the page's keys are the panel's and the page's own
// (F2, F8, F9): the game sees none of them. Then real time goes on from where
// machine time stood.
void WebBackend::StandStill(const Platform& platform) {
  const double startMs = emscripten_get_now();
  const MachineUs realUs = RealUs();
  page_stand_still(1);
  while (standstill_.Any()) {
    Show(platform.Screen(), {}, realUs);
    page_sleep(kStandstillLookMs, 1);
    for (int key = page_next_key(); key != kNoKey && standstill_.Any(); key = page_next_key()) {
      if (TakeStandstillKey(key, platform)) continue;
      if (key == kPageStatusLineKey) ToggleStatusLine();
      if (key == kPageScalingKey) ToggleWholeScaling();
      if (key == kPageMuteKey) ToggleMute();
    }
  }
  epochMs_ += emscripten_get_now() - startMs;
  page_stand_still(0);
  Show(platform.Screen(), {}, realUs);  // the panel or the pause goes at once
}

// A recording the player chose (page.js puts it into kWatchFile): true when
// it can be watched, and then the next run watches it; the page says why not
// otherwise.
bool WebBackend::TakeRecordingToWatch() {
  if (!gamePage_ || !page_take_watch(kWatchFile)) return false;
  const FileRead file = ReadRegularFile(kWatchFile, kMaxScriptBytes);
  std::remove(kWatchFile);
  ScriptParse script;
  if (file.Found()) script = ParseReplayScript(file.bytes);
  if (!file.Found() || script.errorLine != 0) {
    const std::string why = file.Found() ? "line " + std::to_string(script.errorLine) + ": " + script.error
                                         : "it is larger than " + SizeText(kMaxScriptBytes);
    page_say(("This recording cannot be watched: " + why + ".").c_str());
    return false;
  }
  toWatch_ = std::move(script);
  return true;
}

void WebBackend::UnsavedWorkChanged(bool unsaved) { page_hold_unsaved_work(unsaved); }

// The status line on and off, kept in the preferences file.
void WebBackend::ToggleStatusLine() {
  preferences_.statusLine = !preferences_.statusLine;
  Keep({StatusLineSetting(preferences_.statusLine)});
}

// Whole-number scaling on and off, kept likewise: the page fits the picture
// again.
void WebBackend::ToggleWholeScaling() {
  preferences_.wholeScaling = !preferences_.wholeScaling;
  page_show_scaling(preferences_.wholeScaling);
  Keep({WholeScalingSetting(preferences_.wholeScaling)});
}

// The key map on and off (K on F1's panel), kept likewise. Only the game's
// page has one: the level editor's keys are its own.
void WebBackend::ToggleKeyMap() {
  preferences_.keyMap.on = !preferences_.keyMap.on;
  Keep({KeyMapSetting(preferences_.keyMap.on)});
}

const KeyMap& WebBackend::KeyMapInUse() const {
  static const KeyMap kNone;
  return gamePage_ ? preferences_.keyMap : kNone;
}

// Sets the settings' lines in the preferences file, which the browser's
// storage keeps (but not while a recording is watched, which changes nothing
// there).
void WebBackend::Keep(const std::vector<Setting>& settings) {
  if (!watched_ && KeepSettings(kPreferencesFile, settings)) page_keep_file(1, kPreferencesFile);
}

// The tones go on in silence; the game's own sound setting stays as it is.
void WebBackend::ToggleMute() {
  speaker_.muted = !speaker_.muted;
  page_show_muted(speaker_.muted ? 1 : 0);
}

// Speaker and files -------------------------------------------------------

void WebBackend::StartTone(double hertz, double ticks, MachineUs) {
  speaker_.Queue(hertz, ticks);
  page_tone_queued();
}

// Files kept in memory (the level editor's test game) never reach the disk,
// nor the browser's storage.
void WebBackend::FileChanged(std::string_view what, std::string_view name, MachineUs) {
  if (platform_ && platform_->KeepsFilesInMemory()) return;
  const std::string file(name);
  page_keep_file(what == "write", file.c_str());
}
