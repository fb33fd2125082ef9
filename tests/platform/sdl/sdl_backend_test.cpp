// The SDL backend in a real window (run under Xvfb): F12 saves the screen as
// the next zokii-NNNN.png in the game directory and never reaches the game,
// while other keys still do; a recording notes it; the status line is drawn
// onto the window's picture, never into the game's screen; the window shows
// every row drawn; a polling machine waits at its tick change until a key
// comes; the sound output rests in silence and wakes with the next tone.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/transfer.h"
#include "file_contents.h"
#include "platform/platform.h"
#include "platform/recording.h"
#include "platform/replay_script.h"
#include "platform/screen_extras.h"

namespace {

namespace fs = std::filesystem;

constexpr MachineUs kStepUs = 1'000;      // microseconds of machine time between delivery points
constexpr MachineUs kSettleUs = 100'000;  // microseconds for a pushed key to be delivered
constexpr std::size_t kRgbBytes = 3;      // bytes per decoded pixel

// One window for the whole suite, as the game opens one per run: opening the
// X display again right after SDL_Quit failed now and then on a loaded machine.
class SdlBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    backend = new SdlBackend();
    if (!backend->Open()) openError = backend->Error();
  }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(openError.empty()) << openError;
    home = fs::current_path();
    dir = fs::temp_directory_path() / ("zokii-sdl-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    platform = std::make_unique<Platform>(*backend);
    backend->Attach(*platform);
  }
  void TearDown() override {
    platform.reset();
    fs::current_path(home);
    fs::remove_all(dir);
  }

  void PushKey(SDL_Scancode scan, SDL_Keycode sym, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scan;
    event.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  // Machine time runs on, step by step, until pushed keys have arrived.
  void Settle() {
    const MachineUs until = platform->NowUs() + kSettleUs;
    while (platform->NowUs() < until) platform->Spend(kStepUs);
  }
  std::vector<std::string> Screenshots() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The PNG's pixels that differ from the screen's palette colours; -1 when
  // it cannot be read as a 640 x 480 picture.
  int PixelsUnlikeScreen(const std::string& name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, (dir / name).c_str())) return -1;
    if (image.width != kScreenWidth || image.height != kScreenHeight) return -1;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return -1;
    int unlike = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kScreenWidth + x) * kRgbBytes];
        const std::uint32_t shown = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        if (shown != kVgaPalette[platform->Screen().At(x, y)]) ++unlike;
      }
    }
    return unlike;
  }

  static SDL_Window* Window() {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    return window;
  }

  // The window's pixel at (x, y) as 0xRRGGBB.
  static std::uint32_t WindowPixel(SDL_Surface* surface, int x, int y) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel,
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch +
                    x * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
  }

  // The window's pixels that differ from the picture, read back from the
  // window's surface at the middle of each screen pixel: the picture centred
  // at the largest 4:3 size that fits, in whole window pixels (with whole-number
  // scaling, the largest whole multiple); -1 without a window.
  static int WindowPixelsUnlike(const Framebuffer& picture, bool wholeScaling = false) {
    SDL_Window* window = Window();
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return -1;
    int width = 0, height = 0;
    if (wholeScaling) {
      const int scale = std::max(1, std::min(surface->w / kScreenWidth, surface->h / kScreenHeight));
      width = kScreenWidth * scale, height = kScreenHeight * scale;
    } else {
      const int units = std::min(surface->w / 4, surface->h / 3);
      width = 4 * units, height = 3 * units;
    }
    const int left = (surface->w - width) / 2, top = (surface->h - height) / 2;
    int unlike = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const int windowX = left + static_cast<int>((x + 0.5) * width / kScreenWidth);
        const int windowY = top + static_cast<int>((y + 0.5) * height / kScreenHeight);
        if (WindowPixel(surface, windowX, windowY) != kVgaPalette[picture.At(x, y)]) ++unlike;
      }
    }
    return unlike;
  }

  // Window pixels that are no colour of the palette, and the black border's
  // pixels inside the rectangle given (a picture without black fills it).
  static void CountShownColours(int left, int top, int width, int height, int& notPalette, int& blackInside) {
    SDL_Surface* surface = SDL_GetWindowSurface(Window());
    notPalette = blackInside = 0;
    for (int y = 0; y < surface->h; ++y) {
      for (int x = 0; x < surface->w; ++x) {
        const std::uint32_t shown = WindowPixel(surface, x, y);
        if (std::find(kVgaPalette.begin(), kVgaPalette.end(), shown) == kVgaPalette.end()) ++notPalette;
        const bool inside = x >= left && x < left + width && y >= top && y < top + height;
        if (inside == (shown == 0)) ++blackInside;
      }
    }
  }

  static inline SdlBackend* backend = nullptr;
  static inline std::string openError;
  fs::path home, dir;
  std::unique_ptr<Platform> platform;
};

TEST_F(SdlBackendTest, F12SavesTheScreenAndTheGameNeverSeesIt) {
  for (int colour = 1; colour < 16; ++colour) platform->Circle(320, 240, colour * 15, colour);
  platform->PrintText(2, 3, "F12");
  Settle();
  PushKey(SDL_SCANCODE_F12, SDLK_F12);
  Settle();
  ASSERT_EQ(Screenshots(), std::vector<std::string>{"zokii-0001.png"});
  EXPECT_EQ(PixelsUnlikeScreen("zokii-0001.png"), 0);
  EXPECT_FALSE(platform->KeyQueued());

  // The next one takes the next number; a key after it still reaches the game.
  platform->ClearScreen();
  PushKey(SDL_SCANCODE_F12, SDLK_F12);
  PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  Settle();
  EXPECT_EQ(Screenshots(), (std::vector<std::string>{"zokii-0001.png", "zokii-0002.png"}));
  EXPECT_EQ(PixelsUnlikeScreen("zokii-0002.png"), 0);
  EXPECT_EQ(platform->PopKey(), kKeyEsc);
  EXPECT_FALSE(platform->KeyQueued());
}

// Holding F12 down repeats the key; that saves one picture, not a stream.
TEST_F(SdlBackendTest, HeldF12SavesOnce) {
  PushKey(SDL_SCANCODE_F12, SDLK_F12);
  for (int i = 0; i < 3; ++i) PushKey(SDL_SCANCODE_F12, SDLK_F12, true);
  Settle();
  EXPECT_EQ(Screenshots(), std::vector<std::string>{"zokii-0001.png"});
  EXPECT_FALSE(platform->KeyQueued());
}

TEST_F(SdlBackendTest, ARecordingNotesEachScreenshotAtTheMachineTimeItWasTaken) {
  Recording recording;
  ASSERT_TRUE(recording.Open((dir / "run.txt").string(), 5, {}));
  platform->RecordTo(&recording);
  PushKey(SDL_SCANCODE_F12, SDLK_F12);
  Settle();
  platform->RecordTo(nullptr);
  const std::string text = FileContents(dir / "run.txt");
  const ScriptParse script = ParseReplayScript(text);
  ASSERT_EQ(script.errorLine, 0) << script.error;
  ASSERT_EQ(script.events.size(), 1u) << text;
  EXPECT_EQ(script.events[0].kind, ScriptEvent::Kind::Screenshot);
  EXPECT_EQ(script.events[0].file, "zokii-0001.png");
  EXPECT_GT(script.events[0].atUs, 0);
}

// F2 shows the status line while a game runs: on the window, under the
// field; the game's screen and its screenshots stay as the game drew them.
TEST_F(SdlBackendTest, TheStatusLineIsOnTheWindowAndNeverInTheGamesScreen) {
  platform->SetStatusSource([] { return StatusLine{true, "003", 2, 57, 1}; });
  for (int colour = 1; colour < 16; ++colour) platform->Circle(320, 225, colour * 14, colour);
  const bool wasOn = backend->WindowPreferences().statusLine;
  if (wasOn) PushKey(SDL_SCANCODE_F2, SDLK_F2);
  Settle();
  EXPECT_EQ(WindowPixelsUnlike(platform->Screen()), 0) << "the line is off";

  PushKey(SDL_SCANCODE_F2, SDLK_F2);
  Settle();
  ASSERT_TRUE(backend->WindowPreferences().statusLine);
  Framebuffer picture;
  ScreenExtras extras;
  extras.status = platform->Status();
  PictureWithExtras(platform->Screen(), extras, picture);
  EXPECT_EQ(WindowPixelsUnlike(picture), 0) << "the window shows the line";
  EXPECT_GT(WindowPixelsUnlike(platform->Screen()), 0);
  for (int y = kScreenHeight - kCharHeight; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(platform->Screen().At(x, y), 0) << x << "," << y;
  }
  PushKey(SDL_SCANCODE_F12, SDLK_F12);
  Settle();
  EXPECT_EQ(PixelsUnlikeScreen("zokii-0001.png"), 0) << "the screenshot is the game's screen";
  EXPECT_FALSE(platform->KeyQueued());

  PushKey(SDL_SCANCODE_F2, SDLK_F2);
  Settle();
  EXPECT_EQ(WindowPixelsUnlike(platform->Screen()), 0) << "the line is off again";
  platform->SetStatusSource({});
}

// Closing the window ends the program at the next step; while the program
// holds unsaved work, the close is thrown for it to ask first.
TEST_F(SdlBackendTest, ACloseAsksFirstWhileWorkIsUnsaved) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  platform->HoldUnsavedWork(true);
  ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
  EXPECT_THROW(Settle(), CloseRequest);
  platform->HoldUnsavedWork(false);
  ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
  EXPECT_THROW(Settle(), ProgramEnd);
}

// The window's picture, pixel for pixel, against the screen: the presents
// that showed only the rows drawn on since the one before left nothing out.
TEST_F(SdlBackendTest, TheWindowShowsEveryRowThatWasDrawn) {
  platform->ClearScreen();
  for (int y = 100; y < 140; ++y) platform->Line(0, y, 639, y, 4 + y % 3);
  Settle();
  EXPECT_TRUE(platform->Screen().ChangedRows().Empty()) << "presented";
  EXPECT_EQ(WindowPixelsUnlike(platform->Screen()), 0);
  // Two bands apart, one of them drawn back to what it was.
  platform->Circle(320, 400, 50, 14);
  platform->Line(10, 20, 600, 30, 9);
  platform->Line(10, 20, 600, 30, 0);
  Settle();
  EXPECT_EQ(WindowPixelsUnlike(platform->Screen()), 0);
}

// A window of any size shows the screen at the largest 4:3 size that fits,
// crisp: every window pixel a palette colour, each screen pixel where it
// belongs. F8 switches whole-number scaling on, kept in the preferences, and
// off again.
TEST_F(SdlBackendTest, TheScreenFillsTheWindowCrispAndF8KeepsItToWholeMultiples) {
  SDL_Window* window = Window();
  ASSERT_NE(window, nullptr);
  int oldWidth = 0, oldHeight = 0;
  SDL_GetWindowSize(window, &oldWidth, &oldHeight);
  Image tile;  // no black, and every pixel unlike its neighbours
  for (int y = 0; y < kImageSize; ++y) {
    for (int x = 0; x < kImageSize; ++x) tile.px[y][x] = static_cast<std::uint8_t>(1 + (3 * x + 5 * y) % 15);
  }
  for (int top = 0; top < kScreenHeight; top += kImageSize) {
    for (int left = 0; left < kScreenWidth; left += kImageSize) platform->PutImage(left, top, tile);
  }
  SDL_SetWindowSize(window, 1000, 700);
  Settle();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_EQ(surface->w, 1000);
  ASSERT_EQ(surface->h, 700);
  EXPECT_EQ(WindowPixelsUnlike(platform->Screen()), 0);
  int notPalette = 0, blackInside = 0;
  CountShownColours(34, 0, 932, 699, notPalette, blackInside);
  EXPECT_EQ(notPalette, 0);
  EXPECT_EQ(blackInside, 0) << "932 x 699 pixels, centred";

  const bool wasWhole = backend->WindowPreferences().wholeScaling;
  ASSERT_FALSE(wasWhole) << "the largest size is the default";
  PushKey(SDL_SCANCODE_F8, SDLK_F8);
  Settle();
  EXPECT_TRUE(backend->WindowPreferences().wholeScaling);
  EXPECT_NE(FileContents(dir / kPreferencesFile).find("whole-number-scaling on\n"), std::string::npos);
  EXPECT_EQ(WindowPixelsUnlike(platform->Screen(), true), 0);
  CountShownColours(180, 110, 640, 480, notPalette, blackInside);
  EXPECT_EQ(notPalette, 0);
  EXPECT_EQ(blackInside, 0) << "640 x 480 pixels, centred";
  EXPECT_FALSE(platform->KeyQueued());

  PushKey(SDL_SCANCODE_F8, SDLK_F8);
  SDL_SetWindowSize(window, oldWidth, oldHeight);
  Settle();
  EXPECT_FALSE(backend->WindowPreferences().wholeScaling);
  EXPECT_EQ(WindowPixelsUnlike(platform->Screen()), 0);
}

// A machine that only polls the keyboard runs on to its next tick change and
// sleeps there; a key ends the sleep at once, and real time comes forward to
// the machine's, so that the answer to the key is not a tick late.
TEST_F(SdlBackendTest, APollingMachineWaitsAtItsTickChangeForAKey) {
  platform->IdleUntilNextTick();  // a sleep: SDL's events have just been looked at
  const std::int64_t tick = platform->Ticks();
  PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  int key = kNoKey;
  for (int polls = 0; key == kNoKey && polls < 10'000; ++polls) key = platform->PopKey();
  EXPECT_EQ(key, kKeyEsc);
  EXPECT_EQ(platform->Ticks(), tick + 1) << "the key came at the tick change the polls ran on to";
  // A slow machine only brings real time closer; without the key, the
  // machine would have slept at its tick change a whole tick ahead.
  EXPECT_LT(platform->NowUs() - backend->RealElapsedUs(), 20'000);
}

// A speaker silent for two seconds rests the sound output (SDL's sound thread
// then no longer wakes to play silence); the next tone opens it again.
TEST_F(SdlBackendTest, TheSoundOutputRestsInSilenceAndWakesWithTheNextTone) {
  platform->Tone(440, 2);
  if (!backend->SoundOpen()) GTEST_SKIP() << "no sound output (SDL_AUDIODRIVER=dummy gives one)";
  const MachineUs until = platform->NowUs() + 10'000'000;
  while (backend->SoundOpen() && platform->NowUs() < until) platform->Spend(kStepUs);
  EXPECT_FALSE(backend->SoundOpen());
  EXPECT_GE(backend->RealElapsedUs(), 2'000'000) << "two seconds of silence first";
  platform->Tone(440, 2);
  EXPECT_TRUE(backend->SoundOpen());
}

}  // namespace
