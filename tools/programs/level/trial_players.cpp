#include "trial_players.h"

#include <algorithm>

#include "check_parts.h"
#include "core/game_state.h"
#include "maze/grid.h"

namespace {

constexpr int kFleeSteps = 3;                // the dot eater flees a hunting ghost this close
constexpr std::size_t kMostPlayedAgain = 8;  // passes: the search copies the trial at least this often
constexpr int kPercent = 100;

Cell CellOf(double column, double row) { return {static_cast<int>(column), static_cast<int>(row)}; }
Cell PlayerCell() { return CellOf(game.player.playerCol, game.player.playerRow); }
MachineUs Elapsed(const TrialGame& trial) { return trial.NowUs() - trial.OpenedUs(); }

// Where the player stood when a pass began, and the way it went.
struct PassStart {
  Cell cell;
  int going = kNoDirectionIndex;
};

PassStart Look() { return {PlayerCell(), DirectionIndex(game.player.currentDirection)}; }

MachineUs EarliestPress(const Presses& presses, int way, MachineUs openedUs) {
  MachineUs us = std::max(openedUs + kFirstArrowUs, presses.actedUs[way]);
  if (presses.any) us = std::max(us, presses.lastUs + kArrowSpacingUs);
  return us;
}

// The press of an arrow for a way, made as early as the presses allow.
MachineUs PressTime(const TrialGame& trial, Presses& presses, int way) {
  const MachineUs us = EarliestPress(presses, way, trial.OpenedUs());
  presses.any = true;
  presses.lastUs = us;
  return us;
}

// When the machine hands a press over: at once for one that would have been
// made before now, which acts no differently.
MachineUs HandOverTime(const TrialGame& trial, MachineUs pressedUs) {
  return std::max(pressedUs, trial.NowUs());
}

// After a pass: every way in which a press would have acted in it (a
// standing player takes any arrow, a going one turns into a free way), and
// every way after a pass with a press, which a later press made sooner
// would have undone.
void NotePass(const TrialMaze& maze, Presses& presses, const PassStart& start, bool pressed,
              MachineUs afterUs) {
  for (int way = 0; way < kDirectionCount; ++way) {
    if (pressed || start.going == kNoDirectionIndex || (way != start.going && maze.Free(start.cell, way))) {
      presses.actedUs[way] = afterUs;
    }
  }
}

// The cell the player heads for in a pass: a press's way, or the way it goes.
Cell Heading(const TrialMaze& maze, const PassStart& start, int way) {
  if (way == kNoDirectionIndex) way = start.going;
  return way != kNoDirectionIndex ? maze.Step(start.cell, way) : start.cell;
}

// Steps from the nearest ghost that can catch: none while the ghosts are
// edible; an unplaced ghost counts at the start cell it enters on.
Distances HuntingGhostDistances(const TrialMaze& maze) {
  bool at[kFieldRows + 1][kFieldColumns + 1] = {};
  if (game.ghosts.ghostKind == GhostMode::Hunting) {
    const std::optional<Cell> start = GhostStart();
    for (int ghost = 1; ghost <= GhostCount(); ++ghost) {
      const double column = game.ghosts.ghostCol[ghost];
      std::optional<Cell> cell;
      if (column == kGhostUnplaced) cell = start;
      if (column >= 1) cell = CellOf(column, game.ghosts.ghostRow[ghost]);
      if (cell && IsInField(cell->column, cell->row)) at[cell->row][cell->column] = true;
    }
  }
  return maze.From([&at](Cell cell) { return at[cell.row][cell.column]; });
}

Distances FoodDistances(const TrialMaze& maze) {
  return maze.From([](Cell cell) {
    const char code = game.level.grid[cell.row][cell.column];
    return code == kCellDot || code == kCellPowerPill;
  });
}

// Carrying on, and a press into every other free way: the one that leaves
// the player the most room first, then the farthest from the ghosts, then
// carrying on.
std::vector<int> Choices(const TrialMaze& maze, const PassStart& start) {
  std::vector<int> choices{kNoDirectionIndex};
  for (int way = 0; way < kDirectionCount; ++way) {
    if (way != start.going && maze.Free(start.cell, way)) choices.push_back(way);
  }
  if (choices.size() == 1) return choices;
  const Distances ghosts = HuntingGhostDistances(maze);
  struct Scored {
    int way, room, distance;
  };
  std::vector<Scored> scored;
  for (int way : choices) {
    const Cell heading = Heading(maze, start, way);
    scored.push_back({way, maze.Room(heading, ghosts), ghosts.At(heading)});
  }
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
    return a.room != b.room ? a.room > b.room : a.distance > b.distance;
  });
  for (std::size_t k = 0; k < scored.size(); ++k) choices[k] = scored[k].way;
  return choices;
}

// The way the dot eater wants: away from a hunting ghost that is close, else
// towards the nearest dot or pill by a way no ghost is close to.
int EaterWay(const TrialMaze& maze, const PassStart& start) {
  const Distances ghosts = HuntingGhostDistances(maze);
  const Distances food = FoodDistances(maze);
  const bool fleeing = ghosts.At(start.cell) <= kFleeSteps;
  auto better = [&](int a, int b) {
    const Cell ca = maze.Step(start.cell, a), cb = maze.Step(start.cell, b);
    const bool safeA = ghosts.At(ca) > kFleeSteps, safeB = ghosts.At(cb) > kFleeSteps;
    if (fleeing && ghosts.At(ca) != ghosts.At(cb)) return ghosts.At(ca) > ghosts.At(cb);
    if (safeA != safeB) return safeA;
    if (food.At(ca) != food.At(cb)) return food.At(ca) < food.At(cb);
    return a == start.going;
  };
  int best = kNoDirectionIndex;
  for (int way = 0; way < kDirectionCount; ++way) {
    if (maze.Free(start.cell, way) && (best == kNoDirectionIndex || better(way, best))) best = way;
  }
  return best;
}

}  // namespace

StillRun WatchStillPlayer(TrialGame& trial, MachineUs watchUs) {
  std::vector<std::vector<Cell>> routes(GhostCount() + 1);
  const std::optional<Cell> start = GhostStart();
  while (Elapsed(trial) < watchUs) {
    const PassEnd end = trial.Pass();
    if (end == PassEnd::Cleared) break;
    if (end == PassEnd::Caught) {
      std::vector<Cell>& route = routes[trial.Catcher()];
      route.push_back(PlayerCell());
      return {trial.CaughtUs() - trial.OpenedUs(), route};
    }
    for (int ghost = 1; ghost <= GhostCount(); ++ghost) {
      if (game.ghosts.ghostCol[ghost] < 1) continue;
      std::vector<Cell>& route = routes[ghost];
      const Cell cell = CellOf(game.ghosts.ghostCol[ghost], game.ghosts.ghostRow[ghost]);
      if (route.empty() && start) route.push_back(*start);
      if (route.empty() || !(route.back() == cell)) route.push_back(cell);
    }
  }
  return {};
}

StartVerdict StartSearch::Run() {
  passesLeft_ = kSearchPasses;
  play_.clear();
  for (Copy& copy : copies_) spare_.push_back(std::move(copy.saved));
  copies_.clear();
  return From(Presses{});
}

std::vector<PlayedPress> StartSearch::Play() const {
  std::vector<PlayedPress> presses;
  for (const Played& played : play_) {
    if (played.pressed) presses.push_back({played.direction, played.pressedUs});
  }
  return presses;
}

void StartSearch::CopyHere() {
  if (play_.empty() || (!copies_.empty() && copies_.back().passes == play_.size())) return;
  if (spare_.empty()) spare_.push_back(std::make_unique<TrialGame::Saved>());
  copies_.push_back({play_.size(), std::move(spare_.back())});
  spare_.pop_back();
  trial_.Save(*copies_.back().saved);
}

bool StartSearch::PlayPass(const Played& played) {
  if (--passesLeft_ < 0) return false;
  if (played.pressed) trial_.PressArrow(played.direction, played.handedUs);
  return true;
}

void StartSearch::PlayAgain(const Played& played) {
  if (played.pressed) trial_.PressArrow(played.direction, played.handedUs);
  trial_.Pass();
}

void StartSearch::BackTo(std::size_t passes) {
  while (!copies_.empty() && copies_.back().passes > passes) {
    spare_.push_back(std::move(copies_.back().saved));
    copies_.pop_back();
  }
  std::size_t from = 0;
  if (copies_.empty()) {
    trial_.Restart();
  } else {
    trial_.Restore(*copies_.back().saved);
    from = copies_.back().passes;
  }
  for (std::size_t k = from; k < passes; ++k) PlayAgain(play_[k]);
  play_.resize(passes);
}

StartVerdict StartSearch::From(const Presses& pressed) {
  Presses presses = pressed;
  for (;;) {
    if (Elapsed(trial_) >= kSurvivalUs) return StartVerdict::Survives;
    const PassStart start = Look();
    const std::vector<int> choices = Choices(maze_, start);
    if (choices.size() == 1) {  // nothing to choose: on to the next pass
      if (!PlayPass({})) return StartVerdict::OutOfPasses;
      play_.push_back({});
      const PassEnd end = trial_.Pass();
      if (end != PassEnd::Played)
        return end == PassEnd::Cleared ? StartVerdict::Survives : StartVerdict::Lost;
      NotePass(maze_, presses, start, false, trial_.NowUs());
      continue;
    }
    const std::size_t here = play_.size();
    const std::size_t copied = copies_.empty() ? 0 : copies_.back().passes;  // the start needs no copy
    if (here >= copied + kMostPlayedAgain) CopyHere();
    for (std::size_t k = 0; k < choices.size(); ++k) {
      if (k > 0) {
        BackTo(here);
        CopyHere();  // for the choices after this one
      }
      Presses next = presses;
      Played played;
      if (choices[k] != kNoDirectionIndex) {
        const MachineUs pressedUs = PressTime(trial_, next, choices[k]);
        played = {true, kDirections[choices[k]].code, pressedUs, HandOverTime(trial_, pressedUs)};
      }
      if (!PlayPass(played)) return StartVerdict::OutOfPasses;
      play_.push_back(played);
      const PassEnd end = trial_.Pass();
      if (end == PassEnd::Cleared) return StartVerdict::Survives;
      if (end == PassEnd::Caught) continue;
      // A press that came too late for this cell: a later pass offers it.
      if (played.pressed && game.player.currentDirection != played.direction) continue;
      NotePass(maze_, next, start, played.pressed, trial_.NowUs());
      const StartVerdict verdict = From(next);
      if (verdict != StartVerdict::Lost) return verdict;
    }
    return StartVerdict::Lost;
  }
}

EaterRun WatchDotEater(TrialGame& trial, const TrialMaze& maze) {
  const int dots = game.level.dotsLeft + game.progress.dotsEaten;
  Presses presses;
  PassEnd end = PassEnd::Played;
  while (end == PassEnd::Played && Elapsed(trial) < kEaterWatchUs) {
    const PassStart start = Look();
    const int way = EaterWay(maze, start);
    const bool pressing = way != kNoDirectionIndex && way != start.going && !trial.ArrowWaiting();
    if (pressing)
      trial.PressArrow(kDirections[way].code, HandOverTime(trial, PressTime(trial, presses, way)));
    end = trial.Pass();
    NotePass(maze, presses, start, pressing, trial.NowUs());
  }
  EaterRun run;
  run.cleared = end == PassEnd::Cleared;
  run.lastedUs = (end == PassEnd::Caught ? trial.CaughtUs() : trial.NowUs()) - trial.OpenedUs();
  run.dotsPercent = run.cleared || dots == 0 ? kPercent : game.progress.dotsEaten * kPercent / dots;
  return run;
}
