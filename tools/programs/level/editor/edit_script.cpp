/*
 * Runs the editor from a script and reports its state as JSON. RunEditorScript makes one Editor
 * and gives RunScripted two functions that share it: one runs the editor, the other dumps its
 * state through EditorStateJson. The small functions before that turn the state into the words of
 * the dump, so a change to one of their strings changes what the readers of a dump see.
 */
#include "edit_script.h"

#include <algorithm>
#include <memory>

#include "draw_marks.h"
#include "edit_area.h"
#include "edit_field.h"
#include "edit_levels.h"
#include "edit_run.h"
#include "json_writer.h"
#include "state_dump.h"

namespace {

const char* QuestionName(Question question) {
  switch (question) {
    case Question::None: return "";
    case Question::Leave: return "leave";
    case Question::Overwrite: return "overwrite";
    case Question::ShowLevels: return "showLevels";
    case Question::ChangedOnDisk: return "changedOnDisk";
    case Question::ReadOnly: return "readOnly";
  }
  return "";
}

// '#' becomes "wall"; a cell code stays as it is, so '5' gives "5".
std::string ThingName(char thing) { return thing == kPickedWall ? "wall" : std::string(1, thing); }

// The trial games of the level's start: "none" (the checker finds errors),
// "playing" or "played".
const char* StartCheckName(const Editor& editor) {
  if (!editor.fairness) return "none";
  return editor.fairness->Done() ? "played" : "playing";
}

// The browser of levels: the names listed (between blanks), the chosen one
// and its verdict, the name being typed.
void BrowserState(JsonWriter& json, const LevelBrowser& browser) {
  std::string names;
  for (const LevelEntry& entry : browser.levels) names += (names.empty() ? "" : " ") + entry.name;
  json.String("levels", names);
  // The index means something only while there are levels, so an empty list gives null and the
  // strings below come out empty.
  const LevelEntry* chosen =
      browser.levels.empty() ? nullptr : &browser.levels[static_cast<std::size_t>(browser.chosen)];
  json.String("chosen", chosen ? chosen->name : "");
  // Empty also while the chosen file has not been read yet, so an empty verdict says nothing about
  // the level.
  json.String("chosenVerdict", chosen && chosen->read ? Verdict(*chosen) : "");
  json.Bool("naming", browser.naming);
  json.String("typed", browser.typed);
}

const char* ScreenName(const Editor& editor) {
  // Help is tested first because it can cover the browser as well as the field.
  if (editor.helpShown) return "editorHelp";
  return editor.browsing ? "levels" : "editor";
}

}  // namespace

std::string EditorStateJson(const Editor& editor, const Platform& platform) {
  if (editor.playing) return GameStateJson(platform);
  JsonWriter json;
  json.BeginObject();
  json.String("screen", ScreenName(editor));
  if (editor.browsing) BrowserState(json, editor.browser);
  json.String("file", editor.fileName);
  json.Number("cursorColumn", editor.cursor.column);
  json.Number("cursorRow", editor.cursor.row);
  json.Bool("painting", editor.painting);
  json.String("lastPlaced", ThingName(editor.lastPlaced));
  json.String("mirror", MirrorName(editor.mirror));
  json.Bool("marked", editor.mark.has_value());
  // The corner's members are left out without a mark, so a reader has to look at "marked" first.
  if (editor.mark) {
    json.Number("markColumn", editor.mark->column);
    json.Number("markRow", editor.mark->row);
  }
  json.Number("clipColumns", editor.clip.columns);
  json.Number("clipRows", editor.clip.rows);
  json.Bool("unsaved", Unsaved(editor));
  json.Bool("fileIsOdd", editor.fileIsOdd);
  json.String("question", QuestionName(editor.question));
  json.String("message", editor.message);
  // The row as last printed, padded and with its tag, whereas "message" is the state itself and
  // may not be drawn yet.
  json.String("bottomRow", editor.shown.bottomRow);
  const int errors = ErrorCount(editor.findings);
  json.Number("errors", errors);
  json.Number("warnings", static_cast<double>(editor.findings.size()) - errors);
  json.String("startCheck", StartCheckName(editor));
  json.Number("routeCells", static_cast<double>(RouteCells(editor.findings, editor.marks).size()));
  json.Number("undoSteps", static_cast<double>(editor.undo.size()));
  json.Number("redoSteps", static_cast<double>(editor.redo.size()));
  for (int row = 1; row <= kFieldRows && !editor.fileName.empty(); ++row) {
    // Starts at column 1, as column 0 is unused; the length is given because the codes have no
    // terminator.
    json.String("row" + std::to_string(row), std::string_view(&editor.field.codes[row][1], kFieldColumns));
  }
  json.EndObject();
  return json.Take();
}

int RunEditorScript(const ReplayOptions& options, const std::string& levelFile) {
  auto editor = std::make_unique<Editor>();
  editor->fileName = levelFile;
  // Both functions hold the local editor by reference, so they must not be called after this
  // function returns.
  return RunScripted(options,
                     {"zokii-level", [&editor](Platform& platform) { return RunEditor(platform, *editor); },
                      [&editor](const Platform& platform) { return EditorStateJson(*editor, platform); }});
}
