// The one interface between the game and the machine: graphics on the
// indexed framebuffer, the keyboard's arrow events and key queue, the tick
// clock, the speaker, files in the current directory and the program's end.
//
// Platform is the same for every machine: it owns the framebuffer, the key
// queue and the machine clock, and charges every operation its cost from
// machine_model.h. A Backend is what differs between machines (an SDL window,
// a headless replay): it keeps real time in step, shows the framebuffer,
// delivers input and plays tones. The game code sees only Platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/machine_model.h"
#include "platform/pointer.h"

// Scan codes of the four arrow keys (keypad 8, 2, 4 and 6 give the same).
inline constexpr int kScanUp = 72;
inline constexpr int kScanDown = 80;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;

// Typed keys: a character code 1 to 255, or a key without a character.
inline constexpr int kNoKey = 0;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyWithoutCharacter = 256;  // function keys, Home, Insert and the like
inline constexpr int kKeyF1 = 257;                // F1, for a program that tells it apart (TellFunctionKeys)
inline constexpr int kKeyHome = 258;              // Home, End, Page Up and Page Down, told apart as F1 is
inline constexpr int kKeyEnd = 259;
inline constexpr int kKeyPageUp = 260;
inline constexpr int kKeyPageDown = 261;
inline constexpr int kLastToldKey = kKeyPageDown;  // the keys told apart run from kKeyF1 to this
inline constexpr int kKeyQueueSize = 15;           // the PC's keyboard buffer

// The end of the program, with its exit status: thrown by
// Platform::EndProgram, at the game's own end or by the machine at the end of
// a step, and caught by the program's top-level loop.
struct ProgramEnd {
  int status;
};

// The machine's user asked to close the program while it holds unsaved work
// (Platform::HoldUnsavedWork). Thrown by the machine at the end of a step, as
// ProgramEnd is, and caught by the program that holds the work, which asks.
struct CloseRequest {};

class Platform;

// What reached the game, each at the machine time of the step it was
// delivered at: a recording (platform/recording.h) writes it down.
class InputLog {
 public:
  virtual ~InputLog() = default;
  virtual void Arrow(MachineUs atUs, int scanCode) = 0;
  virtual void Key(MachineUs atUs, int key) = 0;
  virtual void Screenshot(MachineUs atUs, std::string_view file) = 0;  // a window's F12
  virtual void End(MachineUs atUs) = 0;
};

// What the status line shows: the window backends draw it under the field
// while a game runs, onto the presented picture, never into the framebuffer.
struct StatusLine {
  bool shown = false;   // a game runs
  std::string level;    // the level's number ("003") or the typed name of a self-made level
  int livesLeft = 0;    // lives left
  int dotsEaten = 0;    // dots eaten since the game started
  int ghostsEaten = 0;  // ghosts eaten since the game started
  bool operator==(const StatusLine&) const = default;
};

// Where the line input types: the window backends blink a cursor there, onto
// the presented picture, never into the framebuffer.
struct LineCursor {
  bool shown = false;       // a line input is waiting for keys
  int row = 0, column = 0;  // text cell of the next typed character, from 1
  int colour = kWhite;      // palette colour of the typed text
  bool operator==(const LineCursor&) const = default;
};

// What moved machine time on: a key poll (a look at the keyboard, which
// draws nothing and changes nothing but the key queue), a wait's look at the
// clock, a step of an event's handler (no input can reach the machine before
// the handler is done), or any other work.
enum class StepKind { KeyPoll, Wait, Handler, Work };

class Backend {
 public:
  virtual ~Backend() = default;
  // Machine time has moved on to nowUs (inside or between operations) by a
  // step of that kind. The window backends sleep until real time has caught
  // up and present the rows of the framebuffer drawn on since their last
  // present (taking its band of changed rows), at most 60 times a second; the
  // headless one does nothing.
  virtual void MachineTimeAdvanced(MachineUs nowUs, StepKind kind, Framebuffer& screen) = 0;
  // A step of the program's work has ended at machine time nowUs: hand over
  // the input whose time has come, in order, through platform.PressArrow,
  // platform.TypeKey, platform.MovePointer and platform.RequestClose (and,
  // headless, run the script's screenshots, state dumps and stop). Called at the end of every operation that
  // took machine time, so it must cost next to nothing when there is nothing to hand over.
  virtual void Deliver(MachineUs nowUs, Platform& platform) = 0;
  // A tone starts; tones queue behind one another and play in the background.
  virtual void StartTone(double hertz, double ticks, MachineUs nowUs) = 0;
  // A file was written or deleted (the replay trace records it).
  virtual void FileChanged(std::string_view what, std::string_view name, MachineUs nowUs) = 0;
  // The program ends with this status.
  virtual void ProgramEnding(int status, MachineUs nowUs) = 0;
  // The program holds work that leaving it now would lose, or no longer does
  // (a web page then asks before it is left).
  virtual void UnsavedWorkChanged(bool) {}
  // Seed for the random generator: the time of day, or a replay's --seed.
  virtual std::uint32_t RandomSeed() = 0;
  // Whether a file write may go on past a step (WriteStep): the seam through
  // which the tests of the saves fail a write where a failing system call
  // would. Every machine but a test's lets it go on.
  virtual bool WriteStepPasses(WriteStep) { return true; }
};

// A seed from the time of day, for backends that play a new game each run.
std::uint32_t TimeOfDaySeed();

class Platform {
 public:
  explicit Platform(Backend& backend) : backend_(backend) {}

  // Graphics. Every call costs machine time.
  void ClearScreen();
  void Plot(int x, int y, int colour);
  void Line(int x1, int y1, int x2, int y2, int colour);
  void Circle(int cx, int cy, int radius, int colour);
  void Arc(int cx, int cy, int radius, double startDegrees, double endDegrees, int colour);
  void FloodFill(int x, int y, int fillColour, int borderColour);
  Image Capture(int left, int top);
  void PutImage(int left, int top, const Image& image, CopyMode mode = CopyMode::Replace);
  void SetTextColour(int colour) { textColour_ = colour; }
  int TextColour() const { return textColour_; }
  // Prints at a text row and column (from 1) in the current colour; each
  // character paints its whole cell. Characters beyond column 80 are dropped.
  void PrintText(int row, int column, std::string_view text);
  const Framebuffer& Screen() const { return screen_; }

  // Keyboard and timer events. Every operation here is a step of the
  // program's work; at the end of each step that took machine time, the
  // events whose time has come are delivered, in order, before the operation
  // returns: arrow presses to the arrow handler, typed keys to the queue,
  // pointer events to the pointer handler, a due timer to the timer handler. Nothing is delivered in the
  // middle of an operation, and a handler's own operations deliver nothing: events behave like interrupts
  // that never nest.
  void SetArrowHandler(std::function<void(int scanCode)> handler) { arrowHandler_ = std::move(handler); }
  void SetTimerHandler(std::function<void()> handler) { timerHandler_ = std::move(handler); }
  int PopKey();       // a key poll: the oldest typed key, kNoKey when there is none
  bool KeyWaiting();  // a key poll: whether a key is queued, without taking it
  bool KeyQueued() const { return keyCount_ > 0; }  // a look for tests and backends; no step
  int QueuedKeys() const { return keyCount_; }      // a look, no step
  void PressArrow(int scanCode);                    // called by backends while delivering
  // Called by backends while delivering; false when the key was dropped
  // because the queue is full.
  bool TypeKey(int key);
  // The queue is full: a key typed now would be dropped.
  bool KeyQueueFull() const { return keyCount_ == kKeyQueueSize; }
  // Keys above kKeyWithoutCharacter (kKeyF1 to kLastToldKey) reach the
  // queue as they are only while this is on; otherwise they are typed as kKeyWithoutCharacter,
  // as the game knows them. The game never turns it on.
  void TellFunctionKeys(bool on) { tellFunctionKeys_ = on; }
  bool TellsFunctionKeys() const { return tellFunctionKeys_; }  // F1 is then the program's, not the window's

  // The pointer. While a handler is set, backends report the pointer's
  // moves and its buttons, delivered like every event at the end of a step;
  // without one they report nothing, so that a program that ignores the
  // pointer pays nothing for it.
  void SetPointerHandler(std::function<void(const PointerEvent&)> handler) {
    pointerHandler_ = std::move(handler);
  }
  bool WantsPointer() const { return static_cast<bool>(pointerHandler_); }
  void MovePointer(const PointerEvent& pointer);  // called by backends while delivering

  // Closing. The machine's user may ask at any step to close the program
  // (the window's close button). The program ends then with status 0, unless
  // it holds unsaved work: the request is then thrown as CloseRequest
  // (above), for the program to ask first.
  void HoldUnsavedWork(bool unsaved);
  bool HoldsUnsavedWork() const { return unsavedWork_; }
  [[noreturn]] void RequestClose();  // called by backends while delivering

  // Work of the program's own between its steps, which takes no machine
  // time (the level editor's trial games): while any is left, a window lets
  // the machine run at full speed instead of resting while it only polls.
  void HoldWorkBetweenSteps(bool pending) { workBetweenSteps_ = pending; }
  bool HasWorkBetweenSteps() const { return workBetweenSteps_; }

  // The periodic timer: while started, its handler runs at the first step at
  // or after every periodTicks-th tick change, counted from the start or from
  // its last run.
  void StartTimer(int periodTicks);
  void StopTimer() { timerOn_ = false; }
  bool TimerRunning() const { return timerOn_; }
  // The machine time of the timer's next run; never while it is stopped.
  MachineUs TimerDueUs() const { return timerOn_ ? timerDueUs_ : std::numeric_limits<MachineUs>::max(); }

  // Clock.
  MachineUs NowUs() const { return nowUs_; }
  std::int64_t Ticks() const;  // the tick counter, read off machine time; no step
  // A wait of n tick changes: n steps, each a look at the clock at which
  // machine time runs on to the next change of the counter.
  void WaitTicks(int ticks);
  void IdleUntilNextTick() { WaitTicks(1); }  // a wait of one tick change
  // The machine time at which the wait under way ends, unless a handler
  // delays it (a window sleeps until then).
  MachineUs WaitEndUs() const { return waitEndUs_; }
  void Spend(MachineUs cost);  // a step that only takes time: machine time runs on by cost
  std::uint32_t RandomSeed() { return backend_.RandomSeed(); }

  // Speaker: a queued tone (frequency in Hz, 37 at least; duration in ticks,
  // 1/32 tick at least).
  void Tone(double hertz, double ticks);

  // Files in the current directory, read and written whole (platform/files.h
  // says how). A name is in the game's character set and becomes its UTF-8
  // spelling on the disk. A name that is not a plain file name in the current
  // directory (a path separator, a drive or parent reference) counts as a
  // missing file and is never touched.
  static bool IsPlainFileName(std::string_view name);
  // The file's contents if it is a regular file of at most maxBytes bytes;
  // otherwise why not.
  FileRead ReadFile(std::string_view name, std::size_t maxBytes);
  // Replaces the file atomically (ReplaceFile). False when that failed; the
  // old file then stays as it was.
  bool WriteFile(std::string_view name, std::string_view contents);
  // Deletes an existing, empty, regular file of that name; nothing else.
  void DeleteEmptyFile(std::string_view name);

  // Ends the program with its status (throws ProgramEnd).
  [[noreturn]] void EndProgram(int status);

  // What the window backends draw over the game's screen (StatusLine,
  // LineCursor). Handing them over is no step and costs no machine time.
  void SetStatusSource(std::function<StatusLine()> source) { statusSource_ = std::move(source); }
  StatusLine Status() const { return statusSource_ ? statusSource_() : StatusLine{}; }
  void SetLineCursor(const LineCursor& cursor) { cursor_ = cursor; }
  const LineCursor& Cursor() const { return cursor_; }

  // Recording: from now on every arrow, every key the queue took and the
  // end go to the log at the machine time of their delivery; a window adds
  // its screenshots.
  void RecordTo(InputLog* log) { inputLog_ = log; }
  InputLog* Recorder() const { return inputLog_; }

  // Keeps the files the program writes in memory from now on: later reads
  // see what was written (or deleted), and the directory stays as it was.
  // The given files are read instead of the directory's (and instead of those
  // kept before).
  void KeepFilesInMemory(std::map<std::string, std::string> files = {});
  // Forgets the files kept in memory: from now on the directory is read and
  // written again (the level editor's test game ends).
  void StopKeepingFilesInMemory();
  bool KeepsFilesInMemory() const { return memoryFiles_.has_value(); }

  // A typed file name as the directory spells it: the name itself when a
  // file has it, else the one file that has it in other letter case, else
  // the name. No step: the look is part of opening the file.
  std::string FileNameAnyCase(std::string_view name) const;
  // The names of the directory's regular files (and of those kept in memory)
  // that end in `ending` in any letter case, in the game's character set and
  // sorted: the first `most` of them. No step, as FileNameAnyCase.
  std::vector<std::string> FileNamesEndingIn(std::string_view ending, std::size_t most) const;
  // The machine's own files beside the game's (the window's preferences, a
  // recording's copy of the saves), read and written as the game's files are
  // but at no machine time, never traced nor kept in memory.
  static FileRead ReadMachineFile(std::string_view name, std::size_t maxBytes) {
    return ReadPlainFile(name, maxBytes);
  }
  static bool WriteMachineFile(std::string_view name, std::string_view contents);

 private:
  // Machine time runs on by cost, inside an operation: no delivery.
  void Advance(MachineUs cost, StepKind kind = StepKind::Work);
  // The end of a step: delivers the events whose time has come.
  void EndStep();
  // The work of the file operations, without their time.
  static FileRead ReadPlainFile(std::string_view name, std::size_t maxBytes);
  bool WritePlainFile(std::string_view name, std::string_view contents);
  FileRead ReadKeptFile(std::string_view name, std::size_t maxBytes) const;
  bool KeepInMemory(std::string_view name, std::string_view contents);
  void ForgetInMemory(std::string_view name);
  void RemoveEmptyFile(std::string_view name);
  // Whether a regular file (or one kept in memory) has the file system name.
  bool FileExists(const std::string& path) const;
  // The first `most` file system names, sorted, of the files that exist and match.
  std::set<std::string> FileSystemNames(const std::function<bool(std::string_view)>& matches,
                                        std::size_t most) const;

  Backend& backend_;
  Framebuffer screen_;
  int textColour_ = kWhite;
  MachineUs nowUs_ = 0;
  MachineUs lastStepUs_ = 0;          // machine time of the last delivery
  bool delivering_ = false;           // inside EndStep: a handler's own steps deliver nothing
  int keyQueue_[kKeyQueueSize] = {};  // ring buffer, oldest key at keyHead_
  int keyHead_ = 0;
  int keyCount_ = 0;
  std::function<void(int)> arrowHandler_;
  std::function<void()> timerHandler_;
  std::function<void(const PointerEvent&)> pointerHandler_;
  bool tellFunctionKeys_ = false;
  bool unsavedWork_ = false;
  bool timerOn_ = false;
  int timerPeriodTicks_ = 0;
  MachineUs timerDueUs_ = 0;  // machine time of the timer's next run
  MachineUs waitEndUs_ = 0;   // machine time at which the last wait begun ends
  bool workBetweenSteps_ = false;
  std::function<StatusLine()> statusSource_;
  LineCursor cursor_;
  InputLog* inputLog_ = nullptr;
  // The files kept in memory (KeepFilesInMemory): contents by name, nullopt
  // for a deleted file; names not in it are read from the directory.
  std::optional<std::map<std::string, std::optional<std::string>, std::less<>>> memoryFiles_;
};
