// The sprite images of the game state (game.sprites), drawn and kept by
// BuildSprites at start-up (sprites/build_sprites.cpp) and put on the screen
// by the code that draws cells and figures. Only that code includes this
// header, so that a new image rebuilds only what draws images.
#pragma once

#include "platform/framebuffer.h"

struct Sprites {
  Image wallImage[10];  // wallImageN for the wall code "N"
  Image playerRightImage, playerRightStepImage;
  Image playerUpImage, playerUpStepImage;
  Image playerDownImage, playerDownStepImage;
  Image playerLeftImage, playerLeftStepImage;
  Image dotImage, dotBlinkImage;
  Image ghostImage, ghostStartImage;
  Image bloodStainImage, powerPillImage, edibleGhostImage, bloodSplatImage;
  Image blockImage, blankImage;
};
