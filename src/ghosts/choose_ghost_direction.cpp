// The ghosts' direction rule: a random walk with momentum. A ghost never turns
// back unless it must, runs on through corridors and mostly straight through
// crossings, and picks at random where the way forks. It never looks at the
// player: ghosts catch the player only by running into it.
//
// Open ways are listed in the order right, left, up, down. Every pair and
// triple of the rule takes its ways in that order, so the choice at a fork is
// "the first, second or third open way" of one draw.
#include "ghosts/choose_ghost_direction.h"

#include <cmath>
#include <cstdint>

#include "flow/game_state.h"
#include "maze/grid.h"

namespace {

constexpr unsigned char kFirstOpenCode = ':';  // cell codes below this (walls, blank, never written) block
constexpr int kPlayerOnCell = 1;               // occupancy: the player is drawn there
constexpr int kGhostOnCell = 2;                // occupancy: a ghost is drawn there
constexpr int kWayCount = 4;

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

struct Way {
  char direction;
  int dc, dr;  // the neighbour cell that way, in cells
};
constexpr Way kWays[kWayCount] = {{kRight, 1, 0}, {kLeft, -1, 0}, {kUp, 0, -1}, {kDown, 0, 1}};

char Reverse(char direction) {
  switch (direction) {
    case kRight: return kLeft;
    case kLeft: return kRight;
    case kUp: return kDown;
    case kDown: return kUp;
    default: return kNoDirection;
  }
}

// A uniform double in [0, 1), the same on every platform for one seed.
double UniformUnit() {
  std::mt19937& random = game.ghosts.random;
  const double high = static_cast<double>(random() >> kHighPartShift);
  const double low = static_cast<double>(random() >> kLowPartShift);
  return (high * kHighPartScale + low) / kUnitScale;
}

// The open ways around (column, row), in the order of kWays.
struct OpenWays {
  char ways[kWayCount];
  int count = 0;
};

OpenWays FindOpenWays(double column, double row, char closed) {
  OpenWays open;
  for (const Way& way : kWays) {
    if (way.direction == closed) continue;
    const double c = column + way.dc;
    const double r = row + way.dr;
    if (IsBlockedForGhost(c, r) == 0 && GetCellOccupant(c, r) != kGhostOnCell)
      open.ways[open.count++] = way.direction;
  }
  return open;
}

char ChooseAtPair(const OpenWays& open) {
  RandomInRange(kPercentLow, kPercentHigh);
  return game.ghosts.randomValue < kForkFirstBelow ? open.ways[0] : open.ways[1];
}

char ChooseAtTriple(const OpenWays& open) {
  RandomInRange(kThirdsLow, kThirdsHigh);
  return open.ways[(game.ghosts.randomValue - kThirdsLow) / kValuesPerThird];
}

// All four ways open: mostly straight on, else any of the four.
char ChooseAtCrossing(char direction) {
  RandomInRange(kPercentLow, kPercentHigh);
  if (game.ghosts.randomValue < kStraightOnBelow) return direction;
  RandomInRange(kPercentLow, kPercentHigh);
  const int value = game.ghosts.randomValue;
  if (value < kCrossingLeftBelow) return kLeft;
  if (value < kCrossingDownBelow) return kDown;
  if (value < kCrossingRightBelow) return kRight;
  return kUp;
}

}  // namespace

void RandomInRange(int low, int high) {
  game.ghosts.randomValue = low + static_cast<int>(std::floor(UniformUnit() * (high - low + 1)));
}

int IsBlockedForGhost(double column, double row) {
  if (!IsInField(column, row)) return 1;
  const unsigned char code = static_cast<unsigned char>(CellCode(column, row));
  return (code < kFirstOpenCode || code == kCellGhostStart || code == kCellBlock) ? 1 : 0;
}

int GetCellOccupant(double column, double row) {
  const int c = GridIndex(column);
  const int r = GridIndex(row);
  if (c < 0 || r < 0) return 0;
  const int occupant = game.level.occupancy[r][c];
  return (occupant == kPlayerOnCell || occupant == kGhostOnCell) ? occupant : 0;
}

void ChooseGhostDirection(double column, double row, char direction) {
  char& choice = game.ghosts.ghostChoice;
  OpenWays open = FindOpenWays(column, row, kNoDirection);
  if (open.count == 1) {  // a dead end turns the ghost back
    choice = open.ways[0];
    return;
  }
  if (open.count < kWayCount) open = FindOpenWays(column, row, Reverse(direction));
  switch (open.count) {
    case 0: choice = kStay; break;
    case 1: choice = open.ways[0]; break;
    case 2: choice = ChooseAtPair(open); break;
    case 3: choice = ChooseAtTriple(open); break;
    default: choice = ChooseAtCrossing(direction); break;
  }
}
