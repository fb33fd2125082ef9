// The whole state of the game: one instance, `game`, alive from program start
// to program end and shared by every subsystem. Helpers return what they
// decide; where a result has a name of its own in the state (randomValue,
// ghostChoice, cellBlocked, tunnelExitCol and tunnelExitRow), the caller keeps
// it there, so that a state dump shows the last one. Only the settings file
// and the high-score file outlive a run.
//
// Numbers the game may meet as fractions (settings read from a file,
// positions, lives) are doubles; counters that only ever hold whole values are
// ints. Direction codes and cell codes are single characters, '\0' meaning
// none (the empty string). Tables are indexed [row][column] and [y][x].
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "core/level.h"

class Platform;
struct Sprites;  // core/sprites.h

inline constexpr int kMaxGhosts = 10;       // ghost tables hold ghosts 1 to 10
inline constexpr int kHighScoreCount = 10;  // entries 1 (best) to 10
inline constexpr int kLevelCount = 20;      // levels 001 to 020
inline constexpr int kPictureSize = 50;     // the 50 x 50 pictures

// Direction codes.
inline constexpr char kUp = 'o';     // row - 1
inline constexpr char kDown = 'u';   // row + 1
inline constexpr char kLeft = 'l';   // column - 1
inline constexpr char kRight = 'r';  // column + 1
inline constexpr char kNoDirection = '\0';
inline constexpr char kStay = '-';  // the ghosts' choice of no move

// What the ghosts do: hunt the player, or flee from it, edible, in power mode.
enum class GhostMode { Hunting, Edible };

enum class MenuItem { PlayTheGame, PlayOneLevel, Options, Highscore, End };

// The screen the program is on, as reported by the replay's state dumps.
enum class ScreenId {
  Startup,
  MainMenu,
  Credits,
  Options,
  HighScores,
  LevelSelect,
  Game,
  QuitDialog,
  Caught,
  GameOver,
  NameEntry,
  Transition,
  WarpRoom,
  Ending,
  LevelMissing
};
const char* ScreenName(ScreenId screen);  // "startup", "mainMenu", ...

struct Settings {
  double livesSetting = 0;  // lives a game starts with, 1 to 5
  double numGhosts = 0;     // number of ghosts, 1 to 8
  double soundOn = 0;       // 1 = tones on
  double bloodOn = 0;       // 1 = blood effects on
  double fastMode = 0;      // 1 = turbo: no half-step frames, no frame delay
};

struct Progress {
  MenuItem menuChoice = MenuItem::PlayTheGame;  // Play the Game: a full game; Play one Level: a single level
  char levelDigitHundreds = '\0';               // the three digits of the level number, "001" to "021"
  char levelDigitTens = '\0';
  char levelDigitOnes = '\0';
  int levelIndex = 0;           // the level number as a number; indexes levelTitles
  std::string levelFileName;    // name of the next level file to load
  int customLevel = 0;          // 1 while a typed level file name is in use
  double livesLeft = 0;         // lives left in the running game
  int dotsEaten = 0;            // dots eaten since the game started: the score
  int ghostsEaten = 0;          // ghosts eaten since the game started
  int levelElevenKillBase = 0;  // ghostsEaten when level 011 of a full game began
  int teleportCount = 0;        // tunnel passages on level index 3; 0 after one elsewhere
  double frameDelay = 0;        // seconds waited at the end of a pass without a player move
};

struct Player {
  double playerCol = 0, playerRow = 0;     // the player's cell
  char requestedDirection = kNoDirection;  // the last arrow key pressed
  char currentDirection = kNoDirection;    // direction the player moves in; none = standing
  char nextDirection = kNoDirection;       // direction asked for while the player moves
  int playerMoved = 0;                     // 1 if the player's cell changed in this pass
  int cellBlocked = 0;                     // last result of CheckCellBlocked: 1 = may not be entered
};

// ghostCol and ghostRow of a ghost waiting to be put on the start cell by its
// next step, and of an eaten one waiting to return.
inline constexpr double kGhostUnplaced = 0;
inline constexpr double kGhostEaten = -1;

struct Ghosts {
  GhostMode ghostKind = GhostMode::Hunting;  // edible in power mode
  int powerTimer = 0;                        // passes of power mode left
  int permanentPower = 0;                    // 1 = power mode never runs out
  double ghostCol[kMaxGhosts + 1] = {};      // ghost g's cell; kGhostUnplaced, kGhostEaten
  double ghostRow[kMaxGhosts + 1] = {};
  char ghostDir[kMaxGhosts + 1] = {};          // ghost g's direction code
  int ghostRespawnTimer[kMaxGhosts + 1] = {};  // passes until eaten ghost g returns
  char ghostChoice = kNoDirection;             // last result of ChooseGhostDirection
  int randomValue = 0;                         // last result of RandomInRange
  int playerRedrawKind = 0;                    // image kind of the player drawn over an eaten ghost
  std::mt19937 random;                         // the game's random generator, seeded at start-up
};

struct HighScore {
  std::string name;        // 1 to 19 characters when entered by the program
  std::int16_t score = 0;  // dots eaten
  std::int16_t ghosts = 0;
};

struct ScreensAndFiles {
  double picture[kPictureSize + 11][kPictureSize + 11] = {};  // [y][x], 1 to 50: title, later ending picture
  std::string levelTitles[kLevelCount + 2];                   // titles of levels 1 to 20
  HighScore highScores[2 * kHighScoreCount + 1];              // entries 1 (best) to 10
};

// The program's own bookkeeping, beside the game's variables.
struct Run {
  Platform* platform = nullptr;  // the machine the game runs on
  ScreenId screen = ScreenId::Startup;
  std::int64_t passes = 0;  // game-loop passes since program start
  std::string fileError;    // the file error the program is ending with, if it is
};

// The sprite images (core/sprites.h), held apart so that only the code that
// draws them sees their list and a new image rebuilds only that code. They
// are copied whole with the state, as every other group.
class SpriteImages {
 public:
  SpriteImages();
  SpriteImages(const SpriteImages& other);
  SpriteImages& operator=(const SpriteImages& other);
  ~SpriteImages();
  Sprites* operator->() const { return images_.get(); }
  Sprites& operator*() const { return *images_; }

 private:
  std::unique_ptr<Sprites> images_;
};

struct Game {
  Settings settings;
  Progress progress;
  Level level;
  Player player;
  Ghosts ghosts;
  ScreensAndFiles files;
  SpriteImages sprites;
  Run run;
};

extern Game game;

// The platform of the running game.
inline Platform& Machine() { return *game.run.platform; }

// The ghosts in play, numbered 1 to GhostCount(): numGhosts, held to what the
// ghost tables hold (a settings file may give any number, below 1 none).
inline int GhostCount() {
  const double count = game.settings.numGhosts;
  if (!(count >= 1)) return 0;
  return count < kMaxGhosts ? static_cast<int>(count) : kMaxGhosts;
}

// Resets every value to its program-start value (numbers 0, strings empty)
// and attaches the platform. Start-up then sets its own initial values.
void ResetGame(Platform& platform);
