// The level editor in a web page (zokii-edit.html): the editor on the page's
// canvas, on a level of /zokii, the game's directory, which holds the
// delivered files and those kept from earlier visits to either page.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "edit_run.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"

// The file name (UTF-8) of the level the page asks to edit, once the author
// has named it.
// clang-format off
EM_ASYNC_JS(char*, page_level_to_edit, (), {
  const name = await Module.zokiiEditorPage.levelToEdit();
  const size = lengthBytesUTF8(name) + 1;
  const text = _malloc(size);
  stringToUTF8(name, text, size);
  return text;
});
// clang-format on

namespace {

// The file the page names, as the game names it; nullopt for a name the game
// could not hold.
std::optional<std::string> LevelToEdit() {
  char* asked = page_level_to_edit();
  const std::optional<std::string> name = GameName(asked);
  std::free(asked);
  if (!name || !IsEditableFileName(*name)) return std::nullopt;
  return name;
}

constexpr int kNoLevelStatus = 2;

}  // namespace

int main() {
  WebBackend backend;
  backend.Open();
  const std::optional<std::string> level = LevelToEdit();
  auto platform = std::make_unique<Platform>(backend);
  backend.Attach(*platform);
  int status = kNoLevelStatus;
  if (level) {
    auto editor = std::make_unique<Editor>();
    editor->fileName = *level;
    status = RunEditor(*platform, *editor);
  }
  backend.ShowEnd(platform->Screen(), status);
  return status;
}
