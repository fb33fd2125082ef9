// The SDL backend: what each key press becomes (an arrow event, a typed key or
// nothing), and the game binary without a display and under Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// Checks how SDL events become the game's input, and how the game and level editor binaries start
// and stop with and without a display. The key and pointer tests build SDL events by hand, push
// them onto SDL's queue, let the backend take them with PumpEvents and then hand them to a
// Platform with Deliver; that order is needed for a result to appear. The binary tests run real
// programs through a shell in a temporary directory and judge them by exit status, captured output
// and the files left behind.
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

// The text is UTF-8, as SDL sends it. A printable key therefore takes two events in these tests, a
// KeyDown and then a Text. The copy stops one byte short of SDL's fixed buffer, and strncpy fills
// what a shorter text leaves with zeros.
SDL_Event Text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  return event;
}

// One row of the key table. Arrows and keys are compared as separate lists, so a row fixes the
// order within each list but not between an arrow and a typed key.
struct KeyCase {
  const char* what;
  std::vector<SDL_Event> events;
  std::vector<int> arrows;  // scan codes handed to the arrow handler
  std::vector<int> keys;    // keys in the queue, oldest first
};

class SdlKeys : public ::testing::Test {
 protected:
  // Serves the tests that push events themselves, without going through Deliver below.
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }

  // Feeds the events through a backend (no window is needed for keys) and
  // returns what reached the game. A backend shuts SDL down when it goes.
  void Deliver(const std::vector<SDL_Event>& events, std::vector<int>& arrows, std::vector<int>& keys) {
    // Needed on each call although SetUp has done it: the backend of the previous call has shut
    // SDL down, and pushing events needs the event subsystem running.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    auto backend = std::make_unique<SdlBackend>();
    // Made after the backend it refers to, so it is destroyed before it.
    auto platform = std::make_unique<Platform>(*backend);
    platform->SetArrowHandler([&arrows](int scan) { arrows.push_back(scan); });
    // The loop copies each event because SDL_PushEvent takes a pointer to a non-const one. A
    // result of 1 means queued; 0 would mean filtered out and a negative number an error, and
    // either ends the delivery here.
    for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    backend->PumpEvents();
    backend->Deliver(platform->NowUs(), *platform);
    // Empties the queue oldest first until kNoKey, so a key too many shows up in the comparison as
    // well as one too few.
    for (int key = platform->PopKey(); key != kNoKey; key = platform->PopKey()) keys.push_back(key);
  }
};

// Shows which of the two events of a press counts. A letter comes from its Text, while keypad 8
// with NumLock gives its arrow at the KeyDown and its Text is dropped. Ctrl+C has no Text and
// gives 3, C being the third letter. Text is decoded from UTF-8: C3 A9 becomes 0xE9, the three
// bytes E2 82 AC become a single key without a character because the code is above 0xFF, and "ab"
// becomes two keys.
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
       {KeyDown(SDL_SCANCODE_F1, SDLK_F1), KeyDown(SDL_SCANCODE_HOME, SDLK_HOME),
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
  };
  for (const KeyCase& c : cases) {
    std::vector<int> arrows, keys;
    Deliver(c.events, arrows, keys);
    EXPECT_EQ(arrows, c.arrows) << c.what;
    EXPECT_EQ(keys, c.keys) << c.what;
  }
}

// The table above expects F1 to be a key without a character by default. Once the program asks, F1
// gets its own code, while F2 stays as it was.
TEST_F(SdlKeys, F1IsToldApartForAProgramThatAsks) {
  auto backend = std::make_unique<SdlBackend>();
  auto platform = std::make_unique<Platform>(*backend);
  platform->TellFunctionKeys(true);
  SDL_Event f1 = KeyDown(SDL_SCANCODE_F1, SDLK_F1), f2 = KeyDown(SDL_SCANCODE_F2, SDLK_F2);
  SDL_PushEvent(&f1);
  SDL_PushEvent(&f2);
  backend->PumpEvents();
  backend->Deliver(platform->NowUs(), *platform);
  EXPECT_EQ(platform->PopKey(), kKeyF1);
  EXPECT_EQ(platform->PopKey(), kKeyWithoutCharacter);
}

// The state is SDL's mask of the buttons held during the move, 0 for none.
SDL_Event Motion(int x, int y, Uint32 state) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.state = state;
  return event;
}

// The type says whether the button went down or up; the button field names only the one that
// changed, not the others still held.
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
  // Pumped once with the handler set and before any event is pushed, so the backend has run with a
  // follower in place.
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
  // Seven events give five reports. The move to 1,1 is replaced by 5,6, and the press at 7,8 ends
  // that run. The move to 9,8 is replaced by 40,8 with the left button held. The right press adds
  // its bit to the left one, and the left release leaves only the right.
  const std::vector<PointerEvent> expected = {{5, 6, 0},
                                              {7, 8, kPointerLeft},
                                              {40, 8, kPointerLeft},
                                              {40, 9, kPointerLeft | kPointerRight},
                                              {41, 9, kPointerRight}};
  EXPECT_EQ(seen, expected);

  platform->SetPointerHandler(nullptr);
  // The handler is gone, and the event states are looked at only after this further pump.
  backend->PumpEvents();
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    // SDL_QUERY reads the state of an event type without changing it.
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
  // The press and its text together make one key.
  EXPECT_EQ(platform->PopKey(), 'y');
}

// The game binary -------------------------------------------------------

class SdlGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes running side by side out of each other's directory.
    // A leftover with the same name is removed first.
    dir = std::filesystem::temp_directory_path() / ("zokii-sdl-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ZOKII_FIXTURE_DIR) / "replay")) {
      // The programs work on copies, so nothing they write reaches the fixtures. The copy is flat:
      // copy_file throws on a subdirectory, so the fixture directory must hold plain files.
      std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the command inside the test's directory and returns its exit status, or -1 if the shell
  // itself did not exit normally. The directory stands in single quotes, so its path must not
  // contain one.
  int Shell(const std::string& command) {
    const int status = std::system(("cd '" + dir.string() + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A file that cannot be opened reads as empty text.
  std::string FileText(const std::string& name) {
    std::ifstream in(dir / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Starts the program with its arguments on a virtual display, checks that
  // it is still running two seconds later, and ends it as a closed window
  // would; the exit status of it all. X11 and D-Bus keep allocations until
  // the process ends; LeakSanitizer would report those, not the program's.
  int RunUnderXvfbAndClose(const std::string& program, const std::string& arguments) {
    // The program is passed as $0 of the inner shell, so its path may hold spaces; the arguments
    // are pasted into the single-quoted script and must hold no single quote. Status 90 means it
    // had ended before the two seconds were up, 124 that the 60 second limit ran out. Otherwise
    // wait passes on the program's own status, so 0 needs an orderly exit on SIGTERM: being killed
    // by it would give 143.
    return Shell(
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
        "timeout 60 xvfb-run -a sh -c '\"$0\" " +
        arguments + " & pid=$!; sleep 2; kill -0 $pid || exit 90; kill -TERM $pid; wait $pid' '" + program +
        "' >out.txt 2>&1");
  }

  std::filesystem::path dir;
};

TEST_F(SdlGame, WithoutADisplayItEndsAtOnceSayingSo) {
  // SDL_VIDEODRIVER is removed too, as it could choose a driver that needs no display.
  const int status =
      Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 '" ZOKII_GAME_BINARY
            "' >out.txt 2>err.txt");
  EXPECT_NE(status, 0);
  // 124 is what timeout returns when it has to stop the program.
  EXPECT_NE(status, 124) << "it should not have waited";
  const std::string err = FileText("err.txt");
  // The search starts before the final newline, so it finds the one that ends the line before. For
  // "a\nb\n" it starts at 2, finds 1, and the last line is "b\n". With a single line nothing is
  // found and the whole text is taken.
  const std::size_t last = err.rfind('\n', err.size() - 2);
  const std::string lastLine = err.substr(last == std::string::npos ? 0 : last + 1);
  // Searching backwards from position 0 can only match at the start, so this tests a prefix.
  EXPECT_EQ(lastLine.rfind("zokii: no display", 0), 0u) << err;
}

// The level editor opens the same window; check and render need none.
TEST_F(SdlGame, TheLevelEditorWithoutADisplayEndsAtOnceSayingSo) {
  const std::string noDisplay =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 '" ZOKII_LEVEL_BINARY "' ";
  // Stricter than the game's test: the status must be exactly 1 and the message must open the
  // error output, not just its last line.
  EXPECT_EQ(Shell(noDisplay + "edit new.zml >out.txt 2>err.txt"), 1);
  EXPECT_EQ(FileText("err.txt").rfind("zokii-level: no display", 0), 0u) << FileText("err.txt");
  EXPECT_FALSE(std::filesystem::exists(dir / "new.zml"));
  // The same stripped environment, so success shows that check works without a display.
  EXPECT_EQ(Shell(noDisplay + "check --backdrop data002.dat >out.txt 2>&1"), 0) << FileText("out.txt");
}

// Starts the game on a virtual display, checks that it is still running two
// seconds later (on its title screen), and ends it as a closed window would.
TEST_F(SdlGame, RunsUnderXvfbAndQuitsWhenTold) {
  // The shell's own lookup fails when the tool is absent, and the test is then skipped rather than
  // failed.
  if (Shell("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  EXPECT_EQ(RunUnderXvfbAndClose(ZOKII_GAME_BINARY, ""), 0) << FileText("out.txt");
}

// The level editor in its window: with nothing unsaved, closing it leaves at
// once, and the new level it showed was never written.
TEST_F(SdlGame, TheLevelEditorRunsUnderXvfbAndLeavesWhenClosed) {
  if (Shell("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  // The file named here does not exist beforehand, so the editor starts on a new level.
  EXPECT_EQ(RunUnderXvfbAndClose(ZOKII_LEVEL_BINARY, "edit new.zml"), 0) << FileText("out.txt");
  EXPECT_FALSE(std::filesystem::exists(dir / "new.zml"));
}

}  // namespace
