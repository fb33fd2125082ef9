// zokii: the game in an SDL2 window, in the current directory, which holds
// the data files. Without a display it ends at once with a one-line message.
#include <cstdio>
#include <string>
#include <vector>

#include "flow/program.h"
#include "platform/platform.h"
#include "platform/sdl/command_line.h"
#include "platform/sdl/sdl_backend.h"

namespace {
constexpr int kNoDisplayStatus = 1;
constexpr int kUsageStatus = 2;

int Play() {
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
}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine({argv + 1, argv + argc});
  switch (line.action) {
    case CommandLine::Action::Play: return Play();
    case CommandLine::Action::Help: std::fputs(kGameUsage, stdout); return 0;
    case CommandLine::Action::Version: std::puts("zokii " ZOKII_VERSION); return 0;
    case CommandLine::Action::Wrong: break;
  }
  std::fprintf(stderr, "zokii: %s\n%s", line.problem.c_str(), kGameUsage);
  return kUsageStatus;
}
