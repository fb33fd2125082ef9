// A latency probe for tools/dev/bench: how long a window takes to show its answer
// to a key press. Presses the key through XTest, so that the X server handles
// it as a key of its keyboard, then waits for the window's damage reports
// (the server sends one when anything draws into the window) until the
// answer's own pixels have changed. Prints the real time from each press to
// the changed answer, one figure a line in milliseconds, and a summary line on
// stderr.
//
// The answer's pixels are those that a few presses before the measured ones
// turn to or from the answer's colour (the main menu's yellow cursor, say):
// whatever else draws meanwhile (the blinking dots) is no answer.
//
// Usage: key_latency WINDOW_NAME KEY PRESSES ANSWER_COLOUR
//        (e.g. key_latency ZOKII Down 100 ffff55)
// Needs DISPLAY, and the window showing a screen on which every press of the
// key moves something of that colour.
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

constexpr int kShortestGapMs = 60;   // between presses, at least
constexpr int kLongestGapMs = 200;   // and at most, so presses fall at every phase of the game's clock
constexpr int kGiveUpMs = 1000;      // a press whose answer takes longer counts as lost
constexpr int kLearningPresses = 6;  // presses that show where the answer is drawn
constexpr int kSettleMs = 400;       // after a learning press, for its answer to be drawn
constexpr double kNsPerMs = 1e6;     // nanoseconds per millisecond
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

// A rectangle of window pixels.
struct Area {
  int left = 0, top = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

struct Probe {
  Display* display = nullptr;
  Window window = 0;
  Damage damage = 0;
  int damageEvent = 0;             // the event code of damage reports
  Area whole;                      // the window
  Area answer;                     // where the answer is drawn
  unsigned long answerColour = 0;  // as 0xRRGGBB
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

XImage* Snapshot(const Probe& probe, const Area& area) {
  return XGetImage(probe.display, probe.window, area.left, area.top, area.width, area.height, kAllPlanes,
                   ZPixmap);
}

// A pixel of an image as 0xRRGGBB.
unsigned long ColourAt(XImage* image, int x, int y) {
  const unsigned long pixel = XGetPixel(image, x, y);
  auto channel = [pixel](unsigned long mask) {
    if (mask == 0) return 0UL;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    return ((pixel & mask) >> shift) * 255 / (mask >> shift);
  };
  return channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
}

bool Differs(const XImage* before, const XImage* after) {
  for (int y = 0; y < before->height; ++y) {
    if (std::memcmp(before->data + y * before->bytes_per_line, after->data + y * after->bytes_per_line,
                    before->bytes_per_line) != 0)
      return true;
  }
  return false;
}

// Widens the area by every pixel that turned to or from the colour.
void AddColourChanges(XImage* before, XImage* after, unsigned long colour, Area& area) {
  int left = area.Empty() ? before->width : area.left, top = area.Empty() ? before->height : area.top;
  int right = area.Empty() ? -1 : area.left + area.width - 1,
      bottom = area.Empty() ? -1 : area.top + area.height - 1;
  for (int y = 0; y < before->height; ++y) {
    if (std::memcmp(before->data + y * before->bytes_per_line, after->data + y * after->bytes_per_line,
                    before->bytes_per_line) == 0)
      continue;
    for (int x = 0; x < before->width; ++x) {
      const unsigned long was = ColourAt(before, x, y), is = ColourAt(after, x, y);
      if (was == is || (was != colour && is != colour)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right >= left) area = {left, top, right - left + 1, bottom - top + 1};
}

void Press(Probe& probe, KeyCode key) {
  XTestFakeKeyEvent(probe.display, key, True, CurrentTime);
  XTestFakeKeyEvent(probe.display, key, False, CurrentTime);
  XFlush(probe.display);
}

// A few presses, each given time to be answered, show where the answer is
// drawn: the pixels that turned to or from its colour.
void LearnTheAnswer(Probe& probe, KeyCode key) {
  XImage* before = Snapshot(probe, probe.whole);
  for (int i = 0; i < kLearningPresses && before; ++i) {
    Press(probe, key);
    SleepMs(kSettleMs);
    XImage* after = Snapshot(probe, probe.whole);
    if (!after) break;
    AddColourChanges(before, after, probe.answerColour, probe.answer);
    XDestroyImage(before);
    before = after;
  }
  if (before) XDestroyImage(before);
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

// One press: milliseconds from the press to the changed answer, or -1. Only
// the answer's area is read back, so a drawing elsewhere (the blinking dots)
// costs the probe next to nothing and does not count.
double TimePress(Probe& probe, KeyCode key) {
  ForgetDamage(probe);
  XImage* before = Snapshot(probe, probe.answer);
  const double pressedMs = NowMs();
  Press(probe, key);
  double answerMs = -1;
  while (answerMs < 0 && AwaitDamage(probe, pressedMs + kGiveUpMs)) {
    const double damagedMs = NowMs();
    XImage* after = Snapshot(probe, probe.answer);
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
  probe.whole = {0, 0, attributes.width, attributes.height};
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
  if (argc != 5) {
    std::fprintf(stderr, "usage: key_latency WINDOW_NAME KEY PRESSES ANSWER_COLOUR\n");
    return 2;
  }
  Probe probe;
  if (!OpenDisplay(probe)) return 1;
  const KeyCode key = XKeysymToKeycode(probe.display, XStringToKeysym(argv[2]));
  const int presses = std::atoi(argv[3]);
  probe.answerColour = std::strtoul(argv[4], nullptr, 16);
  if (key == 0 || presses <= 0 || !WatchWindow(probe, argv[1])) {
    std::fprintf(stderr, "key_latency: no window %s, or no key %s\n", argv[1], argv[2]);
    return 1;
  }
  LearnTheAnswer(probe, key);
  if (probe.answer.Empty()) {
    std::fprintf(stderr, "key_latency: no press of %s changed anything of colour %06lx\n", argv[2],
                 probe.answerColour);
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
