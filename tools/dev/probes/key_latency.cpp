// A latency probe for tools/dev/bench: how long a window takes to show its answer
// to a key press. Presses the key through XTest, so that the X server handles
// it as a key of its keyboard, then waits for the window's next damage report
// (the server sends one when anything draws into the window) and checks that
// its pixels did change. Prints the real time from each press to changed
// pixels, one figure a line in milliseconds, and a summary line on stderr.
//
// Usage: key_latency WINDOW_NAME KEY PRESSES   (e.g. key_latency ZOKII Down 100)
// Needs DISPLAY, and the window showing a screen on which every press of the
// key changes something (the main menu's cursor, say).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kShortestGapMs = 60;  // between presses, at least
constexpr int kLongestGapMs = 200;  // and at most, so presses fall at every phase of the game's clock
constexpr int kGiveUpMs = 1000;     // a press whose answer takes longer counts as lost
constexpr double kNsPerMs = 1e6;    // nanoseconds per millisecond
constexpr unsigned long kAllPlanes = ~0UL;

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / kNsPerMs;
}

void SleepMs(int milliseconds) {
  const timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1'000'000L};
  nanosleep(&pause, nullptr);
}

// The first window below `under` whose name is `name`, or 0.
Window FindWindow(Display* display, Window under, const char* name) {
  char* title = nullptr;
  if (XFetchName(display, under, &title) && title) {
    const bool match = std::strcmp(title, name) == 0;
    XFree(title);
    if (match) return under;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = FindWindow(display, children[i], name);
  if (children) XFree(children);
  return found;
}

struct Probe {
  Display* display = nullptr;
  Window window = 0;
  Damage damage = 0;
  int damageEvent = 0;  // the event code of damage reports
  int width = 0, height = 0;
};

// Forgets what was drawn so far: the next report is of a new drawing.
void ForgetDamage(Probe& probe) {
  XSync(probe.display, False);
  XDamageSubtract(probe.display, probe.damage, None, None);
  XSync(probe.display, False);
  while (XPending(probe.display)) {
    XEvent event;
    XNextEvent(probe.display, &event);
  }
}

XImage* Snapshot(const Probe& probe) {
  return XGetImage(probe.display, probe.window, 0, 0, probe.width, probe.height, kAllPlanes, ZPixmap);
}

bool Differs(const XImage* before, const XImage* after) {
  for (int y = 0; y < before->height; ++y) {
    if (std::memcmp(before->data + y * before->bytes_per_line, after->data + y * after->bytes_per_line,
                    before->bytes_per_line) != 0)
      return true;
  }
  return false;
}

// Waits for a damage report until the deadline; false when none came.
bool AwaitDamage(Probe& probe, double deadlineMs) {
  for (;;) {
    while (XPending(probe.display)) {
      XEvent event;
      XNextEvent(probe.display, &event);
      if (event.type == probe.damageEvent + XDamageNotify) return true;
    }
    const double left = deadlineMs - NowMs();
    if (left <= 0) return false;
    pollfd connection{ConnectionNumber(probe.display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left) + 1);
  }
}

// One press: milliseconds from the press to changed pixels, or -1.
double TimePress(Probe& probe, KeyCode key) {
  ForgetDamage(probe);
  XImage* before = Snapshot(probe);
  const double pressedMs = NowMs();
  XTestFakeKeyEvent(probe.display, key, True, CurrentTime);
  XTestFakeKeyEvent(probe.display, key, False, CurrentTime);
  XFlush(probe.display);
  double answerMs = -1;
  while (answerMs < 0 && AwaitDamage(probe, pressedMs + kGiveUpMs)) {
    const double damagedMs = NowMs();
    XImage* after = Snapshot(probe);
    if (before && after && Differs(before, after)) answerMs = damagedMs - pressedMs;
    if (after) XDestroyImage(after);
    XDamageSubtract(probe.display, probe.damage, None, None);
  }
  if (before) XDestroyImage(before);
  return answerMs;
}

// Opens the display with the DAMAGE and XTEST extensions; false after a
// complaint.
bool OpenDisplay(Probe& probe) {
  probe.display = XOpenDisplay(nullptr);
  if (!probe.display) {
    std::fprintf(stderr, "key_latency: no display\n");
    return false;
  }
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XDamageQueryExtension(probe.display, &probe.damageEvent, &errorBase) ||
      !XTestQueryExtension(probe.display, &eventBase, &errorBase, &major, &minor)) {
    std::fprintf(stderr, "key_latency: the X server lacks DAMAGE or XTEST\n");
    return false;
  }
  return true;
}

// Finds the window by its name, gives it the focus and watches it for
// damage; false when there is no such window.
bool WatchWindow(Probe& probe, const char* windowName) {
  probe.window = FindWindow(probe.display, DefaultRootWindow(probe.display), windowName);
  if (!probe.window) return false;
  XWindowAttributes attributes{};
  XGetWindowAttributes(probe.display, probe.window, &attributes);
  probe.width = attributes.width;
  probe.height = attributes.height;
  XSetInputFocus(probe.display, probe.window, RevertToParent, CurrentTime);
  probe.damage = XDamageCreate(probe.display, probe.window, XDamageReportNonEmpty);
  return true;
}

// The answers, sorted, as a median, percentiles and the worst.
void PrintSummary(std::vector<double> answers, int lost) {
  std::sort(answers.begin(), answers.end());
  auto at = [&](double share) {
    return answers.empty()
               ? 0.0
               : answers[std::min(answers.size() - 1, static_cast<std::size_t>(share * answers.size()))];
  };
  std::fprintf(stderr,
               "key_latency: %zu presses, median %.1f ms, p90 %.1f ms, p99 %.1f ms, worst %.1f ms, %d lost\n",
               answers.size(), at(0.5), at(0.9), at(0.99), answers.empty() ? 0.0 : answers.back(), lost);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: key_latency WINDOW_NAME KEY PRESSES\n");
    return 2;
  }
  Probe probe;
  if (!OpenDisplay(probe)) return 1;
  const KeyCode key = XKeysymToKeycode(probe.display, XStringToKeysym(argv[2]));
  const int presses = std::atoi(argv[3]);
  if (key == 0 || presses <= 0 || !WatchWindow(probe, argv[1])) {
    std::fprintf(stderr, "key_latency: no window %s, or no key %s\n", argv[1], argv[2]);
    return 1;
  }
  std::mt19937 random(1);
  std::uniform_int_distribution<int> gap(kShortestGapMs, kLongestGapMs);
  std::vector<double> answers;
  int lost = 0;
  for (int i = 0; i < presses; ++i) {
    SleepMs(gap(random));
    const double answerMs = TimePress(probe, key);
    if (answerMs < 0) {
      ++lost;
      continue;
    }
    answers.push_back(answerMs);
    std::printf("%.2f\n", answerMs);
  }
  PrintSummary(std::move(answers), lost);
  XCloseDisplay(probe.display);
  return lost == 0 ? 0 : 1;
}
