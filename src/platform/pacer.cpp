#include "platform/pacer.h"

#include <algorithm>

namespace {
constexpr MachineUs kSleepLeadUs = 15'000;  // microseconds ahead of real time before sleeping
constexpr MachineUs kClockLookUs = 1'000;   // microseconds of machine time between looks at the clock
constexpr MachineUs kMostLagUs = 100'000;   // microseconds the machine may fall behind real time
constexpr MachineUs kFrameSlackUs = 4'000;  // microseconds a frame may wait for the end of a sleep
}  // namespace

void Pacer::Attach(const Platform& platform) {
  platform_ = &platform;
  nextLookUs_ = lastPresentUs_ = lastSleepUs_ = nextTickUs_ = 0;
  lastTick_ = platform.Ticks();
  busy_ = true;
}

void Pacer::Advanced(MachineUs nowUs, StepKind kind, Framebuffer& screen) {
  const bool poll = kind == StepKind::KeyPoll;
  busy_ = busy_ || !poll || window_.AlwaysKeepsPace();
  const bool tickChanged = TickChanged(nowUs);
  if (!busy_) {
    if (tickChanged) WaitForTickOrKey(nowUs, screen);
    return;
  }
  // Poll loops advance the machine in small steps; the clock is looked at
  // once per millisecond of machine time and at every tick change.
  if (!tickChanged && nowUs < nextLookUs_) return;
  nextLookUs_ = nowUs + kClockLookUs;
  MachineUs realUs = KeepUp(nowUs);
  window_.LookAround(realUs);
  realUs = window_.RealUs();
  // What is drawn is shown once the game waits for a key, and while the
  // machine is behind real time; a drawing ahead of it is shown by the sleep.
  if (FrameDue(realUs) && (poll || nowUs <= realUs)) Present(screen);
  if (nowUs - realUs >= kSleepLeadUs || (tickChanged && nowUs > realUs)) {
    SleepUntil(nowUs, screen, false);
  } else if (realUs - lastSleepUs_ >= window_.LongestRunUs()) {
    Breathe();  // a machine behind time still lets the window have its turn
  }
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
  return nowUs;
}

void Pacer::WaitForTickOrKey(MachineUs nowUs, Framebuffer& screen) {
  KeepUp(nowUs);
  if (SleepUntil(nowUs, screen, true)) window_.SetRealUs(nowUs);
}

// Sleeps until real time reaches targetUs, or, untilInput, until input comes
// (then true). Nothing draws while the machine sleeps, so a pending change of
// the screen is shown once, as soon as the frame rate allows; a frame due just
// before the end of the sleep waits for it, a wake-up less.
bool Pacer::SleepUntil(MachineUs targetUs, Framebuffer& screen, bool untilInput) {
  busy_ = false;
  for (;;) {
    const MachineUs realUs = window_.RealUs();
    if (realUs >= targetUs) break;
    const bool pending = !screen.ChangedRows().Empty() || window_.MorePending(realUs);
    if (pending && FrameDue(realUs)) {
      Present(screen);
      continue;
    }
    const MachineUs frameUs = lastPresentUs_ + kFrameUs;
    MachineUs wakeUs = pending && frameUs + kFrameSlackUs < targetUs ? frameUs : targetUs;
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
