#include "platform/screenshot_file.h"

#include <unistd.h>

#include <cstdio>

#include "platform/files.h"
#include "platform/png_writer.h"

namespace {
constexpr int kNameLength = 20;  // characters: "zokii-NNNN.png" and the end
}  // namespace

std::string SaveScreenshot(const Framebuffer& screen, const std::string& directory) {
  for (int number = 1; number <= kLastScreenshotNumber; ++number) {
    char name[kNameLength];
    std::snprintf(name, sizeof name, "zokii-%04d.png", number);
    const std::string path = directory + "/" + name;
    // Creating the file exclusively claims the number, also against another
    // game running in the same directory; a link of that name is no free
    // number either.
    const NewFile claim = CreateNewFile(path);
    if (claim == NewFile::Taken) continue;
    if (claim == NewFile::Failed) return {};
    // The picture replaces the empty claim whole, so that the name never
    // shows half a picture.
    if (WritePng(screen, path)) return name;
    ::unlink(path.c_str());
    return {};
  }
  return {};
}
