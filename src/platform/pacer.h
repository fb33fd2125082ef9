// The pace of a window: real time kept in step with machine time, the one
// policy of the SDL window and the web page.
//
// A busy machine, one that does more than poll the keyboard and wait, keeps
// pace with real time: it looks at the clock once per millisecond of machine
// time, drops a lag it could not keep up with, shows what it drew once the
// game waits for a key or while it is behind real time, and sleeps when it
// is well ahead and at the tick changes of a wait, so that waits end when
// their last tick does. An event's handler (the blinking dots) may run
// further ahead before it sleeps: no input reaches the machine before the
// handler is done, so what it draws is shown whole, once real time has
// reached it, rather than frame by frame; unless it began while a drawing
// of the program's own waited to be shown (the answer to a key), which is
// then shown as the handler draws, as soon as real time allows.
//
// A machine whose program has work between its steps (the level editor's
// trial games) is busy too, and never waits for real time: the lead it runs
// up is dropped.
//
// A quiet machine, one that has only polled the keyboard and waited since
// its last sleep, can meet nothing but input before the next moment at which
// the timer's handler runs or the wait under way ends. It runs on to its next
// tick change without looking at the clock and sleeps there until real time
// gets to that moment (a second at most), or input comes. Woken by input, it
// runs on without a look at the clock to the real time at which the input
// came, and only there is the input handed over: at the step it would have
// reached had it never slept. Input that came before the tick change it slept
// at is handed over there, and real time comes forward to it, since the polls
// that ran ahead found nothing. Woken by the clock, it runs on the same way to
// where real time stands. A sleep shows a pending change of the screen once
// real time has reached the machine time it was drawn at and the frame rate
// allows, never before.
//
// Only when the window wakes changes: machine times, and so what the machine
// does, are those of a run without a window.
#pragma once

#include <limits>

#include "platform/framebuffer.h"
#include "platform/machine_model.h"
#include "platform/platform.h"

// What a window gives its pacer: its clock, its wait for events and its
// presents.
class PacedWindow {
 public:
  virtual ~PacedWindow() = default;
  // Real time since machine time 0, in microseconds.
  virtual MachineUs RealUs() = 0;
  // Sets the clock so that it reads realUs now.
  virtual void SetRealUs(MachineUs realUs) = 0;
  // Waits up to waitUs for the window's events (at least one look at them)
  // and takes them; true when input came that the machine must see (a key, a
  // pointer event, the window's close).
  virtual bool AwaitEvents(MachineUs waitUs) = 0;
  // Shows the rows of the screen drawn on since the last present, with what
  // the window draws over them.
  virtual void Present(Framebuffer& screen) = 0;
  // Whether a present would change the window beyond the drawn rows (its
  // extras, a part of it exposed).
  virtual bool MorePending(MachineUs realUs) const = 0;
  // The next real time at which the window has something of its own to do
  // while the machine sleeps (a blinking cursor, a held controller arrow).
  virtual MachineUs NextWakeUs(MachineUs) const { return std::numeric_limits<MachineUs>::max(); }
  // A look around at a look at the clock while the machine is awake (the
  // window's events, a hidden page); it may move real time on.
  virtual void LookAround(MachineUs) {}
  // Just before a sleep (the sound output may rest).
  virtual void BeforeSleep(MachineUs) {}
  // Whether the machine keeps pace while it only polls: a watched recording
  // has keys of its own to come.
  virtual bool AlwaysKeepsPace() const { return false; }
  // The longest real time the machine may run without a sleep, even behind
  // real time (a browser needs its turns).
  virtual MachineUs LongestRunUs() const { return std::numeric_limits<MachineUs>::max(); }
};

class Pacer {
 public:
  explicit Pacer(PacedWindow& window) : window_(window) {}

  // Machine time starts now, on the platform.
  void Attach(const Platform& platform);
  // Machine time has moved on to nowUs by a step of that kind.
  void Advanced(MachineUs nowUs, StepKind kind, Framebuffer& screen);
  // The next look at the clock presents at once (a part of the window was
  // exposed).
  void PresentSoon() { lastPresentUs_ -= kFrameUs; }
  // Whether the input that has come may be handed over at the end of the
  // step at nowUs: not while the machine runs on to the real time at which
  // it was woken.
  bool InputDue(MachineUs nowUs) const { return nowUs >= catchUpUs_; }

  static constexpr MachineUs kFrameUs = 16'667;  // microseconds: present at most 60 times a second

 private:
  bool TickChanged(MachineUs nowUs);
  void NoteHandler(MachineUs nowUs, StepKind kind, const Framebuffer& screen);
  void KeepPace(MachineUs nowUs, StepKind kind, bool tickChanged, Framebuffer& screen);
  void RunQuietly(MachineUs nowUs, StepKind kind, bool tickChanged, Framebuffer& screen);
  MachineUs KeepUp(MachineUs nowUs);
  MachineUs RunFree(MachineUs nowUs);
  bool WorkBetweenSteps() const;
  void Rest(MachineUs nowUs, StepKind kind, Framebuffer& screen);
  MachineUs NextChangeUs(MachineUs nowUs, StepKind kind) const;
  bool SleepUntil(MachineUs targetUs, MachineUs drawnUs, Framebuffer& screen, bool untilInput);
  void Breathe();
  bool FrameDue(MachineUs realUs) const { return realUs - lastPresentUs_ >= kFrameUs; }
  void Present(Framebuffer& screen);

  PacedWindow& window_;
  const Platform* platform_ = nullptr;
  bool busy_ = true;              // the machine did more than poll and wait since its last sleep
  MachineUs catchUpUs_ = 0;       // machine time it runs on to after a sleep, without a look at the clock
  bool handingOver_ = false;      // input woke it: the step that reaches catchUpUs_ hands it over
  MachineUs nextLookUs_ = 0;      // machine time of the next look at the clock
  MachineUs lastPresentUs_ = 0;   // real time of the last present
  MachineUs lastSleepUs_ = 0;     // real time the last sleep ended
  std::int64_t lastTick_ = 0;     // tick counter at the last tick change seen
  MachineUs nextTickUs_ = 0;      // machine time at which the counter next changes
  bool inHandler_ = false;        // the last step was an event's handler's
  bool drawingWaits_ = false;     // at the last step outside a handler, a drawing waited to be shown
  bool holdHandler_ = false;      // the handler under way (or the last) is shown whole at its end
  MachineUs handlerDrawnUs_ = 0;  // machine time of the last step of a handler shown whole
};
