// ZOKII: how this program is put together
// =======================================
//
// ZOKII is a maze game of the DOS era: 640 x 480 pixels in 16 colours, a
// 21 x 15 maze of 30-pixel cells, the PC speaker. This file runs the whole
// program; read this page before the rest of the code.
//
// Folders are subsystems, in layers: a file includes only what stands in its
// own folder or below it. src/platform/ is the machine, at the bottom.
// src/core/ is what every subsystem uses: the game state, the keyboard and
// timer events with the waits and tones, the number rules, the transfers of
// control and the file errors. The subsystems stand above it, each using only
// those named before it: src/sprites/ draws the 28 sprite images at
// start-up; src/maze/ loads level files into the grid and draws cells with
// those images, and its table of cell codes (maze/cell_codes.h) is the one
// place that says what a code is, as maze/directions.h is the one table of
// the four steps; src/player/ moves the player; src/scores/ holds the
// settings, high scores, quit dialog and the caught sequence; src/ghosts/
// moves the ghosts and meets the player.
// src/flow/ is the frame of the program over them all: start-up and the main
// menu, the level run with its game loop, the ending, credits and warp-room
// screens. On top, src/programs/ holds the game's main files, one a backend
// (the SDL window, the web pages); zokii-replay and zokii-level stand beside
// them in tools/programs/. Each file is one group of routines, named after
// what the game does.
//
// All state lives in one place: the single `game` of core/game_state.h,
// grouped as settings, progress, level, player, ghosts, files, sprites and
// run (the level and the sprite images in core/level.h and core/sprites.h,
// so that only the code that draws images sees their list). The screens and
// steps of the game read and write it; the helpers they call return what
// they decide (a number drawn, a direction, whether a cell is open, a
// tunnel's exit, whether the player moved), and the caller keeps a result in
// the state where the state names it (randomValue, ghostChoice, cellBlocked,
// tunnelExitCol/Row, playerMoved). There are no other globals.
// Only the settings file and the high-score file outlive a run.
//
// Time comes from a machine model. Game code reaches the machine only through
// Platform (platform/platform.h, as Machine()), and every operation there
// costs a fixed amount of machine time (platform/machine_model.h): an image
// copy, a plotted pixel, a printed character, a key poll. The tick counter,
// 18.2065 ticks a second as on the PC, is read off machine time, and every
// wait counts tick changes. So the game runs at the pace of the PC it was
// made for, whatever the real machine: the SDL backend sleeps until real time
// has caught up with machine time, the web backend yields to the browser
// until then (both by the one pacer of platform/pacer.h, and both draw over
// the screen through the one window layer of platform/window_layer.h), and
// the headless backend used by zokii-replay and the tests only adds the
// costs up, so a run is exact, repeatable and instant.
//
// Events come between two steps of the work. The arrow keys set
// requestedDirection, typed keys join the key queue and the once-a-second
// blinkTimer makes the backdrop dots blink. Every platform operation that
// takes machine time is a step (an image copy, a pixel, a character, a tone,
// a file operation, a key poll, each tick of a wait), and at its end the
// platform delivers every event whose time has come, in order, before the
// operation returns: so an arrow pressed while the ghosts are drawn reaches
// the game in that pass. Nothing arrives inside one operation or inside
// another event's handler; there is one thread and no lock (docs/machine.md).
//
// A run is told completely by what was delivered and when: zokii-replay
// plays a script of timed events, and `zokii --record` writes the events of
// a game played in the window as such a script, so that any run can be
// replayed to the pixel. What the windows add beside the game (the status
// line and the title bar's status of play, the line input's cursor, a first
// start's hint, F1's list of the keys, the standstill under it, in F3's pause
// and in the background, their own keys F1 to F3, F8, F9, F11 and F12) never
// enters the machine and costs no machine time; the player's key map hands
// the game the arrows, Enter and Esc that its keys stand for.
//
// Control moves by transfers. The main menu entry, SetUpLevel and
// ResumeLevel abandon whatever is running, with all its pending work: they are
// thrown as a Transfer (core/transfer.h) naming the next state and caught by
// the loop below, which starts that state afresh. Nothing returns to the
// requester, so no routine threads "quit now" flags through its callers, and
// every routine that ends in a transfer says so with [[noreturn]] (GCC names
// any that does not). The handlers of events never make a transfer. The end
// of the program is Machine().EndProgram(status), thrown as ProgramEnd: by
// the game (End on the main menu, the ending, a file error with status 1) or
// by the machine at the end of any step (a replay's stop or time limit, the
// window closed). RunSingleLevel below runs the same loop for one level on
// its own, for the level editor's test game (tools/programs/level/editor/):
// from the level's start to the game's next main-menu entry, which returns
// instead of running the menu. The level checker plays trial games of a
// level's start without the loop: SetUpLevelForPlay, then RunGamePass pass by
// pass (flow/level_run.h, tools/programs/level/trial_game.h).
//
// The game loop (flow/level_run) runs passes until a transfer leaves it. One
// pass: read one typed key (Esc opens the quit dialog); set the frame delay;
// on the third level of a full game, after more than 15 tunnel passages, open
// the warp room; move each ghost and test it against the player; take the
// last arrow as the player's direction and step the player, eating dots and
// pills; test every ghost once more; wait the frame delay if the player stood
// still; test for the end of the level; count down power mode and the return
// of eaten ghosts. A pass has no fixed length: the player's animation or the
// frame delay sets it.
#include "flow/program.h"

#include "core/game_state.h"
#include "core/keys.h"
#include "core/transfer.h"
#include "flow/level_run.h"
#include "flow/main_menu.h"
#include "flow/startup.h"
#include "flow/status_line.h"
#include "maze/draw_maze.h"
#include "platform/platform.h"
#include "scores/high_scores.h"
#include "scores/settings.h"

namespace {

// The work of a state. None returns: each ends in a transfer of control to
// the next state, or in the program's end.
[[noreturn]] void Enter(NextState state) {
  if (state == NextState::Startup) RunStartup();
  if (state == NextState::SingleLevel) StartSingleLevel();
  if (state == NextState::SetUpLevel) SetUpLevel();
  if (state == NextState::ResumeLevel) ResumeLevel();
  RunMainMenu();
}

// Runs a state to its transfer of control and returns the state it names.
NextState RunState(NextState state) {
  try {
    Enter(state);
  } catch (const Transfer& transfer) {
    return transfer.next;
  }
}

}  // namespace

int RunProgram(Platform& platform) {
  ResetGame(platform);
  game.ghosts.random.seed(platform.RandomSeed());
  try {
    InstallEvents(BlinkDots);
    InstallStatusLine();
    for (NextState state = NextState::Startup;;) state = RunState(state);
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

std::string RunSingleLevel(Platform& platform, std::string_view levelFileName) {
  ResetGame(platform);
  game.ghosts.random.seed(platform.RandomSeed());
  try {
    InstallEvents(BlinkDots);
    InstallStatusLine();
    game.progress.levelFileName = levelFileName;
    NextState state = RunState(NextState::SingleLevel);
    while (state != NextState::MainMenu) state = RunState(state);
    return {};
  } catch (const ProgramEnd&) {
    if (game.run.fileError.empty()) throw;
    return game.run.fileError;
  }
}

std::vector<std::string_view> SavedFiles() { return {kSettingsFile, kHighScoreFile}; }
