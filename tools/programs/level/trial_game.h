// A trial game: a level played by the game's own code on the headless
// machine that zokii-replay runs, from the level's start as SetUpLevel leaves
// it, one pass of the game loop at a time, with arrows pressed at chosen
// machine times. The checker's fairness analysis plays many of them; the
// whole of a trial (the game state and the machine) is copied where the
// player has a choice, and put back to try another.
//
// A trial plays in the one game state, `game`: whoever plays one keeps what
// `game` held before and puts it back afterwards (FairnessRun).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"

// How a pass ended.
enum class PassEnd { Played, Caught, Cleared };

// The settings a trial plays with: the game's as delivered in datae01.dat
// (sound on, no blood, no turbo), but for the number of ghosts, which each
// trial chooses. Lives do not matter: a trial ends at the first catch.
inline constexpr Settings kDeliveredSettings = {3, 4, 1, 0, 0};

struct TrialSettings {
  int ghosts = 4;
  std::uint32_t seed = 1;
  MachineUs startDelayUs = 0;  // machine time spent before the level is set up: the phase of the tick clock
};

class TrialGame {
 public:
  // A trial of the level a file of these bytes holds. Builds the sprites.
  explicit TrialGame(std::string_view levelBytes);
  TrialGame(const TrialGame&) = delete;
  TrialGame& operator=(const TrialGame&) = delete;

  // A new trial from the level's start: the game as the program starts it,
  // seeded, the level set up; play opens at the next pass. False when the
  // level could not be set up (the game found no level in the bytes).
  bool Start(const TrialSettings& settings);
  // The same trial from its start again, as Start left it.
  void Restart() { Restore(*started_); }
  MachineUs OpenedUs() const { return openedUs_; }  // machine time when play opened
  MachineUs NowUs() const { return platform_->NowUs(); }

  // One pass of the game loop. After Caught, CaughtUs() and Catcher() tell
  // when and by which ghost; the trial must be restored or started afresh.
  PassEnd Pass();
  MachineUs CaughtUs() const { return machine_.state.caughtUs; }
  int Catcher() const { return machine_.state.catcher; }

  // An arrow press at machine time atUs (at the next step when that has
  // passed), as a player's key would come: the machine hands it over at the
  // end of the first step that ends at or after it. Presses are made in the
  // order of their times.
  void PressArrow(char direction, MachineUs atUs);
  bool ArrowWaiting() const { return !machine_.state.arrows.empty(); }

  // What the trial's machine holds besides the platform: the arrows waiting
  // to be pressed, and the catch that ended a pass.
  struct MachineState {
    struct Arrow {
      MachineUs atUs;
      int scanCode;
    };
    std::vector<Arrow> arrows;  // in the order of their times
    MachineUs caughtUs = 0;
    int catcher = 0;  // the ghost that caught the player
  };

  // The whole of a trial, to go back to: large, so kept and used again.
  struct Saved {
    Game game;
    std::optional<Platform> platform;
    MachineState machine;
  };
  void Save(Saved& into) const;
  void Restore(const Saved& saved);

 private:
  // The headless machine with a player's arrow at its keyboard. It also ends
  // a pass at the step in which the caught sequence begins: nothing after a
  // catch matters to a trial.
  class Machine : public HeadlessBackend {
   public:
    void Deliver(MachineUs nowUs, Platform& platform) override;
    MachineState state;
  };

  Machine machine_;
  std::optional<Platform> platform_;
  std::unique_ptr<Saved> fresh_;    // the game with its sprites built, before any level
  std::unique_ptr<Saved> started_;  // the trial as Start left it
  MachineUs openedUs_ = 0;
};
