// Small mazes and probes for the tests of the game itself: the player, the
// ghosts and the level run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/timing.h"
#include "flow/level_run.h"
#include "maze/level_loader.h"
#include "platform/framebuffer.h"
#include "test_support.h"

namespace gameplay_test {

// A level file made of the given lines, row 1 first, each ended by CR LF.
// Cells a line does not reach stay blank: blocked, and not drawn.
inline std::string MazeLines(const std::vector<std::string>& rows) {
  std::string file;
  for (const std::string& row : rows) file += row + "\r\n";
  return file;
}

// One "MS tone HZ TICKS" line of the trace.
struct Tone {
  long long ms;
  double hertz, ticks;
};

inline std::vector<Tone> TonesOf(const std::string& trace) {
  std::vector<Tone> tones;
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    Tone tone{};
    std::string what;
    if (words >> tone.ms >> what && what == "tone" && words >> tone.hertz >> tone.ticks)
      tones.push_back(tone);
  }
  return tones;
}

inline int CountTones(const std::vector<Tone>& tones, double hertz) {
  int count = 0;
  for (const Tone& tone : tones) count += tone.hertz == hertz ? 1 : 0;
  return count;
}

// The shortest tone the speaker plays, in ticks: the chirp's and the click's.
inline constexpr double kShortestTicks = 1.0 / 32;

class GameplayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Settings& settings = game.settings;
    settings.livesSetting = 3;
    settings.numGhosts = 1;
    settings.soundOn = 1;
    settings.bloodOn = 0;
    settings.fastMode = 0;
    game.ghosts.ghostKind = GhostMode::Hunting;
    game.progress.levelDigitHundreds = '0';
    game.progress.levelDigitTens = '0';
    game.progress.levelDigitOnes = '1';
    game.progress.levelIndex = 1;
    game.progress.livesLeft = 3;
  }

  // Loads the maze into the grid as the level loader does, with no figure
  // marked on it, as at a level start.
  void LoadMaze(const std::vector<std::string>& rows) {
    LoadLevelFromBytes(MazeLines(rows));
    for (auto& row : game.level.occupancy) {
      for (int& cell : row) cell = 0;
    }
  }

  void PutPlayer(double column, double row, char direction) {
    Player& player = game.player;
    player.playerCol = column;
    player.playerRow = row;
    player.currentDirection = direction;
  }

  // A single level of the given file, from SetUpLevel until stopMs of
  // machine time; returns the transfer it ended with, if any.
  std::optional<NextState> PlaySingleLevel(const std::string& fileName, long long stopMs) {
    game.progress.menuChoice = MenuItem::PlayOneLevel;
    game.progress.levelFileName = fileName;
    return PlayUntil(stopMs, [] { SetUpLevel(); });
  }

  // Runs work until a transfer, or until the program ends at stopMs. After a
  // transfer the clock is run on to the stop, so that no stop is left
  // waiting in the script for the next run.
  std::optional<NextState> PlayUntil(long long stopMs, const std::function<void()>& work) {
    StopAt(stopMs);
    ended = false;
    std::optional<NextState> next;
    try {
      work();
    } catch (const Transfer& transfer) {
      next = transfer.next;
    } catch (const ProgramEnd&) {
      ended = true;
      return std::nullopt;
    }
    try {
      for (;;) WaitTicks(1);
    } catch (const ProgramEnd&) {
    }
    return next;
  }

  std::vector<Tone> Tones() const { return TonesOf(trace.str()); }

  bool ended = false;  // the run reached its stop (or the program ended)
};

}  // namespace gameplay_test
