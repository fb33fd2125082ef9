// zokii in a web page: the game on the page's canvas, in /zokii, which holds
// the delivered files preloaded with the page and the files kept from the
// player's earlier visits; or, when the page asks for it, the level editor
// on a level of that directory.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "edit_run.h"
#include "flow/program.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"

// The level the page asks to edit (its file name, UTF-8), or null for the game.
// clang-format off
EM_ASYNC_JS(char*, page_level_to_edit, (), {
  const name = await Module.zokiiEditorPage.levelToEdit();
  if (name === null) return 0;
  const size = lengthBytesUTF8(name) + 1;
  const text = _malloc(size);
  stringToUTF8(name, text, size);
  return text;
});
// clang-format on

namespace {

// The file the page names, as the game names it; nullopt for the game itself
// or a name the game could not hold.
std::optional<std::string> LevelToEdit() {
  char* asked = page_level_to_edit();
  if (asked == nullptr) return std::nullopt;
  const std::optional<std::string> name = GameName(asked);
  std::free(asked);
  if (!name || !Platform::IsPlainFileName(*name)) return std::nullopt;
  return name;
}

}  // namespace

int main() {
  WebBackend backend;
  backend.Open();
  const std::optional<std::string> level = LevelToEdit();
  Platform platform(backend);
  backend.Attach(platform);
  int status = 0;
  if (level) {
    auto editor = std::make_unique<Editor>();
    editor->fileName = *level;
    status = RunEditor(platform, *editor);
  } else {
    status = RunProgram(platform);
  }
  backend.ShowEnd(platform.Screen(), status);
  return status;
}
