/*
 * Holds the one game instance and the deep copying of its sprite images, which lets ResetGame
 * assign a whole Game at once.
 */
#include "core/game_state.h"

#include "core/sprites.h"

Game game;

SpriteImages::SpriteImages() : images_(std::make_unique<Sprites>()) {}
SpriteImages::SpriteImages(const SpriteImages& other) : images_(std::make_unique<Sprites>(*other)) {}
// Copies into the Sprites already owned, so pointers to that object stay valid through an
// assignment.
SpriteImages& SpriteImages::operator=(const SpriteImages& other) {
  *images_ = *other;
  return *this;
}
SpriteImages::~SpriteImages() = default;

const char* ScreenName(ScreenId screen) {
  switch (screen) {
    case ScreenId::Startup: return "startup";
    case ScreenId::MainMenu: return "mainMenu";
    case ScreenId::Credits: return "credits";
    case ScreenId::Options: return "options";
    case ScreenId::HighScores: return "highScores";
    case ScreenId::LevelSelect: return "levelSelect";
    case ScreenId::Game: return "game";
    case ScreenId::QuitDialog: return "quitDialog";
    case ScreenId::Caught: return "caught";
    case ScreenId::GameOver: return "gameOver";
    case ScreenId::NameEntry: return "nameEntry";
    case ScreenId::Transition: return "transition";
    case ScreenId::WarpRoom: return "warpRoom";
    case ScreenId::Ending: return "ending";
    case ScreenId::LevelMissing: return "levelMissing";
  }
  // Reached only by a value outside the enumerators.
  return "unknown";
}

void ResetGame(Platform& platform) {
  game = Game{};
  // The assignment above has just made the platform null, and Machine() dereferences it.
  game.run.platform = &platform;
}
