// zokii: the game in an SDL2 window, in the current directory, which holds
// the data files. Without a display it ends at once with a one-line message.
// The window's preferences are kept beside them, or in $ZOKII_CONFIG_DIR.
//
// With --record the run is written down as a replay script as it plays; with
// --watch a recording plays in the window instead of the player, on its own
// copies of the saves, and every file the game writes stays in memory.
#include <memory>

#include "platform/sdl/sdl_backend.h"
#include "programs/windowed_game.h"

int main(int argc, char** argv) {
  return RunWindowedGame(argc, argv, [] { return std::make_unique<SdlBackend>(); });
}
