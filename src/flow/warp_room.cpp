// The hidden warp room of the third level: a small maze without ghosts and
// three doors. Every arrow press moves the player by at most one cell; the
// door the player reaches names the level the game goes on with.
#include "flow/warp_room.h"

#include "core/game_state.h"
#include "core/keys.h"
#include "flow/level_run.h"
#include "maze/draw_maze.h"
#include "maze/level_loader.h"
#include "platform/platform.h"
#include "player/move_player.h"

namespace {

constexpr const char* kWarpRoomFile = "data006.dat";

void DrawRoom() {
  LoadLevel(kWarpRoomFile);
  Machine().ClearScreen();
  DrawMaze();
  for (const WarpDoor& door : kWarpRoomDoors)
    Machine().PrintText(door.labelRow, door.labelColumn, door.label);
}

void PlacePlayer() {
  Player& player = game.player;
  player.playerCol = kWarpRoomEntrance.column;
  player.playerRow = kWarpRoomEntrance.row;
  DrawCell(player.playerCol, player.playerRow, kKindPlayerRight);
  player.nextDirection = kNoDirection;
  player.currentDirection = kNoDirection;
  ForgetArrow();
}

const WarpDoor* DoorUnderPlayer() {
  for (const WarpDoor& door : kWarpRoomDoors) {
    if (game.player.playerCol == door.column && game.player.playerRow == door.row) return &door;
  }
  return nullptr;
}

// One step per arrow press, until the player stands on a door. Typed keys
// are read and dropped: nothing else leaves the room.
const WarpDoor& WalkToDoor() {
  Player& player = game.player;
  for (;;) {
    if (player.currentDirection == kNoDirection) player.currentDirection = TakeArrow();
    ReadKey();
    if (player.currentDirection != kNoDirection) {
      player.playerMoved = MovePlayer(player) ? 1 : 0;
      player.currentDirection = kNoDirection;
    }
    if (const WarpDoor* door = DoorUnderPlayer()) return *door;
  }
}

}  // namespace

void RunWarpRoom() {
  PlayLevelTransition();
  game.run.screen = ScreenId::WarpRoom;
  DrawRoom();
  PlacePlayer();
  const WarpDoor& door = WalkToDoor();
  game.progress.levelDigitTens = door.tens;
  game.progress.levelDigitOnes = door.ones;
  game.progress.levelIndex = door.levelIndex;
  PlayLevelTransition();
}
