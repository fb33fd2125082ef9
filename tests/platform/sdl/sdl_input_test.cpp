// The SDL backend: what each key press and each game controller's press
// becomes (an arrow event, a typed key or nothing), the window's own keys,
// F1's panel, F3's pause and the key map, the machine standing still in the
// background and for F1 and F3, the command line, and the game binary
// without a display and under Xvfb.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "file_contents.h"
#include "platform/command_line.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "platform/sdl/gamepads.h"
#include "platform/sdl/sdl_backend.h"

namespace {

SDL_Event KeyDown(SDL_Scancode scan, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat;
  event.key.keysym.scancode = scan;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event Text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  return event;
}

struct KeyCase {
  const char* what;
  std::vector<SDL_Event> events;
  std::vector<int> arrows;  // scan codes handed to the arrow handler
  std::vector<int> keys;    // keys in the queue, oldest first
};

class SdlKeys : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }

  // Feeds the events through a backend (no window is needed for keys) and
  // returns what reached the game. A backend shuts SDL down when it goes.
  void Deliver(const std::vector<SDL_Event>& events, std::vector<int>& arrows, std::vector<int>& keys) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    auto backend = std::make_unique<SdlBackend>();
    auto platform = std::make_unique<Platform>(*backend);
    platform->SetArrowHandler([&arrows](int scan) { arrows.push_back(scan); });
    for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    backend->PumpEvents();
    backend->Deliver(platform->NowUs(), *platform);
    for (int key = platform->PopKey(); key != kNoKey; key = platform->PopKey()) keys.push_back(key);
  }
};

TEST_F(SdlKeys, EachPressBecomesAnArrowATypedKeyOrNothing) {
  const KeyCase cases[] = {
      {"the arrow keys",
       {KeyDown(SDL_SCANCODE_UP, SDLK_UP), KeyDown(SDL_SCANCODE_DOWN, SDLK_DOWN),
        KeyDown(SDL_SCANCODE_LEFT, SDLK_LEFT), KeyDown(SDL_SCANCODE_RIGHT, SDLK_RIGHT)},
       {kScanUp, kScanDown, kScanLeft, kScanRight},
       {}},
      {"arrows with Shift, Ctrl, Alt and NumLock",
       {KeyDown(SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT), KeyDown(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_RCTRL),
        KeyDown(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LALT), KeyDown(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NUM)},
       {kScanUp, kScanLeft, kScanRight, kScanDown},
       {}},
      {"keypad 8 2 4 6 with NumLock: their digits are swallowed",
       {KeyDown(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), Text("8"),
        KeyDown(SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NUM), Text("2"),
        KeyDown(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM), Text("4"),
        KeyDown(SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NUM | KMOD_SHIFT), Text("6")},
       {kScanUp, kScanDown, kScanLeft, kScanRight},
       {}},
      {"keypad 8 2 4 6 without NumLock",
       {KeyDown(SDL_SCANCODE_KP_8, SDLK_KP_8), KeyDown(SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_LCTRL)},
       {kScanUp, kScanRight},
       {}},
      {"characters as typed, case and all",
       {KeyDown(SDL_SCANCODE_R, SDLK_r), Text("r"), KeyDown(SDL_SCANCODE_R, SDLK_r, KMOD_LSHIFT), Text("R"),
        KeyDown(SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT), Text("!"), KeyDown(SDL_SCANCODE_SPACE, SDLK_SPACE),
        Text(" "), KeyDown(SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM), Text("5")},
       {},
       {'r', 'R', '!', ' ', '5'}},
      {"Enter, Esc, Backspace and Tab as their codes",
       {KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN), KeyDown(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER),
        KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), KeyDown(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE),
        KeyDown(SDL_SCANCODE_TAB, SDLK_TAB)},
       {},
       {kKeyEnter, kKeyEnter, kKeyEsc, kKeyBackspace, '\t'}},
      {"keys without a character",
       {KeyDown(SDL_SCANCODE_F4, SDLK_F4), KeyDown(SDL_SCANCODE_HOME, SDLK_HOME),
        KeyDown(SDL_SCANCODE_INSERT, SDLK_INSERT), KeyDown(SDL_SCANCODE_DELETE, SDLK_DELETE),
        KeyDown(SDL_SCANCODE_KP_5, SDLK_KP_5)},
       {},
       {kKeyWithoutCharacter, kKeyWithoutCharacter, kKeyWithoutCharacter, kKeyWithoutCharacter,
        kKeyWithoutCharacter}},
      {"Shift, Ctrl, Alt and the locks alone type nothing",
       {KeyDown(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), KeyDown(SDL_SCANCODE_RCTRL, SDLK_RCTRL),
        KeyDown(SDL_SCANCODE_LALT, SDLK_LALT), KeyDown(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK),
        KeyDown(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR)},
       {},
       {}},
      {"left Alt with a key types a key without a character; AltGr types its character",
       {KeyDown(SDL_SCANCODE_Y, SDLK_y, KMOD_LALT), Text("y"), KeyDown(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT),
        Text("@")},
       {},
       {kKeyWithoutCharacter, '@'}},
      {"Ctrl with a letter types its control character",
       {KeyDown(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL)},
       {},
       {3}},
      {"Latin-1 text, text beyond it, and text without a key press",
       {KeyDown(SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE), Text("\xc3\xa9"), Text("\xe2\x82\xac"), Text("ab")},
       {},
       {0xE9, kKeyWithoutCharacter, 'a', 'b'}},
      {"the keyboard's repeat gives one event per repeated press",
       {KeyDown(SDL_SCANCODE_UP, SDLK_UP), KeyDown(SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 1),
        KeyDown(SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 1), KeyDown(SDL_SCANCODE_X, SDLK_x), Text("x"),
        KeyDown(SDL_SCANCODE_X, SDLK_x, KMOD_NONE, 1), Text("x")},
       {kScanUp, kScanUp, kScanUp},
       {'x', 'x'}},
      {"F11 and Alt+Enter switch full screen and type nothing",
       {KeyDown(SDL_SCANCODE_F11, SDLK_F11), KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)},
       {},
       {}},
      {"F9 mutes and unmutes and types nothing",
       {KeyDown(SDL_SCANCODE_F9, SDLK_F9), KeyDown(SDL_SCANCODE_F9, SDLK_F9)},
       {},
       {}},
      {"F1 shows the keys, F1 or Esc closes them, and the game sees none of it",
       {KeyDown(SDL_SCANCODE_F1, SDLK_F1), KeyDown(SDL_SCANCODE_Y, SDLK_y), Text("y"),
        KeyDown(SDL_SCANCODE_UP, SDLK_UP), KeyDown(SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, 1),
        KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), KeyDown(SDL_SCANCODE_X, SDLK_x), Text("x"),
        KeyDown(SDL_SCANCODE_F1, SDLK_F1), KeyDown(SDL_SCANCODE_K, SDLK_k), Text("k"),
        KeyDown(SDL_SCANCODE_F1, SDLK_F1), KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)},
       {},
       {'x', kKeyEsc}},
      {"F3 and Pause pause until pressed again; the game sees nothing meanwhile",
       {KeyDown(SDL_SCANCODE_F3, SDLK_F3), KeyDown(SDL_SCANCODE_A, SDLK_a), Text("a"),
        KeyDown(SDL_SCANCODE_LEFT, SDLK_LEFT), KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE),
        KeyDown(SDL_SCANCODE_F3, SDLK_F3), KeyDown(SDL_SCANCODE_B, SDLK_b), Text("b"),
        KeyDown(SDL_SCANCODE_PAUSE, SDLK_PAUSE), KeyDown(SDL_SCANCODE_C, SDLK_c), Text("c"),
        KeyDown(SDL_SCANCODE_PAUSE, SDLK_PAUSE), KeyDown(SDL_SCANCODE_RIGHT, SDLK_RIGHT)},
       {kScanRight},
       {'b'}},
  };
  for (const KeyCase& c : cases) {
    std::vector<int> arrows, keys;
    Deliver(c.events, arrows, keys);
    EXPECT_EQ(arrows, c.arrows) << c.what;
    EXPECT_EQ(keys, c.keys) << c.what;
  }
}

// The level editor tells F1 apart: F1 is its own, not the window's panel.
TEST_F(SdlKeys, F1AndTheJumpKeysAreToldApartForAProgramThatAsks) {
  auto backend = std::make_unique<SdlBackend>();
  auto platform = std::make_unique<Platform>(*backend);
  backend->Attach(*platform);
  platform->TellFunctionKeys(true);
  SDL_Event keys[] = {KeyDown(SDL_SCANCODE_F1, SDLK_F1),
                      KeyDown(SDL_SCANCODE_HOME, SDLK_HOME),
                      KeyDown(SDL_SCANCODE_END, SDLK_END),
                      KeyDown(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP),
                      KeyDown(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN),
                      KeyDown(SDL_SCANCODE_F4, SDLK_F4)};
  for (SDL_Event& key : keys) SDL_PushEvent(&key);
  backend->PumpEvents();
  backend->Deliver(platform->NowUs(), *platform);
  for (int told : {kKeyF1, kKeyHome, kKeyEnd, kKeyPageUp, kKeyPageDown, kKeyWithoutCharacter})
    EXPECT_EQ(platform->PopKey(), told);
}

SDL_Event Motion(int x, int y, Uint32 state) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.state = state;
  return event;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// While the program follows the pointer, its moves and buttons arrive in
// order, a run of moves as the last of them; otherwise SDL drops them (SDL
// checks that when its own events are made, not for pushed ones).
TEST_F(SdlKeys, ThePointerIsReportedOnlyWhileTheProgramFollowsIt) {
  auto backend = std::make_unique<SdlBackend>();
  auto platform = std::make_unique<Platform>(*backend);
  backend->Attach(*platform);
  std::vector<PointerEvent> seen;
  platform->SetPointerHandler([&](const PointerEvent& pointer) { seen.push_back(pointer); });
  backend->PumpEvents();
  const SDL_Event events[] = {Motion(1, 1, 0),
                              Motion(5, 6, 0),
                              Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 7, 8),
                              Motion(9, 8, SDL_BUTTON_LMASK),
                              Motion(40, 8, SDL_BUTTON_LMASK),
                              Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 9),
                              Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 41, 9)};
  for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  backend->PumpEvents();
  backend->Deliver(platform->NowUs(), *platform);
  const std::vector<PointerEvent> expected = {{5, 6, 0},
                                              {7, 8, kPointerLeft},
                                              {40, 8, kPointerLeft},
                                              {40, 9, kPointerLeft | kPointerRight},
                                              {41, 9, kPointerRight}};
  EXPECT_EQ(seen, expected);

  // Shift held with the pointer is reported with it.
  SDL_SetModState(KMOD_LSHIFT);
  SDL_Event press = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 60);
  SDL_PushEvent(&press);
  backend->PumpEvents();
  SDL_SetModState(KMOD_NONE);
  backend->Deliver(platform->NowUs(), *platform);
  EXPECT_EQ(seen.back(), (PointerEvent{50, 60, kPointerLeft | kPointerRight, true}))
      << "the right one still held";

  platform->SetPointerHandler(nullptr);
  backend->PumpEvents();
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    EXPECT_EQ(SDL_EventState(type, SDL_QUERY), SDL_IGNORE) << "SDL drops it while nobody follows the pointer";
  }
}

TEST_F(SdlKeys, KeysWaitForTheDeliveryPoint) {
  auto backend = std::make_unique<SdlBackend>();
  auto platform = std::make_unique<Platform>(*backend);
  SDL_Event key = KeyDown(SDL_SCANCODE_Y, SDLK_y), text = Text("y");
  SDL_PushEvent(&key);
  SDL_PushEvent(&text);
  backend->PumpEvents();
  EXPECT_FALSE(platform->KeyQueued()) << "taken from SDL, held until delivery";
  backend->Deliver(platform->NowUs(), *platform);
  EXPECT_EQ(platform->PopKey(), 'y');
}

TEST_F(SdlKeys, TheWindowsOwnKeysActOnceAndNeverReachTheGame) {
  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zokii-sdl-keys-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  {
    auto backend = std::make_unique<SdlBackend>();
    auto platform = std::make_unique<Platform>(*backend);
    auto press = [&](SDL_Scancode scan, SDL_Keycode sym, Uint8 repeat) {
      SDL_Event event = KeyDown(scan, sym, KMOD_NONE, repeat);
      SDL_PushEvent(&event);
      backend->PumpEvents();
      backend->Deliver(platform->NowUs(), *platform);
    };
    press(SDL_SCANCODE_F2, SDLK_F2, 0);
    EXPECT_TRUE(backend->WindowPreferences().statusLine);
    const std::string kept = FileContents(dir / kPreferencesFile);
    EXPECT_NE(kept.find("status-line on\n"), std::string::npos) << kept;
    press(SDL_SCANCODE_F2, SDLK_F2, 1);
    EXPECT_TRUE(backend->WindowPreferences().statusLine) << "a held key switches once";
    press(SDL_SCANCODE_F9, SDLK_F9, 0);
    EXPECT_TRUE(backend->Muted());
    press(SDL_SCANCODE_F9, SDLK_F9, 1);
    EXPECT_TRUE(backend->Muted());
    press(SDL_SCANCODE_F9, SDLK_F9, 0);
    EXPECT_FALSE(backend->Muted());
    press(SDL_SCANCODE_F2, SDLK_F2, 0);
    EXPECT_FALSE(backend->WindowPreferences().statusLine);
    EXPECT_FALSE(platform->KeyQueued());
  }
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}

// The player's key map, from the game window's preferences: mapped keys are
// the arrows, Enter and Esc, in either case, and type nothing; K on F1's
// panel switches the map and keeps the switch in the file.
TEST_F(SdlKeys, TheKeyMapSteersAndKOnThePanelSwitchesIt) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zokii-sdl-map-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / kPreferencesFile).string();
  std::ofstream(path) << "# mine\nkey-map on\nkey-enter e\n";
  auto backend = std::make_unique<SdlBackend>();
  auto platform = std::make_unique<Platform>(*backend);
  backend->UsePlayerPreferences(path);
  std::vector<int> arrows;
  platform->SetArrowHandler([&arrows](int scan) { arrows.push_back(scan); });
  auto deliver = [&](std::vector<SDL_Event> events) {
    for (SDL_Event event : events) SDL_PushEvent(&event);
    backend->PumpEvents();
    backend->Deliver(platform->NowUs(), *platform);
  };
  deliver({KeyDown(SDL_SCANCODE_W, SDLK_w), Text("w"), KeyDown(SDL_SCANCODE_D, SDLK_d, KMOD_LSHIFT),
           Text("D"), KeyDown(SDL_SCANCODE_E, SDLK_e), Text("e"), KeyDown(SDL_SCANCODE_X, SDLK_x), Text("x"),
           KeyDown(SDL_SCANCODE_UP, SDLK_UP)});
  EXPECT_EQ(arrows, (std::vector<int>{kScanUp, kScanRight, kScanUp}));
  EXPECT_EQ(platform->PopKey(), kKeyEnter);
  EXPECT_EQ(platform->PopKey(), 'x');
  EXPECT_FALSE(platform->KeyQueued());

  arrows.clear();
  deliver({KeyDown(SDL_SCANCODE_F1, SDLK_F1), KeyDown(SDL_SCANCODE_K, SDLK_k), Text("k"),
           KeyDown(SDL_SCANCODE_F1, SDLK_F1), KeyDown(SDL_SCANCODE_W, SDLK_w), Text("w")});
  EXPECT_FALSE(backend->WindowPreferences().keyMap.on);
  EXPECT_TRUE(arrows.empty());
  EXPECT_EQ(platform->PopKey(), 'w') << "with the map off, W types again";
  EXPECT_EQ(FileContents(path), "# mine\nkey-map off\nkey-enter e\n") << "only the switch is rewritten";
  std::filesystem::remove_all(dir);
}

// In the background, and while F1's panel or F3's pause stands, the machine
// waits inside the look at SDL's events, and the real time it waited is
// taken out of the pace, so that machine time resumes where it stood.
TEST_F(SdlKeys, TheMachineWaitsInTheBackgroundAndForF1AndF3) {
  auto windowEvent = [](Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
  };
  const struct {
    const char* what;
    SDL_Event away, back;
  } cases[] = {
      {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
      {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
      {"F1", KeyDown(SDL_SCANCODE_F1, SDLK_F1), KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)},
      {"F3", KeyDown(SDL_SCANCODE_F3, SDLK_F3), KeyDown(SDL_SCANCODE_PAUSE, SDLK_PAUSE)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();  // a backend shuts SDL down when it goes
    auto backend = std::make_unique<SdlBackend>();
    std::atomic<bool> back{false};
    SDL_Event away = c.away;
    SDL_PushEvent(&away);
    std::thread player([&back, &c] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      back = true;
      SDL_Event returned = c.back;
      SDL_PushEvent(&returned);
    });
    const auto wallBefore = std::chrono::steady_clock::now();
    const MachineUs realBefore = backend->RealElapsedUs();
    backend->PumpEvents();
    const bool cameBack = back;
    const MachineUs realAfter = backend->RealElapsedUs();
    const MachineUs wallUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - wallBefore)
            .count();
    player.join();
    EXPECT_TRUE(cameBack) << c.what << ": the look at the events waited for the machine to go on";
    EXPECT_FALSE(backend->Paused()) << c.what;
    EXPECT_GT(backend->PausedUs(), 0) << c.what;
    // Three clocks read to the whole microsecond: 2 µs of rounding at most.
    constexpr MachineUs kRoundingUs = 2;
    EXPECT_GE(wallUs - (realAfter - realBefore) + kRoundingUs, backend->PausedUs())
        << c.what << ": the wait is out of the pace";
  }
}

// Game controllers ---------------------------------------------------------

TEST(HeldArrow, RepeatsAfterTheDelayThenEveryPeriodAndNeverCatchesUp) {
  HeldArrow held;
  EXPECT_EQ(held.RepeatDue(0), SDL_SCANCODE_UNKNOWN);
  held.Hold(SDL_SCANCODE_LEFT, 1'000'000);
  const struct {
    MachineUs atUs;
    SDL_Scancode due;
  } steps[] = {
      {1'000'000 + kPadRepeatDelayUs - 1, SDL_SCANCODE_UNKNOWN},
      {1'000'000 + kPadRepeatDelayUs, SDL_SCANCODE_LEFT},
      {1'000'000 + kPadRepeatDelayUs + 1, SDL_SCANCODE_UNKNOWN},
      {1'000'000 + kPadRepeatDelayUs + kPadRepeatPeriodUs, SDL_SCANCODE_LEFT},
      {5'000'000, SDL_SCANCODE_LEFT},  // late: one repeat, not the missed ones
      {5'000'001, SDL_SCANCODE_UNKNOWN},
      {5'000'000 + kPadRepeatPeriodUs, SDL_SCANCODE_LEFT},
  };
  for (const auto& step : steps) EXPECT_EQ(held.RepeatDue(step.atUs), step.due) << step.atUs;
  held.Hold(SDL_SCANCODE_UP, 6'000'000);
  EXPECT_EQ(held.RepeatDue(6'000'000 + kPadRepeatDelayUs), SDL_SCANCODE_UP) << "a new arrow starts afresh";
  held.Release();
  EXPECT_EQ(held.RepeatDue(9'000'000), SDL_SCANCODE_UNKNOWN);
}

// SDL's virtual controller, plugged in and out while the backend runs.
class SdlGamepad : public SdlKeys {
 protected:
  void SetUp() override {
    SdlKeys::SetUp();
    backend = std::make_unique<SdlBackend>();
    platform = std::make_unique<Platform>(*backend);
    platform->SetArrowHandler([this](int scan) { arrows.push_back(scan); });
    backend->OpenGamepads();
    Plug();
  }
  void TearDown() override {
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    platform.reset();
    backend.reset();
  }
  void Plug() {
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Deliver();
    joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr) << "the backend opened the controller";
  }
  void Unplug() {
    SDL_JoystickDetachVirtual(index);
    index = -1;
    Deliver();
  }
  void Deliver() {
    backend->PumpEvents();
    backend->Deliver(platform->NowUs(), *platform);
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    Deliver();
  }
  void Stick(int x, int y) {
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
    Deliver();
  }
  std::vector<int> Keys() {
    std::vector<int> keys;
    for (int key = platform->PopKey(); key != kNoKey; key = platform->PopKey()) keys.push_back(key);
    return keys;
  }
  // The first and the last arrow since the last look (a slow machine may
  // add a repeat; a stick moved on two axes passes the first on its way).
  int FirstArrow() {
    const int first = arrows.empty() ? 0 : arrows.front();
    arrows.clear();
    return first;
  }
  int LastArrow() {
    const int last = arrows.empty() ? 0 : arrows.back();
    arrows.clear();
    return last;
  }

  std::unique_ptr<SdlBackend> backend;
  std::unique_ptr<Platform> platform;
  std::vector<int> arrows;
  int index = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlGamepad, TheDpadAndTheLeftStickAreTheArrows) {
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(FirstArrow(), kScanLeft);
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_EQ(FirstArrow(), kScanUp) << "the button pressed last counts";
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  EXPECT_EQ(FirstArrow(), kScanLeft) << "back to the one still held";
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_EQ(FirstArrow(), 0);
  const struct {
    int x, y;
    int arrow;  // 0: none
  } sticks[] = {
      {0, 30000, kScanDown},
      {0, 0, 0},
      {-30000, 0, kScanLeft},
      {0, 0, 0},
      {20000, -25000, kScanUp},
      {0, 0, 0},
      {kStickDeadZone - 1, -(kStickDeadZone - 1), 0},
      {32767, 0, kScanRight},
  };
  for (const auto& stick : sticks) {
    Stick(stick.x, stick.y);
    EXPECT_EQ(LastArrow(), stick.arrow) << stick.x << "," << stick.y;
  }
  EXPECT_TRUE(Keys().empty()) << "arrows never enter the key queue";
}

TEST_F(SdlGamepad, AAndStartAreEnterBAndBackAreEscAndNoButtonTypesALetter) {
  for (SDL_GameControllerButton button :
       {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_GUIDE}) {
    Button(button, true);
    Button(button, false);
  }
  EXPECT_EQ(Keys(), (std::vector<int>{kKeyEnter, kKeyEnter, kKeyEsc, kKeyEsc}));
  EXPECT_TRUE(arrows.empty());
}

TEST_F(SdlGamepad, AControllerPluggedInLaterWorksAndOnePulledOutLetsGo) {
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(FirstArrow(), kScanRight);
  Unplug();
  arrows.clear();
  Plug();
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(FirstArrow(), kScanDown);
  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(Keys(), std::vector<int>{kKeyEnter});
}

// The command line -----------------------------------------------------------

TEST(CommandLine, TheGamesOptions) {
  using A = CommandLine::Action;
  const struct {
    std::vector<std::string> args;
    A action;
    const char* record;
    const char* watch;
    const char* trace;
    const char* problem;  // a part of it
  } cases[] = {
      {{}, A::Play, "", "", "", ""},
      {{"--record", "run.txt"}, A::Play, "run.txt", "", "", ""},
      {{"--record=run.txt"}, A::Play, "run.txt", "", "", ""},
      {{"--rec", "run.txt"}, A::Play, "run.txt", "", "", ""},
      {{"--watch", "run.txt", "--trace", "t.txt"}, A::Play, "", "run.txt", "t.txt", ""},
      {{"--trace", "t.txt", "--record", "-r"}, A::Play, "-r", "", "t.txt", ""},
      {{"--record"}, A::Wrong, "", "", "", "option '--record' requires an argument"},
      {{"--watch", ""}, A::Wrong, "", "", "", "--watch needs a file name"},
      {{"--watch="}, A::Wrong, "", "", "", "--watch needs a file name"},
      {{"--record", "a", "--record", "b"}, A::Wrong, "a", "", "", "--record given twice"},
      {{"--record", "a", "--watch", "b"}, A::Wrong, "a", "b", "", "cannot go together"},
      {{"--record", "a", "--help"}, A::Help, "", "", "", ""},
      {{"--help", "--fast"}, A::Help, "", "", "", ""},
      {{"--fast", "--help"}, A::Wrong, "", "", "", "unrecognized option '--fast'"},
      {{"--version"}, A::Version, "", "", "", ""},
      {{"--help=yes"}, A::Wrong, "", "", "", "option '--help' doesn't allow an argument"},
      {{"-r"}, A::Wrong, "", "", "", "invalid option -- 'r'"},
      {{"run.txt"}, A::Wrong, "", "", "", "unexpected argument 'run.txt'"},
      {{"--", "--record"}, A::Wrong, "", "", "", "unexpected argument '--record'"},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.recordFile, c.record) << shown;
    EXPECT_EQ(line.watchFile, c.watch) << shown;
    EXPECT_EQ(line.traceFile, c.trace) << shown;
    EXPECT_NE(line.problem.find(c.problem), std::string::npos) << shown << ": " << line.problem;
  }
}

// The game binary -------------------------------------------------------

class SdlGame : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("zokii-sdl-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ZOKII_FIXTURE_DIR) / "replay")) {
      std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  int Shell(const std::string& command) {
    const int status = std::system(("cd '" + dir.string() + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string FileText(const std::string& name) { return FileContents(dir / name); }
  // Starts the program with its arguments on a virtual display of its own
  // (under_xvfb.sh, the one way the tests start one), checks that it is still
  // running two seconds later, and ends it as a closed window would; the exit
  // status of it all, 77 when Xvfb is not installed.
  // ENVIRONMENT, as NAME=VALUE words, is the program's besides the display's.
  int RunUnderXvfbAndClose(const std::string& program, const std::string& arguments,
                           const std::string& environment = "") {
    return Shell("timeout 60 bash '" ZOKII_UNDER_XVFB "' sh -c 'env " + environment + " \"$0\" " + arguments +
                 " & pid=$!; sleep 2; kill -0 $pid || exit 90; kill -TERM $pid; wait $pid' '" + program +
                 "' >out.txt 2>&1");
  }
  static constexpr int kNoXvfb = 77;            // under_xvfb.sh: Xvfb is not installed
  static constexpr int kCannotWriteStatus = 2;  // the game: a recording that cannot be written

  std::filesystem::path dir;
};

TEST_F(SdlGame, WithoutADisplayItEndsAtOnceSayingSo) {
  const int status =
      Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 '" ZOKII_GAME_BINARY
            "' >out.txt 2>err.txt");
  EXPECT_NE(status, 0);
  EXPECT_NE(status, 124) << "it should not have waited";
  const std::string err = FileText("err.txt");
  const std::size_t last = err.rfind('\n', err.size() - 2);
  const std::string lastLine = err.substr(last == std::string::npos ? 0 : last + 1);
  EXPECT_EQ(lastLine.rfind("zokii: no display", 0), 0u) << err;
}

// The level editor opens the same window; check and render need none.
TEST_F(SdlGame, TheLevelEditorWithoutADisplayEndsAtOnceSayingSo) {
  const std::string noDisplay =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 '" ZOKII_LEVEL_BINARY "' ";
  EXPECT_EQ(Shell(noDisplay + "edit new.zml >out.txt 2>err.txt"), 1);
  EXPECT_EQ(FileText("err.txt").rfind("zokii-level: no display", 0), 0u) << FileText("err.txt");
  EXPECT_FALSE(std::filesystem::exists(dir / "new.zml"));
  EXPECT_EQ(Shell(noDisplay + "check --backdrop data002.dat >out.txt 2>&1"), 0) << FileText("out.txt");
}

// Starts the game on a virtual display, checks that it is still running two
// seconds later (on its title screen), and ends it as a closed window would.
TEST_F(SdlGame, RunsUnderXvfbAndQuitsWhenTold) {
  const int status = RunUnderXvfbAndClose(ZOKII_GAME_BINARY, "");
  if (status == kNoXvfb) GTEST_SKIP() << "Xvfb is not installed";
  EXPECT_EQ(status, 0) << FileText("out.txt");
}

// The recording is made as a new file and renamed over whatever had its
// name: a FIFO there never blocks the game, a link there is replaced and
// what it led to left alone; the recording holds the run up to its end.
TEST_F(SdlGame, ARecordingNeverOpensWhatHasItsName) {
  ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0644), 0);
  std::ofstream(dir / "target.txt") << "someone's file";
  std::filesystem::create_symlink("target.txt", dir / "link.txt");
  for (const char* name : {"fifo.txt", "link.txt"}) {
    const int status = RunUnderXvfbAndClose(ZOKII_GAME_BINARY, std::string("--record ") + name);
    if (status == kNoXvfb) GTEST_SKIP() << "Xvfb is not installed";
    EXPECT_EQ(status, 0) << name << ": " << FileText("out.txt");
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name)))
        << name;  // (never read a FIFO)
    const std::string recording = FileText(name);
    EXPECT_EQ(recording.rfind("# ZOKII recording", 0), 0u) << name << ": " << recording;
    EXPECT_TRUE(recording.ends_with(" stop\n")) << name << ": " << recording;
  }
  EXPECT_EQ(FileText("target.txt"), "someone's file");
}

// Past the file size limit (ulimit -f) the recording cannot be written: the
// game says so and ends with a status of its own, never killed by SIGXFSZ.
TEST_F(SdlGame, ARecordingPastTheFileSizeLimitIsReported) {
  std::ofstream scores(dir / "hs.dat");
  for (int i = 0; i < 10; ++i) scores << "\"" << std::string(60, 'N') << "\",0,0\r\n";  // past 512 bytes
  scores.close();
  const int status =
      Shell("timeout 60 bash '" ZOKII_UNDER_XVFB
            "' sh -c 'ulimit -f 1; exec \"$0\" --record run.txt' '" ZOKII_GAME_BINARY "' >out.txt 2>&1");
  if (status == kNoXvfb) GTEST_SKIP() << "Xvfb is not installed";
  EXPECT_EQ(status, kCannotWriteStatus) << FileText("out.txt");
  EXPECT_NE(FileText("out.txt").find("zokii: cannot write the recording run.txt: File too large"),
            std::string::npos)
      << FileText("out.txt");
}

// Without a sound card the game plays silent and says so in one line, and
// ALSA, which SDL tries last, adds none of its own. An empty ALSA
// configuration stands for the missing card on any machine.
TEST_F(SdlGame, WithoutASoundCardItSaysSoInOneLineAndPlays) {
  std::ofstream(dir / "no-alsa.conf").flush();
  const int status =
      RunUnderXvfbAndClose(ZOKII_GAME_BINARY, "", "SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=./no-alsa.conf");
  if (status == kNoXvfb) GTEST_SKIP() << "Xvfb is not installed";
  EXPECT_EQ(status, 0) << FileText("out.txt");
  EXPECT_EQ(FileText("out.txt"), "zokii: no sound device; playing silent\n");
}

// The level editor in its window: with nothing unsaved, closing it leaves at
// once, and the new level it showed was never written.
TEST_F(SdlGame, TheLevelEditorRunsUnderXvfbAndLeavesWhenClosed) {
  const int status = RunUnderXvfbAndClose(ZOKII_LEVEL_BINARY, "edit new.zml");
  if (status == kNoXvfb) GTEST_SKIP() << "Xvfb is not installed";
  EXPECT_EQ(status, 0) << FileText("out.txt");
  EXPECT_FALSE(std::filesystem::exists(dir / "new.zml"));
}

}  // namespace
