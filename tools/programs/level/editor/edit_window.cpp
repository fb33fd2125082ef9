/*
 * Opens the window, then runs the editor on the level in it; when the window cannot be opened, the
 * backend's error goes to the standard error stream.
 */
#include "edit_window.h"

#include <iostream>
#include <memory>

#include "edit_run.h"
#include "platform/sdl/sdl_backend.h"

namespace {
constexpr int kNoDisplayStatus = 1;
constexpr const char* kWindowTitle = "ZOKII level editor";
}  // namespace

int RunEditorInWindow(const std::string& levelFile) {
  SdlBackend backend;
  if (!backend.Open(kWindowTitle)) {
    std::cerr << "zokii-level: " << backend.Error() << "\n";
    return kNoDisplayStatus;
  }
  // Made after the backend it is built on, so it is destroyed before it.
  auto platform = std::make_unique<Platform>(backend);  // the framebuffer is large: not on the stack
  backend.Attach(*platform);
  auto editor = std::make_unique<Editor>();
  editor->fileName = levelFile;
  return RunEditor(*platform, *editor);
}
