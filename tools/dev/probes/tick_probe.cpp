// A timing probe for tools/dev/bench: how closely the SDL backend ends a wait of n
// ticks at its last tick change. Runs tick waits between bursts of key polls,
// as the menus do, and prints how far real time was from the machine's tick
// change when each wait returned (positive: late). Needs a display.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/timing.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {
constexpr int kWaits = 120;           // tick waits measured
constexpr int kMostPolls = 400;       // key polls before a wait, at most
constexpr int kLongestWaitTicks = 3;  // waits of 1 to 3 ticks
}  // namespace

int main(int, char**) {
  SdlBackend backend;
  if (!backend.Open()) {
    std::fprintf(stderr, "tick_probe: %s\n", backend.Error().c_str());
    return 1;
  }
  Platform platform(backend);
  ResetGame(platform);
  backend.Attach(platform);
  WaitTicks(2);  // settle
  std::vector<long long> offsets;
  for (int i = 0; i < kWaits; ++i) {
    for (int poll = 0; poll < (i * 37) % kMostPolls; ++poll) ReadKey();
    WaitTicks(1 + i % kLongestWaitTicks);
    offsets.push_back(backend.RealElapsedUs() - platform.NowUs());
  }
  std::sort(offsets.begin(), offsets.end());
  long long sum = 0;
  for (long long offset : offsets) sum += offset;
  std::printf(
      "tick wait end vs last tick change over %d waits: min %lld us, median %lld us, max %lld us, mean %lld "
      "us\n",
      kWaits, offsets.front(), offsets[offsets.size() / 2], offsets.back(), sum / kWaits);
  return std::llabs(offsets.front()) <= 2000 && std::llabs(offsets.back()) <= 2000 ? 0 : 1;
}
