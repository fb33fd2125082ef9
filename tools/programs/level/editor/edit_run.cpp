#include "edit_run.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "core/keys.h"
#include "core/transfer.h"
#include "edit_actions.h"
#include "edit_field.h"
#include "edit_levels.h"
#include "edit_levels_screen.h"
#include "edit_screen.h"
#include "flow/program.h"
#include "level_check.h"
#include "level_file.h"
#include "maze/cell_codes.h"
#include "maze/level_loader.h"
#include "maze/level_names.h"
#include "platform/files.h"
#include "sprites/build_sprites.h"

namespace {

constexpr std::size_t kMostHandedInputs = 64;  // arrows and pointer events waiting; more are dropped

std::string NameOfThing(char thing) {
  return thing == kPickedWall ? "a wall" : WithCode(CellCodeOf(thing).name, thing);
}

// Input -------------------------------------------------------------------

// An arrow or pointer event joins the editor's queue. A full queue drops an
// arrow; a pointer event then replaces the last one, so the pointer's latest
// state always arrives.
void HandOver(Editor& editor, const EditorInput& input) {
  auto& handed = editor.handed;
  if (handed.size() < kMostHandedInputs) {
    handed.push_back(input);
  } else if (input.kind == EditorInput::Kind::Pointer && handed.back().kind == EditorInput::Kind::Pointer) {
    handed.back() = input;
  }
}

void TakeInputHandlers(Platform& platform, Editor& editor) {
  platform.SetArrowHandler([&platform, &editor](int scanCode) {
    HandOver(editor, {EditorInput::Kind::Arrow, scanCode, {}, platform.QueuedKeys()});
  });
  platform.SetPointerHandler([&platform, &editor](const PointerEvent& pointer) {
    HandOver(editor, {EditorInput::Kind::Pointer, 0, pointer, platform.QueuedKeys()});
  });
  platform.StopTimer();
  platform.SetTimerHandler(nullptr);
  platform.TellFunctionKeys(true);
}

// The game installs its own arrow and timer handlers; the pointer and F1 are
// the editor's alone.
void LendInputToTheGame(Platform& platform) {
  platform.SetPointerHandler(nullptr);
  platform.TellFunctionKeys(false);
  platform.HoldWorkBetweenSteps(false);  // the trial games wait for the editor
}

// The input that came first: a handed input once the keys typed before it
// are taken, else the oldest typed key.
std::optional<EditorInput> NextInput(Platform& platform, Editor& editor) {
  auto& handed = editor.handed;
  if (!handed.empty() && handed.front().keysBefore == 0) {
    const EditorInput input = handed.front();
    handed.pop_front();
    return input;
  }
  const std::size_t waiting = handed.size();  // what the poll hands over comes after its key
  const int key = platform.PopKey();
  for (std::size_t k = 0; k < waiting; ++k) {
    // Without a key, the keys counted were lost: nothing comes before the inputs now.
    handed[k].keysBefore = key == kNoKey ? 0 : std::max(handed[k].keysBefore - 1, 0);
  }
  if (key == kNoKey) return std::nullopt;
  return EditorInput{EditorInput::Kind::Key, key, {}, 0};
}

// The file -------------------------------------------------------------------

// What reading the file changed, on standard error too, for a terminal.
void NoteOnTheFile(Editor& editor, const std::string& note) {
  editor.fileIsOdd = true;
  editor.fileNote = editor.fileName + ": " + note + ".";
  std::cerr << "zokii-level: " << ShownName(FileSystemName(editor.fileName)) << ": " << note
            << ". Saving over it asks first.\n";
}

void OpenFile(Platform& platform, Editor& editor) {
  const FileRead read = platform.ReadFile(editor.fileName, kLevelFileLimit);
  if (read.Found()) editor.onDisk = read.bytes;
  if (read.problem == ReadProblem::Missing || (read.Found() && read.bytes.empty())) {
    editor.field = editor.saved = NewField();
    editor.message = "A new level: " + editor.fileName + ". F1 lists the keys.";
    return;
  }
  if (!read.Found()) {
    editor.field = editor.saved = NewField();
    NoteOnTheFile(editor, "cannot be read (" + ReadProblemText(read) + "); a new level instead");
    editor.message = "Cannot read " + editor.fileName + ": " + ReadProblemText(read) + ".";
    return;
  }
  const ReadField field = FieldFromBytes(read.bytes);
  editor.field = editor.saved = field.field;
  if (field.standard) return;
  NoteOnTheFile(editor, "read with changes: " + field.dropped);
  editor.message = "Not a standard level: " + field.dropped + ".";
}

// The checker's findings and marks of the field as it stands; its trial
// games of the level's start begin afresh, to be played while the author
// pauses.
void CheckField(Editor& editor) {
  const std::string bytes = BytesOfField(editor.field);
  const CheckRules rules = RulesForFileName(editor.fileName);
  editor.findings = CheckLevelFile(bytes, rules, editor.fileName, CheckOptions{false, 0});
  editor.marks = FindLevelMarks(bytes);
  editor.fairness.reset();
  if (rules == CheckRules::Level && ErrorCount(editor.findings) == 0) {
    editor.fairness = std::make_unique<FairnessRun>(bytes, FairnessOptions{});
  }
}

bool TrialGamesLeft(const Editor& editor) { return editor.fairness && !editor.fairness->Done(); }

// One seed of the trial games; true when that was the last, and their
// warning, if any, has joined the findings.
bool PlayTheStart(Editor& editor) {
  if (!TrialGamesLeft(editor)) return false;
  editor.fairness->PlayNextSeed();
  if (!editor.fairness->Done()) return false;
  AddFairnessWarning(BytesOfField(editor.field), editor.fairness->Report(), editor.findings);
  return true;
}

void WriteLevel(Platform& platform, Editor& editor) {
  const std::string bytes = BytesOfField(editor.field);
  if (!platform.WriteFile(editor.fileName, bytes)) {
    editor.message = "Cannot save " + editor.fileName + ": the file is as it was.";
    return;
  }
  editor.onDisk = bytes;
  editor.saved = editor.field;
  editor.fileIsOdd = false;
  editor.fileNote.clear();
  editor.message = "Saved " + editor.fileName +
                   (ErrorCount(editor.findings) == 0 ? "." : ", with errors the game may trip over.");
}

// What to ask before saving over the file as it is on disk now: whether it
// changed since the editor read it (another program wrote it), whether its
// mode keeps it read-only, whether it was no standard level.
Question QuestionBeforeSaving(Platform& platform, const Editor& editor) {
  const FileRead now = platform.ReadFile(editor.fileName, kLevelFileLimit);
  if (now.Found() && now.bytes != editor.onDisk) return Question::ChangedOnDisk;
  if (now.readOnly) return Question::ReadOnly;
  if (editor.fileIsOdd) return Question::Overwrite;
  return Question::None;
}

void Save(Platform& platform, Editor& editor) {
  editor.question = QuestionBeforeSaving(platform, editor);
  if (editor.question == Question::None) WriteLevel(platform, editor);
}

// Levels -------------------------------------------------------------------

// What belongs to the level edited: forgotten when another is opened. The
// copied rectangle, mirror painting and the last thing placed go on.
void ForgetTheLevel(Editor& editor) {
  editor.fileIsOdd = false;
  editor.onDisk.reset();
  editor.fileNote.clear();
  editor.undo.clear();
  editor.redo.clear();
  editor.strokeStart.reset();
  editor.spanning = false;
  editor.cursor = {1, 1};
  editor.mark.reset();
  editor.painting = false;
  editor.browsing = false;
  editor.shown.page = Shown::Page::None;
}

void OpenLevel(Platform& platform, Editor& editor, const std::string& name) {
  ForgetTheLevel(editor);
  editor.fileName = name;
  OpenFile(platform, editor);
  CheckField(editor);
  if (editor.opened) editor.opened(name);
}

// The level the name was asked for, copied to a level of the new name that
// is not saved yet.
void OpenCopy(Editor& editor, const std::string& name) {
  const LevelBrowser& browser = editor.browser;
  const LevelEntry& copied =
      browser.levels[static_cast<std::size_t>(browser.copying.value_or(browser.chosen))];
  ForgetTheLevel(editor);
  editor.fileName = name;
  editor.field = copied.field;
  editor.saved = Field{};  // no file holds it yet
  editor.message = "A copy of " + copied.name + ": \"s\" saves it as " + name + ".";
  CheckField(editor);
  if (editor.opened) editor.opened(name);
}

void ShowLevels(Platform& platform, Editor& editor) {
  ListLevels(platform, editor.browser, editor.fileName);
  editor.browsing = true;
  editor.shown.page = Shown::Page::None;
  if (editor.opened) editor.opened("");
}

// Back from the browser to the level being edited, if there is one.
void BackToTheLevel(Editor& editor) {
  if (editor.fileName.empty()) {
    editor.message = "No level is open: Enter opens the chosen one, n starts a new one.";
    return;
  }
  editor.browsing = false;
  editor.shown.page = Shown::Page::None;
  if (editor.opened) editor.opened(editor.fileName);
}

// The test game ------------------------------------------------------------

// Plays the field as it stands: the level reaches the game among files kept
// in memory, and so does everything the game writes, so nothing of the test
// game reaches the disk. Afterwards the editor has its screen and input back;
// keys left over from the game are dropped.
//
// A run that keeps its files in memory already (a script with files of its
// own) goes on keeping them there, the test game's with them.
void PlayTheLevel(Platform& platform, Editor& editor) {
  const std::string name = PlayedFileName(editor.fileName);
  const SpriteImages sprites = game.sprites;
  struct EndOfPlay {
    Platform& platform;
    bool keptBefore;
    ~EndOfPlay() {
      if (!keptBefore) platform.StopKeepingFilesInMemory();
    }
  } endOfPlay{platform, platform.KeepsFilesInMemory()};
  LendInputToTheGame(platform);
  platform.KeepFilesInMemory({{FileSystemName(name), BytesOfField(editor.field)}});
  editor.playing = true;
  std::string stopped;
  bool closeAsked = false;
  try {
    stopped = RunSingleLevel(platform, name);
  } catch (const CloseRequest&) {
    closeAsked = true;
  }
  editor.playing = false;
  if (!endOfPlay.keptBefore) platform.StopKeepingFilesInMemory();
  platform.SetStatusSource({});  // the window draws nothing of the game over the editor
  platform.SetLineCursor({});
  ResetGame(platform);
  game.sprites = sprites;
  TakeInputHandlers(platform, editor);
  editor.handed.clear();
  while (platform.PopKey() != kNoKey) {
  }
  editor.shown.page = Shown::Page::None;
  editor.message = stopped.empty() ? "Back from the test game." : "The test game stopped: " + stopped;
  if (closeAsked) editor.question = Question::Leave;
}

// Answers ---------------------------------------------------------------

void Leave(Editor& editor) {
  if (Unsaved(editor)) {
    editor.question = Question::Leave;
  } else {
    editor.leaving = true;
  }
}

// A close of the window while changes are unsaved asks; a second one leaves.
void AnswerClose(Editor& editor) {
  if (editor.question == Question::Leave) {
    editor.leaving = true;
  } else {
    editor.message.clear();
    editor.question = Question::Leave;
  }
}

void AskToShowLevels(Platform& platform, Editor& editor) {
  if (Unsaved(editor)) {
    editor.question = Question::ShowLevels;
  } else {
    ShowLevels(platform, editor);
  }
}

void Answer(Platform& platform, Editor& editor, const EditorInput& input) {
  if (input.kind != EditorInput::Kind::Key) return;
  const int key = LowerCaseKey(input.code);
  if (key == 'y') {
    const Question question = editor.question;
    editor.question = Question::None;
    if (question == Question::Leave) editor.leaving = true;
    if (question == Question::Overwrite || question == Question::ChangedOnDisk ||
        question == Question::ReadOnly)
      WriteLevel(platform, editor);
    if (question == Question::ShowLevels) ShowLevels(platform, editor);
  } else if (key == 'n' || key == kKeyEsc) {
    editor.question = Question::None;
  }
}

// What the bottom row says of an action's outcome; a home cell or ghost
// start left without its mirror image is said once while mirroring is on.
void Say(Editor& editor, Outcome outcome) {
  switch (outcome) {
    case Outcome::Done: break;
    case Outcome::SingleNotMirrored:
      if (editor.singleMirrorSaid) break;
      editor.singleMirrorSaid = true;
      editor.message = "There is one home cell and one ghost start: their mirror images are not placed.";
      break;
    case Outcome::NoMark: editor.message = "No rectangle: \"v\" marks a corner at the cursor."; break;
    case Outcome::SingleInRectangle:
      editor.message = std::string("There is one ") +
                       (editor.lastPlaced == kCellHome ? "home cell" : "ghost start") +
                       ": \"o\" and \"f\" place none.";
      break;
    case Outcome::NothingCopied: editor.message = "Nothing copied: \"y\" copies a marked rectangle."; break;
  }
}

void SayMirror(Editor& editor) {
  editor.singleMirrorSaid = false;
  editor.message = std::string("Mirror painting ") + MirrorName(editor.mirror) + ".";
}

void SayCopied(Editor& editor, Outcome outcome, const char* what) {
  if (outcome != Outcome::Done) return Say(editor, outcome);
  editor.message = std::string(what) + " " + std::to_string(editor.clip.columns) + " x " +
                   std::to_string(editor.clip.rows) + " cells: \"i\" pastes them at the cursor.";
}

// Esc drops the marked corner, if there is one.
void TakeEsc(Editor& editor) {
  if (!editor.mark) {
    editor.message = "F1 lists the keys.";
    return;
  }
  ToggleMark(editor);
}

void TakeKey(Platform& platform, Editor& editor, int key) {
  if (const std::optional<char> thing = ThingOfKey(key)) return Say(editor, PlaceAtCursor(editor, *thing));
  if (IsJumpKey(key)) return Say(editor, JumpCursor(editor, key));
  switch (key == kKeyF1 ? key : LowerCaseKey(key)) {
    case 'p':
      TogglePainting(editor);
      editor.message = editor.painting
                           ? "Painting " + NameOfThing(editor.lastPlaced) + " on every cell entered."
                           : "Painting off.";
      break;
    case 'm':
      CycleMirror(editor);
      SayMirror(editor);
      break;
    case 'v': ToggleMark(editor); break;
    case 'o': Say(editor, OutlineMarked(editor)); break;
    case 'f': Say(editor, FillMarked(editor)); break;
    case 'y': SayCopied(editor, CopyMarked(editor), "Copied"); break;
    case 'x': SayCopied(editor, CutMarked(editor), "Cut"); break;
    case 'i': Say(editor, PasteAtCursor(editor)); break;
    case 'u':
      if (!Undo(editor)) editor.message = "Nothing to undo.";
      break;
    case 'r':
      if (!Redo(editor)) editor.message = "Nothing to redo.";
      break;
    case 's': Save(platform, editor); break;
    case 't': PlayTheLevel(platform, editor); break;
    case 'l': AskToShowLevels(platform, editor); break;
    case 'q': Leave(editor); break;
    case kKeyEsc: TakeEsc(editor); break;
    case kKeyF1: editor.helpShown = true; break;
    default: editor.message = "F1 lists the keys."; break;
  }
}

// An input while the browser of levels shows: it chooses, opens, names.
void TakeInBrowser(Platform& platform, Editor& editor, const EditorInput& input) {
  LevelBrowser& browser = editor.browser;
  BrowserDecision decision;
  switch (input.kind) {
    case EditorInput::Kind::Arrow: decision = TakeBrowserArrow(browser, input.code); break;
    case EditorInput::Kind::Pointer: {
      const bool pressed = (input.pointer.buttons & ~editor.pointer.buttons) != 0;
      editor.pointer = input.pointer;
      if (pressed) {
        decision = TakeBrowserPointer(platform, browser,
                                      LevelAtPixel(browser, editor.shown, input.pointer.x, input.pointer.y));
      }
      break;
    }
    case EditorInput::Kind::Key:
      if (input.code == kKeyF1 && !browser.naming) {
        editor.helpShown = true;
        return;
      }
      decision = TakeBrowserKey(platform, browser, input.code);
      break;
  }
  editor.message = decision.message;
  switch (decision.kind) {
    case BrowserDecision::Kind::None: break;
    case BrowserDecision::Kind::Open: OpenLevel(platform, editor, decision.name); break;
    case BrowserDecision::Kind::OpenCopy: OpenCopy(editor, decision.name); break;
    case BrowserDecision::Kind::Back: BackToTheLevel(editor); break;
    case BrowserDecision::Kind::Leave: Leave(editor); break;
  }
}

void Take(Platform& platform, Editor& editor, const EditorInput& input) {
  const bool pointer = input.kind == EditorInput::Kind::Pointer;
  // The pointer moving with no button held does nothing.
  if (pointer && input.pointer.buttons == 0 && editor.pointer.buttons == 0) {
    editor.pointer = input.pointer;
    return;
  }
  editor.message.clear();
  if (editor.question != Question::None || editor.helpShown) {
    if (editor.question != Question::None) Answer(platform, editor, input);
    if (editor.helpShown && (!pointer || input.pointer.buttons != 0)) editor.helpShown = false;
    if (pointer) editor.pointer = input.pointer;
    return;
  }
  if (editor.browsing) return TakeInBrowser(platform, editor, input);
  switch (input.kind) {
    case EditorInput::Kind::Arrow: Say(editor, MoveCursor(editor, input.code)); break;
    case EditorInput::Kind::Pointer: Say(editor, TakePointer(editor, input.pointer)); break;
    case EditorInput::Kind::Key: TakeKey(platform, editor, input.code); break;
  }
}

// One pass of the loop: one input taken, the findings and the screen brought
// up to date. Without input it is one look at the keyboard, and a seed of
// the trial games while they are not all played.
void EditorPass(Platform& platform, Editor& editor) {
  const std::optional<EditorInput> input = NextInput(platform, editor);
  bool changed = input.has_value();
  if (input) {
    const Field before = editor.field;
    Take(platform, editor, *input);
    if (!(editor.field == before)) CheckField(editor);
    platform.HoldUnsavedWork(Unsaved(editor));
  } else if (PlayTheStart(editor)) {
    changed = true;
    if (editor.helpShown) editor.shown.page = Shown::Page::None;  // the help page lists the warning too
  }
  platform.HoldWorkBetweenSteps(TrialGamesLeft(editor));
  if (!editor.leaving && (changed || editor.shown.page == Shown::Page::None)) DrawEditor(editor);
}

}  // namespace

bool IsEditableFileName(std::string_view name) {
  if (!Platform::IsPlainFileName(name) || FileSystemName(name).size() > kMaxFileNameBytes) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return IsTypedCharacter(static_cast<unsigned char>(c)); });
}

std::string PlayedFileName(const std::string& fileName) {
  const std::string_view name = fileName;
  const bool level = name.size() > kLevelExtension.size() && name.ends_with(kLevelExtension);
  return level ? fileName : fileName + std::string(kLevelExtension);
}

int RunEditor(Platform& platform, Editor& editor) {
  try {
    TakeInputHandlers(platform, editor);
    ResetGame(platform);
    BuildSprites();
    if (editor.fileName.empty()) {
      ShowLevels(platform, editor);
    } else {
      OpenLevel(platform, editor, editor.fileName);
    }
    // While trial games are left, the window does not rest between polls.
    platform.HoldWorkBetweenSteps(TrialGamesLeft(editor));
    DrawEditor(editor);
    while (!editor.leaving) {
      try {
        EditorPass(platform, editor);
      } catch (const CloseRequest&) {
        AnswerClose(editor);
        editor.shown.page = Shown::Page::None;  // it may have come in the middle of a drawing
      }
    }
    platform.HoldUnsavedWork(false);
    platform.EndProgram(0);
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}
