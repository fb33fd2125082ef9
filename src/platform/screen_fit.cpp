#include "platform/screen_fit.h"

#include <algorithm>

namespace {

constexpr int kAspectWidth = 4;  // the screen is 4:3, 160 of these across
constexpr int kAspectHeight = 3;

// Floor division, also for negative numerators.
int FloorDiv(long long numerator, long long denominator) {
  const long long quotient = numerator / denominator;
  return static_cast<int>(quotient * denominator > numerator ? quotient - 1 : quotient);
}

}  // namespace

ShownSize FitScreen(int roomWidth, int roomHeight, bool wholeScaling) {
  const int whole = std::min(roomWidth / kScreenWidth, roomHeight / kScreenHeight);
  if (wholeScaling && whole >= 1) return {kScreenWidth * whole, kScreenHeight * whole};
  const int units = std::max(1, std::min(roomWidth / kAspectWidth, roomHeight / kAspectHeight));
  return {kAspectWidth * units, kAspectHeight * units};
}

// A window pixel shows the screen pixel under its middle, as a browser's
// nearest-neighbour scaling does: window pixel w shows screen pixel
// floor((w + 1/2) * screen / shown).
int ShownEdge(int pixel, int shown, int screen) {
  return FloorDiv(2LL * pixel * shown + screen - 1, 2LL * screen);
}

int ScreenPixelAt(int offset, int shown, int screen) {
  return FloorDiv((2LL * offset + 1) * screen, 2LL * shown);
}
