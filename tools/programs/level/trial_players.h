// The players of the trial games: the one who stands still on the home cell,
// the reacting player whose choices a search tries, and the dot eater. Each
// plays a trial from its start (TrialGame::Start) with arrows pressed as a
// person could press them: the first no sooner than kFirstArrowUs after play
// opens, each later one no sooner than kArrowSpacingUs after the one before.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "fairness.h"
#include "trial_game.h"
#include "trial_maze.h"

// The player who stands still: how soon after play opened a ghost catches
// it, if one does within watchUs, and the catching ghost's cells from the
// start cell to the home cell.
struct StillRun {
  std::optional<MachineUs> caughtUs;
  std::vector<Cell> route;
};
StillRun WatchStillPlayer(TrialGame& trial, MachineUs watchUs);

// The reacting player: whether some play survives the first kSurvivalUs.
// The search tries, at every pass, carrying on and a press into every other
// free way, the way farthest from the hunting ghosts first. To try another
// choice it puts back the copy of the trial made where it last chose again
// and plays the passes since (copies are large, most first choices do), and
// copies the trial there for the choices after. It plays at most
// kSearchPasses passes, besides those it plays again.
enum class StartVerdict { Survives, Lost, OutOfPasses };

// A player's presses so far, and what they allow next. A key may be pressed
// early: an arrow pressed while its way is blocked turns the player at the
// first cell where the way is free, so a press counts as made as soon as
// its pass allows and no sooner than the last pass in which it would already
// have acted.
struct Presses {
  bool any = false;
  MachineUs lastUs = 0;  // machine time of the last press
  std::array<MachineUs, kDirectionCount>
      actedUs{};  // by way: a press before this time would have acted sooner
};

// An arrow of a play, and the machine time at which a person presses it.
struct PlayedPress {
  char direction;
  MachineUs atUs;
};

class StartSearch {
 public:
  StartSearch(TrialGame& trial, const TrialMaze& maze) : trial_(trial), maze_(maze) {}
  // From the trial's start (TrialGame::Restart).
  StartVerdict Run();
  // After Survives: the presses of the play that survived.
  std::vector<PlayedPress> Play() const;

 private:
  // A pass of the play tried: the press made at its start, if any.
  struct Played {
    bool pressed = false;
    char direction = '\0';
    MachineUs pressedUs = 0;  // when a person presses it
    MachineUs handedUs = 0;   // when the machine hands it over: no sooner than the pass began
  };
  struct Copy {
    std::size_t passes = 0;  // passes played when it was made
    std::unique_ptr<TrialGame::Saved> saved;
  };

  StartVerdict From(const Presses& presses);
  bool PlayPass(const Played& played);   // false: the search has played all its passes
  void PlayAgain(const Played& played);  // a pass played before, played again
  void BackTo(std::size_t passes);       // the trial as it was after so many passes of the play
  void CopyHere();

  TrialGame& trial_;
  const TrialMaze& maze_;
  int passesLeft_ = 0;
  std::vector<Played> play_;                              // the play tried, pass by pass
  std::vector<Copy> copies_;                              // copies of the trial along it, oldest first
  std::vector<std::unique_ptr<TrialGame::Saved>> spare_;  // storage of copies no longer needed
};

// The dot eater: heads for the nearest dot or pill and flees a hunting ghost
// that comes within a few cells. How long it lasts up to its first catch
// (at most kEaterWatchUs), the share of the level's dots it eats by then,
// and whether it clears the level.
struct EaterRun {
  MachineUs lastedUs = 0;
  int dotsPercent = 0;
  bool cleared = false;
};
EaterRun WatchDotEater(TrialGame& trial, const TrialMaze& maze);
