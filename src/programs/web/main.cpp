// zokii in a web page: the game on the page's canvas, in /zokii, which holds
// the delivered files preloaded with the page and the files kept from the
// player's earlier visits. The page runs the program again after a recording
// the player chose to watch, and after the game it plays once watching ends.
#include <memory>

#include "flow/program.h"
#include "maze/level_names.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"

int main() {
  WebBackend backend;
  backend.Open();
  backend.ServeGamePage(SavedFiles(), kLevelExtension);
  for (;;) {
    auto platform = std::make_unique<Platform>(backend);
    backend.Attach(*platform);
    const int status = RunProgram(*platform);
    if (backend.PlaysOn()) continue;
    backend.ShowEnd(platform->Screen(), status);
    return status;
  }
}
