// The checker's fairness analysis: does a player with a person's reactions
// survive the start of a level, and how hard is the whole level? Every figure
// comes from trial games (trial_game.h): the game's own code on the headless
// machine, from the level's start as SetUpLevel leaves it (as every restart
// after a catch is too), seeded 1 to 100 for each number of ghosts. The same
// bytes always give the same figures.
//
// A reacting player presses its first arrow no sooner than 200 ms after play
// opens and each later one no sooner than 150 ms after the one before. A
// search tries the player's choices where it has one (a free way other than
// the one it goes), copying the trial there and putting it back for the next
// choice; a key pressed early, which turns the player at the first cell where
// the way is free, is tried as such. A seed is lost when no play found by the
// search survives the first 4 s; the search of one seed plays a bounded
// number of passes, and a seed whose search runs out of them counts as lost.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level_check.h"
#include "platform/machine_model.h"

inline constexpr int kFairnessSeeds = 100;               // seeds 1 to 100 for each number of ghosts
inline constexpr MachineUs kSurvivalUs = 4'000'000;      // the start a reacting player must survive
inline constexpr MachineUs kFirstArrowUs = 200'000;      // no arrow sooner after play opens
inline constexpr MachineUs kArrowSpacingUs = 150'000;    // no arrow sooner after the one before
inline constexpr MachineUs kStillWatchUs = 20'000'000;   // how long a player who stands still is watched
inline constexpr MachineUs kEaterWatchUs = 180'000'000;  // how long the dot eater is watched at most
inline constexpr int kSearchPasses = 1000;               // passes the search of one seed may play
inline constexpr int kCheckedGhosts[] = {4, 8};          // the ghost counts check plays besides the settings'

// The lost seeds of 100 above which check warns: 10 up to 4 ghosts, 5 more
// for every ghost above 4 (30 with 8).
int MostLostSeeds(int ghosts, int seeds);

struct FairnessOptions {
  std::vector<int> ghostCounts{std::begin(kCheckedGhosts), std::end(kCheckedGhosts)};
  int seeds = kFairnessSeeds;
  bool dotEater = false;  // also the figures of the dot eater (check --stats)
};

// What the trials found for one number of ghosts.
struct GhostFigures {
  int ghosts = 0;
  int seeds = 0;
  // How soon a ghost catches a player who stands still on the home cell,
  // from play's opening: the median and the soonest over the seeds. It is
  // watched for kStillWatchUs with the dot eater, else for kSurvivalUs; a
  // seed on which no ghost comes by then counts as the watch.
  MachineUs stillMedianUs = 0;
  MachineUs stillSoonestUs = 0;
  int lostSeeds = 0;       // seeds on which no reacting play survives the first 4 s
  int unsettledSeeds = 0;  // of them, those whose search ran out of passes
  // On the lost seeds, how soon the player who stands still is caught (the
  // median); on that median lost seed, the catching ghost's cells from its
  // start to the home cell, and the seed (0 when none is lost).
  MachineUs lostMedianUs = 0;
  std::vector<Cell> route;
  int routeSeed = 0;
  // The dot eater (FairnessOptions::dotEater): a player with the same
  // reactions that heads for the nearest dot and flees a hunting ghost
  // within a few cells. Medians over the seeds, and the seeds it clears.
  MachineUs eaterMedianUs = 0;  // how long it lasts, up to its first catch
  int eaterDotsPercent = 0;     // share of the level's dots it eats by then
  int eaterClears = 0;
};

struct FairnessReport {
  std::vector<GhostFigures> counts;  // in the order asked
};

// The trial games of a level, played one seed at a time: the level editor
// plays a seed between two inputs of the author, check plays them all at once
// (AnalyseFairness). Each step leaves `game` as it found it. The bytes must
// make a level without errors (a home cell, a ghost start with a way out).
class FairnessRun {
 public:
  FairnessRun(std::string_view bytes, FairnessOptions options);
  ~FairnessRun();
  bool Done() const { return done_; }
  // Plays the next seed: its player who stands still, the search of its
  // reacting player if that one is caught before 4 s, and the dot eater.
  void PlayNextSeed();
  int SeedsPlayed() const { return played_; }
  int SeedsInAll() const;
  const FairnessReport& Report() const { return report_; }

 private:
  struct Tally;
  void PlaySeed();
  void EndCount();

  FairnessOptions options_;
  struct Trials;
  std::unique_ptr<Trials> trials_;
  std::unique_ptr<Tally> tally_;
  std::size_t count_ = 0;  // the number of ghosts being played: options_.ghostCounts[count_]
  int seed_ = 1;
  int played_ = 0;
  bool done_ = false;
  FairnessReport report_;
};

// All the trial games at once.
FairnessReport AnalyseFairness(std::string_view bytes, const FairnessOptions& options);

// The ghost counts check plays: 4 and 8, and the settings file's number when
// it is another one of 1 to 8 (0: none).
std::vector<int> CheckedGhostCounts(int settingsGhosts);

// Whether check warns of the start with this many ghosts: more lost seeds
// than MostLostSeeds allows.
bool TooManyLost(const GhostFigures& figures);

// check's one warning of a level's start: the numbers of ghosts with too
// many lost seeds, and for the first of them how soon the player who stands
// still is caught and by which route.
struct FairnessWarning {
  std::string message;
  std::vector<Cell> route;
  MachineUs caughtUs = 0;
  int seed = 0;
};
// The warning, when some number of ghosts loses too many seeds.
std::optional<FairnessWarning> WarningOf(const FairnessReport& report);

// "1.1 s": machine time in seconds with one decimal, "4 s" for whole ones.
std::string Seconds(MachineUs us);
