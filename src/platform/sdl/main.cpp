// zokii: the game in an SDL2 window, in the current directory, which holds
// the data files. Without a display it ends at once with a one-line message.
#include <cstdio>
#include <string>

#include "flow/program.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {
constexpr int kNoDisplayStatus = 1;
}  // namespace

int main(int, char**) {
  SdlBackend backend;
  if (!backend.Open()) {
    std::string reason = backend.Error();
    for (char& c : reason) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    std::fprintf(stderr, "zokii: %s\n", reason.c_str());
    return kNoDisplayStatus;
  }
  Platform platform(backend);
  backend.Attach(platform);
  return RunProgram(platform);
}
