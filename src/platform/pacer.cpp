#include "platform/pacer.h"

#include <algorithm>

namespace {
constexpr MachineUs kSleepLeadUs = 15'000;  // microseconds ahead of real time before sleeping
// Microseconds a handler may run ahead of real time: no input is handed
// over before it is done, so its drawing (the blinking dots of a menu) is
// shown whole, once, when real time reaches it. One that began while a
// drawing of the program's own waited to be shown (an answer to a key)
// runs less far ahead and is shown as it draws, so that the answer is not
// held back for it.
constexpr MachineUs kHandlerLeadUs = 6 * Pacer::kFrameUs;
constexpr MachineUs kShownHandlerLeadUs = 2 * Pacer::kFrameUs;
constexpr MachineUs kClockLookUs = 1'000;  // microseconds of machine time between looks at the clock
constexpr MachineUs kMostLagUs = 100'000;  // microseconds the machine may fall behind real time
constexpr MachineUs kFrameSlackUs = Pacer::kFrameUs;  // microseconds a frame may wait for the end of a sleep
constexpr MachineUs kLongestRestUs = 1'000'000;       // microseconds a quiet machine sleeps at most
}  // namespace

void Pacer::Attach(const Platform& platform) {
  platform_ = &platform;
  nextLookUs_ = lastPresentUs_ = lastSleepUs_ = nextTickUs_ = catchUpUs_ = handlerDrawnUs_ = 0;
  inHandler_ = drawingWaits_ = holdHandler_ = false;
  lastTick_ = platform.Ticks();
  busy_ = true;
  handingOver_ = false;
}

void Pacer::Advanced(MachineUs nowUs, StepKind kind, Framebuffer& screen) {
  busy_ = busy_ || kind == StepKind::Work || kind == StepKind::Handler || WorkBetweenSteps() ||
          window_.AlwaysKeepsPace();
  NoteHandler(nowUs, kind, screen);
  const bool tickChanged = TickChanged(nowUs);
  if (busy_) {
    KeepPace(nowUs, kind, tickChanged, screen);
  } else {
    RunQuietly(nowUs, kind, tickChanged, screen);
  }
}

// A busy machine. Poll loops advance it in small steps; the clock is looked
// at once per millisecond of machine time, at every tick change and at the
// end of a handler.
void Pacer::KeepPace(MachineUs nowUs, StepKind kind, bool tickChanged, Framebuffer& screen) {
  if (!tickChanged && nowUs < nextLookUs_) return;
  // The step after a handler's looks too: a key that came while it ran is
  // handed over there.
  nextLookUs_ = kind == StepKind::Handler ? nowUs : nowUs + kClockLookUs;
  MachineUs realUs = KeepUp(nowUs);
  window_.LookAround(realUs);
  realUs = WorkBetweenSteps() ? RunFree(nowUs) : window_.RealUs();
  // What is drawn is shown once the game waits for a key, and while the
  // machine is behind real time; a drawing ahead of it is shown by the sleep,
  // and a handler's once it is done and real time has reached it.
  const bool held = kind == StepKind::Handler && holdHandler_;
  if (FrameDue(realUs) && !held && realUs >= handlerDrawnUs_ &&
      (kind == StepKind::KeyPoll || nowUs <= realUs)) {
    Present(screen);
  }
  const MachineUs leadUs = kind != StepKind::Handler ? kSleepLeadUs
                           : holdHandler_            ? kHandlerLeadUs
                                                     : kShownHandlerLeadUs;
  if (nowUs - realUs >= leadUs || (tickChanged && kind == StepKind::Wait && nowUs > realUs)) {
    SleepUntil(nowUs, nowUs, screen, false);
  } else if (realUs - lastSleepUs_ >= window_.LongestRunUs()) {
    Breathe();  // a machine behind time still lets the window have its turn
  }
}

// Whether the handler under way is shown whole at its end: not when a
// drawing of the program's own waited to be shown as it began. Notes the
// machine time of a held handler's last step.
void Pacer::NoteHandler(MachineUs nowUs, StepKind kind, const Framebuffer& screen) {
  if (kind != StepKind::Handler) {
    inHandler_ = false;
    drawingWaits_ = !screen.ChangedRows().Empty();
    return;
  }
  if (!inHandler_) holdHandler_ = !drawingWaits_;
  inHandler_ = true;
  if (holdHandler_) handlerDrawnUs_ = nowUs;
}

// The program has work between the machine's steps (platform.h): the
// machine never waits for real time then, and the lead it runs up is
// dropped, as a lag is, so that what it draws is shown as soon as it is
// drawn. Real time now.
MachineUs Pacer::RunFree(MachineUs nowUs) {
  const MachineUs realUs = window_.RealUs();
  if (realUs >= nowUs) return realUs;
  window_.SetRealUs(nowUs);
  return nowUs;
}

bool Pacer::WorkBetweenSteps() const { return platform_ && platform_->HasWorkBetweenSteps(); }

// A quiet machine. Running on to the real time of the last wake-up needs no
// look at the clock; the step that gets there hands over what woke it, and
// it rests at its tick changes after that.
void Pacer::RunQuietly(MachineUs nowUs, StepKind kind, bool tickChanged, Framebuffer& screen) {
  if (nowUs < catchUpUs_) return;
  if (handingOver_) {
    handingOver_ = false;
    return;
  }
  if (tickChanged) Rest(nowUs, kind, screen);
}

// Whether the tick counter has changed since the last advance. The counter
// is only read once machine time reaches the next tick.
bool Pacer::TickChanged(MachineUs nowUs) {
  if (nowUs < nextTickUs_ || !platform_) return false;
  const std::int64_t tick = platform_->Ticks();
  if (tick == lastTick_) return false;
  lastTick_ = tick;
  nextTickUs_ = TickStartUs(tick + 1);
  return true;
}

// Real time now. Time the machine could not keep up with (a stalled window, a
// slow drawing, a hidden page) is dropped rather than raced through afterwards.
MachineUs Pacer::KeepUp(MachineUs nowUs) {
  const MachineUs realUs = window_.RealUs();
  if (realUs - nowUs <= kMostLagUs) return realUs;
  window_.SetRealUs(nowUs);
  catchUpUs_ = std::min(catchUpUs_, nowUs);
  return nowUs;
}

// A quiet machine at a tick change sleeps until the next moment anything but
// input can change, and notes how far it must then run on (see pacer.h).
void Pacer::Rest(MachineUs nowUs, StepKind kind, Framebuffer& screen) {
  // The timer's handler runs at the end of this step, and is paced as work.
  if (platform_->TimerDueUs() <= nowUs) return;
  KeepUp(nowUs);
  const MachineUs untilUs = std::max(NextChangeUs(nowUs, kind), nowUs);
  const bool woken = SleepUntil(untilUs, nowUs, screen, true);
  MachineUs realUs = window_.RealUs();
  if (woken && realUs < nowUs) {
    window_.SetRealUs(nowUs);  // the polls that ran ahead found nothing
    realUs = nowUs;
  } else if (!woken && realUs - untilUs > kMostLagUs) {
    window_.SetRealUs(untilUs);  // a stalled window: the stall is dropped
    realUs = untilUs;
  }
  catchUpUs_ = realUs;
  handingOver_ = woken;
}

// The machine time before which a machine that only polls and waits meets
// nothing but input: the timer's next run, the end of the wait under way or,
// for a poll, a second on (a longer sleep would leave more polls to run on
// through when a key comes).
MachineUs Pacer::NextChangeUs(MachineUs nowUs, StepKind kind) const {
  const MachineUs timerUs = platform_->TimerDueUs();
  if (kind == StepKind::Wait) return std::min(timerUs, platform_->WaitEndUs());
  return std::min(timerUs, nowUs + kLongestRestUs);
}

// Sleeps until real time reaches targetUs, or, untilInput, until input comes
// (then true). Nothing draws while the machine sleeps: the screen stands as
// the machine left it at drawnUs, so a pending change is shown once real time
// has got there and the frame rate allows, never before; a change due to be
// shown within a frame of the end of the sleep waits for it, a wake-up less.
bool Pacer::SleepUntil(MachineUs targetUs, MachineUs drawnUs, Framebuffer& screen, bool untilInput) {
  busy_ = false;
  for (;;) {
    const MachineUs realUs = window_.RealUs();
    const bool pending = !screen.ChangedRows().Empty() || window_.MorePending(realUs);
    const MachineUs showUs = std::max(lastPresentUs_ + kFrameUs, drawnUs);
    if (pending && realUs >= showUs) {
      Present(screen);
      continue;
    }
    if (realUs >= targetUs) break;
    MachineUs wakeUs = pending && showUs + kFrameSlackUs < targetUs ? showUs : targetUs;
    wakeUs = std::min(wakeUs, window_.NextWakeUs(realUs));
    window_.BeforeSleep(realUs);
    if (window_.AwaitEvents(std::max<MachineUs>(wakeUs - realUs, 0)) && untilInput) {
      lastSleepUs_ = window_.RealUs();
      return true;
    }
  }
  lastSleepUs_ = window_.RealUs();
  return false;
}

void Pacer::Breathe() {
  busy_ = false;
  window_.AwaitEvents(0);
  lastSleepUs_ = window_.RealUs();
}

void Pacer::Present(Framebuffer& screen) {
  lastPresentUs_ = window_.RealUs();
  window_.Present(screen);
}
