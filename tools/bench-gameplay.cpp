// Five minutes of machine time of play, on the headless machine, in the
// current directory: a full game with 8 ghosts on a lattice maze written
// here, an arrow pressed every second. Prints the CPU seconds the run took.
//
// The game runs from SetUpLevel as the main menu would start it; a return
// to the main menu starts the next game at once, and the lives are set high
// enough that no game ends in the name entry, which would wait for keys.
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "flow/game_state.h"
#include "flow/input.h"
#include "flow/level_run.h"
#include "flow/transfer.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "sprites/build_sprites.h"

namespace {

constexpr long long kPlayMs = 5 * 60 * 1000;  // milliseconds of machine time
constexpr long long kArrowEveryMs = 1000;     // milliseconds
constexpr double kGhosts = 8;
constexpr double kLives = 99999;
constexpr unsigned kSeed = 1;
constexpr int kArrows[] = {kScanLeft, kScanUp, kScanRight, kScanDown, kScanUp, kScanLeft, kScanDown};

// Walls round a lattice of dotted corridors, a pill in three corners, the
// ghosts' start cell in the middle and a tunnel through row 8.
std::string LatticeMaze() {
  std::string file;
  for (int row = 1; row <= kFieldRows; ++row) {
    std::string line;
    for (int column = 1; column <= kFieldColumns; ++column) {
      const bool border = row == 1 || row == kFieldRows || column == 1 || column == kFieldColumns;
      const bool open = row % 2 == 0 || column % 2 == 0;
      line += border ? '1' : open ? 'A' : '1';
    }
    if (row == 8) line.front() = line.back() = 'E';
    if (row == 7) line[10] = 'C';
    if (row == 2) line[1] = 'H';
    if (row == 2) line[19] = 'B';
    if (row == kFieldRows - 1) line[1] = line[19] = 'B';
    file += line + "\r\n";
  }
  return file;
}

void WriteFile(const std::string& name, const std::string& contents) {
  std::ofstream(name, std::ios::binary) << contents;
}

void WriteLevels() {
  const std::string maze = LatticeMaze();
  for (int level = 1; level <= kLevelCount; ++level) {
    char name[16];
    std::snprintf(name, sizeof name, "level%03d.zml", level);
    WriteFile(name, maze);
  }
  WriteFile("data004.dat", maze);
  WriteFile("data006.dat", maze);
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void PrepareGame(Platform& platform) {
  ResetGame(platform);
  game.ghosts.random.seed(kSeed);
  InstallArrowEvents();
  BuildSprites();
  Settings& settings = game.settings;
  settings.livesSetting = kLives;
  settings.numGhosts = kGhosts;
  settings.soundOn = 1;
  settings.bloodOn = 1;
  settings.fastMode = 0;
  game.ghosts.ghostKind = kGhostsHunting;
  game.progress.menuChoice = MenuItem::PlayTheGame;
}

// The top-level loop, with every main menu entry starting a new game.
void Play() {
  NextState state = NextState::MainMenu;
  for (;;) {
    try {
      switch (state) {
        case NextState::MainMenu:
          game.progress.livesLeft = game.settings.livesSetting;
          StartGame();
          break;
        case NextState::SetUpLevel: SetUpLevel(); break;
        case NextState::ResumeLevel: ResumeLevel(); break;
      }
      state = NextState::MainMenu;
    } catch (const Transfer& transfer) {
      state = transfer.next;
    }
  }
}

}  // namespace

int main() {
  WriteLevels();
  HeadlessBackend backend;
  for (long long ms = kArrowEveryMs, i = 0; ms < kPlayMs; ms += kArrowEveryMs, ++i) {
    backend.Append({ms * 1000, ScriptEvent::Kind::Arrow, kArrows[i % std::size(kArrows)], {}, 0});
  }
  Platform platform(backend);
  PrepareGame(platform);
  const MachineUs startUs = platform.NowUs();
  backend.Append({startUs + kPlayMs * 1000, ScriptEvent::Kind::Stop, 0, {}, 0});
  const double before = CpuSeconds();
  try {
    Play();
  } catch (const ProgramEnd&) {
  }
  const double cpu = CpuSeconds() - before;
  std::printf("machine time played: %.1f s, passes: %lld, dots eaten: %d, ghosts eaten: %d, level: %d\n",
              (platform.NowUs() - startUs) / 1e6, static_cast<long long>(game.run.passes),
              game.progress.dotsEaten, game.progress.ghostsEaten, game.progress.levelIndex);
  std::printf("CPU: %.3f s\n", cpu);
  return 0;
}
