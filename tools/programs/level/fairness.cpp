/*
 * Plays trial games of a level, seed by seed, for each number of ghosts asked, and turns them into
 * figures and one warning. PlayNextSeed opens a tally for the number of ghosts at hand, PlaySeed
 * adds one seed's results to it, and EndCount reduces it to figures for the report and moves on to
 * the next number. The trials play on the global `game`, so each step puts it back when it ends.
 * WarningOf then judges the finished report.
 */
#include "fairness.h"

#include <algorithm>
#include <memory>

#include "core/game_state.h"
#include "scores/settings.h"
#include "trial_game.h"
#include "trial_maze.h"
#include "trial_players.h"

namespace {

constexpr MachineUs kPhaseStepUs = 7919;  // a seed's start falls this much further into a tick than the last
constexpr int kPercent = 100;
constexpr MachineUs kUsPerTenth = 100'000;
constexpr MachineUs kUsPerWholeSecond = 1'000'000;

// Takes the lower middle of an even number of values, so the result is one that really occurred:
// of 100 values, the 50th in order. An empty list, as the eater's are without dotEater, gives
// zero.
template <typename T>
T Median(std::vector<T> values) {
  if (values.empty()) return T{};
  std::sort(values.begin(), values.end());
  return values[(values.size() - 1) / 2];
}

// What `game` held, put back when the analysis has played.
struct KeptGame {
  std::unique_ptr<Game> kept = std::make_unique<Game>(game);
  ~KeptGame() { game = *kept; }
};

}  // namespace

// The trial game of the level, and what its players need of its maze: made
// when the first trial has set the level up.
struct FairnessRun::Trials {
  explicit Trials(std::string_view bytes) : trial(bytes) {}
  TrialGame trial;
  std::optional<TrialMaze> maze;
  std::optional<StartSearch> search;
};

// What the seeds of one number of ghosts gave so far.
struct FairnessRun::Tally {
  struct LostSeed {
    MachineUs caughtUs;
    int seed;
    std::vector<Cell> route;
  };
  GhostFigures figures;
  std::vector<MachineUs> still;
  std::vector<LostSeed> lost;
  std::vector<MachineUs> lasted;
  std::vector<int> eaten;
};

FairnessRun::FairnessRun(std::string_view bytes, FairnessOptions options) : options_(std::move(options)) {
  const KeptGame kept;
  trials_ = std::make_unique<Trials>(bytes);
  // With nothing to play the run is over at once; PlayNextSeed would otherwise index an empty
  // ghostCounts or play a seed that was not asked for.
  done_ = options_.ghostCounts.empty() || options_.seeds < 1;
}

// Defined here because the unique_ptrs need Trials and Tally complete to delete them.
FairnessRun::~FairnessRun() = default;

int FairnessRun::SeedsInAll() const { return static_cast<int>(options_.ghostCounts.size()) * options_.seeds; }

void FairnessRun::PlayNextSeed() {
  if (done_) return;
  const KeptGame kept;
  if (!tally_) {
    tally_ = std::make_unique<Tally>();
    tally_->figures.ghosts = options_.ghostCounts[count_];
    tally_->figures.seeds = options_.seeds;
  }
  PlaySeed();
  ++played_;
  // seed_ counts from 1, so with 100 seeds the count ends as it reaches 101. A level that does not
  // start sets done_ and ends it early.
  if (++seed_ > options_.seeds || done_) EndCount();
}

void FairnessRun::PlaySeed() {
  TrialGame& trial = trials_->trial;
  GhostFigures& figures = tally_->figures;
  const TrialSettings settings{figures.ghosts, static_cast<std::uint32_t>(seed_),
                               seed_ * kPhaseStepUs % TickStartUs(1)};
  if (!trial.Start(settings)) {
    done_ = true;  // no level to play: nothing to tell of it
    return;
  }
  if (!trials_->maze) trials_->maze.emplace();
  if (!trials_->search) trials_->search.emplace(trial, *trials_->maze);
  const MachineUs watchUs = options_.dotEater ? kStillWatchUs : kSurvivalUs;
  const StillRun still = WatchStillPlayer(trial, watchUs);
  tally_->still.push_back(still.caughtUs.value_or(watchUs));
  // Standing still for 4 s is itself a play that survives, so the search is needed only when that
  // player is caught sooner. The limit stays 4 s even when dotEater stretches the watch to 20 s.
  if (still.caughtUs && *still.caughtUs < kSurvivalUs) {
    trial.Restart();
    const StartVerdict verdict = trials_->search->Run();
    if (verdict != StartVerdict::Survives) {
      ++figures.lostSeeds;
      figures.unsettledSeeds += verdict == StartVerdict::OutOfPasses ? 1 : 0;
      tally_->lost.push_back({*still.caughtUs, seed_, still.route});
    }
  }
  if (options_.dotEater) {
    trial.Restart();
    const EaterRun eater = WatchDotEater(trial, *trials_->maze);
    tally_->lasted.push_back(eater.lastedUs);
    tally_->eaten.push_back(eater.dotsPercent);
    figures.eaterClears += eater.cleared ? 1 : 0;
  }
}

void FairnessRun::EndCount() {
  Tally& tally = *tally_;
  GhostFigures& figures = tally.figures;
  figures.stillMedianUs = Median(tally.still);
  figures.stillSoonestUs =
      tally.still.empty() ? 0 : *std::min_element(tally.still.begin(), tally.still.end());
  figures.eaterMedianUs = Median(tally.lasted);
  figures.eaterDotsPercent = Median(tally.eaten);
  if (!tally.lost.empty()) {
    // Ties keep the order of the seeds, and the index below is the one Median uses, so time, route
    // and seed all come from one lost seed: of 7, the fourth soonest caught.
    std::stable_sort(
        tally.lost.begin(), tally.lost.end(),
        [](const Tally::LostSeed& a, const Tally::LostSeed& b) { return a.caughtUs < b.caughtUs; });
    const Tally::LostSeed& middle = tally.lost[(tally.lost.size() - 1) / 2];
    figures.lostMedianUs = middle.caughtUs;
    figures.route = middle.route;
    figures.routeSeed = middle.seed;
  }
  // A count cut short by a failed start is dropped, as its medians would not cover all its seeds.
  if (!done_) report_.counts.push_back(figures);
  tally_.reset();
  seed_ = 1;
  done_ = done_ || ++count_ == options_.ghostCounts.size();
}

// The division rounds down: 5 ghosts allow 15 percent, which is 7 of 50 seeds.
int MostLostSeeds(int ghosts, int seeds) {
  constexpr int kBasePercent = 10;  // up to 4 ghosts
  constexpr int kBaseGhosts = 4;
  constexpr int kPercentPerGhost = 5;  // for every ghost above 4
  const int percent = kBasePercent + kPercentPerGhost * std::max(ghosts - kBaseGhosts, 0);
  return seeds * percent / kPercent;
}

FairnessReport AnalyseFairness(std::string_view bytes, const FairnessOptions& options) {
  FairnessRun run(bytes, options);
  while (!run.Done()) run.PlayNextSeed();
  return run.Report();
}

std::vector<int> CheckedGhostCounts(int settingsGhosts) {
  std::vector<int> counts(std::begin(kCheckedGhosts), std::end(kCheckedGhosts));
  const bool other = settingsGhosts >= kFewestGhosts && settingsGhosts <= kMostGhosts &&
                     std::find(counts.begin(), counts.end(), settingsGhosts) == counts.end();
  // Goes in front, so 6 gives 6, 4, 8, and WarningOf, which takes its route from the first number
  // that loses too many, looks at the settings' number first.
  if (other) counts.insert(counts.begin(), settingsGhosts);
  return counts;
}

// Rounds to the nearest tenth: 1'150'000 gives "1.2 s". Only exact seconds drop the decimal, so
// 3'960'000 gives "4.0 s".
std::string Seconds(MachineUs us) {
  if (us % kUsPerWholeSecond == 0) return std::to_string(us / kUsPerWholeSecond) + " s";
  const MachineUs tenths = (us + kUsPerTenth / 2) / kUsPerTenth;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

bool TooManyLost(const GhostFigures& figures) {
  return figures.lostSeeds > MostLostSeeds(figures.ghosts, figures.seeds);
}

std::optional<FairnessWarning> WarningOf(const FairnessReport& report) {
  std::optional<FairnessWarning> warning;
  std::string lost;
  for (const GhostFigures& figures : report.counts) {
    if (!TooManyLost(figures)) continue;
    lost += lost.empty()
                ? "on " + std::to_string(figures.lostSeeds) + " of " + std::to_string(figures.seeds) +
                      " seeds with " + std::to_string(figures.ghosts) + " ghosts"
                : ", " + std::to_string(figures.lostSeeds) + " with " + std::to_string(figures.ghosts);
    // The message stays empty until the loop has gathered every number that loses too many, as in
    // "on 35 of 100 seeds with 4 ghosts, 40 with 8".
    if (!warning) warning = FairnessWarning{{}, figures.route, figures.lostMedianUs, figures.routeSeed};
  }
  if (!warning) return std::nullopt;
  warning->message = "no reacting play survives the first " + Seconds(kSurvivalUs) + " " + lost +
                     ": the ghosts catch a player who stands still on the home cell in " +
                     Seconds(warning->caughtUs) + " (median), by the route marked (seed " +
                     std::to_string(warning->seed) + ")";
  return warning;
}
