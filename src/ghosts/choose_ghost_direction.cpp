// The ghosts' direction rule: a random walk with momentum. A ghost never turns
// back unless it must, runs on through corridors and mostly straight through
// crossings, and picks at random where the way forks. It never looks at the
// player: ghosts catch the player only by running into it.
//
// Open ways are listed in the order right, left, up, down. Every pair and
// triple of the rule takes its ways in that order, so the choice at a fork is
// "the first, second or third open way" of one draw. The rule reads only its
// view and its draws: the grid is looked at once, by LookAroundGhost.
#include "ghosts/choose_ghost_direction.h"

#include <cmath>
#include <cstdint>

#include "core/game_state.h"
#include "maze/grid.h"
#include "maze/occupancy.h"

namespace {

constexpr int kWayCount = kDirectionCount;

constexpr int kPercentLow = 1;  // the draws "from 1 to 100"
constexpr int kPercentHigh = 100;
constexpr int kForkFirstBelow = 51;  // a pair: below this the first way (50 : 50)
constexpr int kThirdsLow = 1;        // a triple: the draw "from 1 to 6"
constexpr int kThirdsHigh = 6;
constexpr int kValuesPerThird = 2;      // 1-2 first, 3-4 second, 5-6 third
constexpr int kStraightOnBelow = 90;    // a crossing: below this the ghost runs on (89 in 100)
constexpr int kCrossingLeftBelow = 26;  // the second draw at a crossing, 25 chances each
constexpr int kCrossingDownBelow = 51;
constexpr int kCrossingRightBelow = 76;  // and "o" for the rest

// The 53-bit resolution of a double in [0, 1) made of two 32-bit draws.
constexpr double kHighPartScale = 67108864.0;      // 2^26
constexpr double kUnitScale = 9007199254740992.0;  // 2^53
constexpr int kHighPartShift = 5;                  // keeps 27 bits
constexpr int kLowPartShift = 6;                   // keeps 26 bits

// The rule's order of the ways, as indexes of kDirections.
constexpr int kRuleOrder[kWayCount] = {DirectionIndex(kRight), DirectionIndex(kLeft), DirectionIndex(kUp),
                                       DirectionIndex(kDown)};

char Reverse(char direction) {
  const Direction* way = DirectionOf(direction);
  return way != nullptr ? way->reverse : kNoDirection;
}

// A uniform double in [0, 1), the same on every platform for one seed.
double UniformUnit(std::mt19937& random) {
  const double high = static_cast<double>(random() >> kHighPartShift);
  const double low = static_cast<double>(random() >> kLowPartShift);
  return (high * kHighPartScale + low) / kUnitScale;
}

// The open ways of the view but the closed one, in the rule's order.
struct OpenWays {
  char ways[kWayCount];
  int count = 0;
};

OpenWays OpenWaysOf(const GhostView& view, char closed) {
  OpenWays open;
  for (int index : kRuleOrder) {
    const char way = kDirections[index].code;
    if (way != closed && view.open[index]) open.ways[open.count++] = way;
  }
  return open;
}

char ChooseAtPair(const OpenWays& open, GhostDraw draw) {
  return draw(kPercentLow, kPercentHigh) < kForkFirstBelow ? open.ways[0] : open.ways[1];
}

char ChooseAtTriple(const OpenWays& open, GhostDraw draw) {
  return open.ways[(draw(kThirdsLow, kThirdsHigh) - kThirdsLow) / kValuesPerThird];
}

// All four ways open: mostly straight on, else any of the four.
char ChooseAtCrossing(char direction, GhostDraw draw) {
  if (draw(kPercentLow, kPercentHigh) < kStraightOnBelow) return direction;
  const int value = draw(kPercentLow, kPercentHigh);
  if (value < kCrossingLeftBelow) return kLeft;
  if (value < kCrossingDownBelow) return kDown;
  if (value < kCrossingRightBelow) return kRight;
  return kUp;
}

}  // namespace

int RandomInRange(std::mt19937& random, int low, int high) {
  return low + static_cast<int>(std::floor(UniformUnit(random) * (high - low + 1)));
}

int DrawGhostRandom(int low, int high) {
  Ghosts& ghosts = game.ghosts;
  ghosts.randomValue = RandomInRange(ghosts.random, low, high);
  return ghosts.randomValue;
}

bool IsBlockedForGhost(double column, double row) { return !IsOpenCell(column, row, Walker::Ghost); }

GhostView LookAroundGhost(double column, double row, char direction) {
  GhostView view;
  view.direction = direction;
  for (int k = 0; k < kDirectionCount; ++k) {
    const double c = column + kDirections[k].dc;
    const double r = row + kDirections[k].dr;
    view.open[k] = !IsBlockedForGhost(c, r) && GetCellOccupant(c, r) != kGhostFigure;
  }
  return view;
}

char ChooseGhostDirection(const GhostView& view, GhostDraw draw) {
  OpenWays open = OpenWaysOf(view, kNoDirection);
  if (open.count == 1) return open.ways[0];  // a dead end turns the ghost back
  if (open.count < kWayCount) open = OpenWaysOf(view, Reverse(view.direction));
  switch (open.count) {
    case 0: return kStay;
    case 1: return open.ways[0];
    case 2: return ChooseAtPair(open, draw);
    case 3: return ChooseAtTriple(open, draw);
    default: return ChooseAtCrossing(view.direction, draw);
  }
}
