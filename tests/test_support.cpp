// The sprite helpers of test_support.h, apart so that only the tests that
// name sprite images see the sprites' list.
#include "test_support.h"

#include "core/sprites.h"

// Pairs each name with a pointer into game.sprites, so callers can fill the images through the
// list as well as compare them. The order counts: it sets the seeds in FillSpritesWithPatterns and
// decides which name SpriteAt tries first. An image left out here gets no pattern and can't be
// found by name.
std::vector<std::pair<std::string, Image*>> NamedSprites() {
  Sprites& s = *game.sprites;
  std::vector<std::pair<std::string, Image*>> all = {{"blankImage", &s.blankImage}};
  for (int code = 0; code < 10; ++code)
    all.push_back({"wallImage" + std::to_string(code), &s.wallImage[code]});
  const std::pair<const char*, Image*> figures[] = {{"playerRightImage", &s.playerRightImage},
                                                    {"playerRightStepImage", &s.playerRightStepImage},
                                                    {"playerUpImage", &s.playerUpImage},
                                                    {"playerUpStepImage", &s.playerUpStepImage},
                                                    {"playerDownImage", &s.playerDownImage},
                                                    {"playerDownStepImage", &s.playerDownStepImage},
                                                    {"playerLeftImage", &s.playerLeftImage},
                                                    {"playerLeftStepImage", &s.playerLeftStepImage},
                                                    {"dotImage", &s.dotImage},
                                                    {"dotBlinkImage", &s.dotBlinkImage},
                                                    {"ghostImage", &s.ghostImage},
                                                    {"ghostStartImage", &s.ghostStartImage},
                                                    {"bloodStainImage", &s.bloodStainImage},
                                                    {"powerPillImage", &s.powerPillImage},
                                                    {"edibleGhostImage", &s.edibleGhostImage},
                                                    {"bloodSplatImage", &s.bloodSplatImage},
                                                    {"blockImage", &s.blockImage}};
  for (const auto& [name, image] : figures) all.push_back({name, image});
  return all;
}

// Gives each image its own seed by its place in the list, so that SpriteAt can tell them apart:
// blankImage takes 0, wallImage0 to wallImage9 take 1 to 10 and playerRightImage takes 11.
void FillSpritesWithPatterns() {
  int seed = 0;
  for (const auto& [name, image] : NamedSprites()) FillPattern(*image, seed++);
  // Has to follow the loop, which has just filled blankImage with a pattern too.
  game.sprites->blankImage = Image{};
}

// Returns the first name whose image matches at that position, or an empty string if none does.
// Images with equal pixels would all be reported under the earliest name, so the sprites need
// distinct contents before this is called.
std::string SpriteAt(const Framebuffer& screen, int left, int top) {
  for (const auto& [name, image] : NamedSprites()) {
    if (ShowsImage(screen, left, top, *image)) return name;
  }
  return "";
}
