// The level editor in a web page (zokii-edit.html): the editor on the page's
// canvas, in /zokii, the game's directory, which holds the delivered files
// and those kept from earlier visits to either page. It opens on the level
// the page's address names, or on the browser of levels.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edit_run.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"

// clang-format off
// The file name of the level the page's address names; "" for none.
EM_ASYNC_JS(char*, page_level_to_edit, (), {
  return Module.zokiiPage.cString(await Module.zokiiEditorPage.levelToEdit());
});

// The delivered levels, to copy from, their names between "/".
EM_JS(char*, page_delivered_levels, (), { return Module.zokiiPage.cString(Module.zokiiEditorPage.deliveredLevels()); });

// The page's bar follows the level opened ("" for the browser of levels).
EM_JS(void, page_level_opened, (const char* name), {
  Module.zokiiEditorPage.opened(UTF8ToString(name));
});
// clang-format on

namespace {

// The page's text in the game's character set; nullopt for text the game
// could not hold.
std::optional<std::string> TakeText(char* text) {
  const std::optional<std::string> name = GameName(text);
  std::free(text);
  return name;
}

std::optional<std::string> LevelToEdit() {
  const std::optional<std::string> name = TakeText(page_level_to_edit());
  if (!name || (!name->empty() && !IsEditableFileName(*name))) return std::string();
  return name;
}

std::vector<std::string> DeliveredLevels() {
  const std::string names = TakeText(page_delivered_levels()).value_or("");
  std::vector<std::string> levels;
  for (std::size_t start = 0; start < names.size();) {
    const std::size_t end = std::min(names.find('/', start), names.size());
    if (end > start) levels.push_back(names.substr(start, end - start));
    start = end + 1;
  }
  return levels;
}

}  // namespace

int main() {
  WebBackend backend;
  backend.Open();
  auto platform = std::make_unique<Platform>(backend);
  backend.Attach(*platform);
  auto editor = std::make_unique<Editor>();
  editor->fileName = LevelToEdit().value_or("");
  editor->browser.copyOnly = DeliveredLevels();
  editor->opened = [](const std::string& name) { page_level_opened(FileSystemName(name).c_str()); };
  const int status = RunEditor(*platform, *editor);
  backend.ShowEnd(platform->Screen(), status);
  return status;
}
