/*
 * Moves the player by writing its cell from level data, and draws nothing.
 */
#include "player/place_player.h"

#include "core/game_state.h"

void PlacePlayer(std::string_view startCodes) {
  const Level& level = game.level;
  Player& player = game.player;
  // Column 0 means no home, since field columns start at 1.
  if (level.homeCol != 0) {
    player.playerCol = level.homeCol;
    player.playerRow = level.homeRow;
    return;
  }
  for (int column = 1; column <= kFieldColumns; ++column) {
    for (int row = 1; row <= kFieldRows; ++row) {
      const char code = level.grid[row][column];
      if (code == '\0' || startCodes.find(code) == std::string_view::npos) continue;
      // The scan runs on after a match, so matches in columns 3 and 4 leave the player in 4.
      player.playerCol = column;
      player.playerRow = row;
    }
  }
}
