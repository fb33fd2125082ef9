#include "platform/platform.h"

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <set>

std::uint32_t TimeOfDaySeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

// Graphics --------------------------------------------------------------

void Platform::ClearScreen() {
  screen_.Clear();
  Spend(kClearUs);
}

void Platform::Plot(int x, int y, int colour) {
  screen_.Plot(x, y, colour);
  Spend(kPixelUs);
}

void Platform::Line(int x1, int y1, int x2, int y2, int colour) {
  Spend(kLinePixelUs * screen_.Line(x1, y1, x2, y2, colour));
}

void Platform::Circle(int cx, int cy, int radius, int colour) {
  Spend(kLinePixelUs * screen_.Circle(cx, cy, radius, colour));
}

void Platform::Arc(int cx, int cy, int radius, double startDegrees, double endDegrees, int colour) {
  Spend(kLinePixelUs * screen_.Arc(cx, cy, radius, startDegrees, endDegrees, colour));
}

void Platform::FloodFill(int x, int y, int fillColour, int borderColour) {
  Spend(kFillPixelUs * screen_.FloodFill(x, y, fillColour, borderColour));
}

Image Platform::Capture(int left, int top) {
  Image image = screen_.Capture(left, top);
  Spend(kImageCaptureUs);
  return image;
}

void Platform::PutImage(int left, int top, const Image& image, CopyMode mode) {
  screen_.PutImage(left, top, image, mode);
  Spend(kImageCopyUs);
}

void Platform::PrintText(int row, int column, std::string_view text) {
  for (unsigned char character : text) {
    if (column > kTextColumns) break;
    screen_.DrawChar(row, column, character, textColour_);
    Spend(kCharUs);
    ++column;
  }
}

// Keyboard and timer ------------------------------------------------------

// A poll looks at the queue as the last step left it; what arrives while it
// runs is delivered at its end, for the next poll to see.
int Platform::PopKey() {
  Advance(kKeyPollUs, StepKind::KeyPoll);
  int key = kNoKey;
  if (keyCount_ > 0) {
    key = keyQueue_[keyHead_];
    keyHead_ = (keyHead_ + 1) % kKeyQueueSize;
    --keyCount_;
  }
  EndStep();
  return key;
}

bool Platform::KeyWaiting() {
  Advance(kKeyPollUs, StepKind::KeyPoll);
  const bool waiting = keyCount_ > 0;
  EndStep();
  return waiting;
}

void Platform::PressArrow(int scanCode) {
  if (inputLog_) inputLog_->Arrow(nowUs_, scanCode);
  if (arrowHandler_) arrowHandler_(scanCode);
}

// A recording holds only the keys the queue took: a dropped key never
// reached the game.
bool Platform::TypeKey(int key) {
  if (key == kNoKey || keyCount_ == kKeyQueueSize) return false;
  if (key > kKeyWithoutCharacter && !tellFunctionKeys_) key = kKeyWithoutCharacter;
  keyQueue_[(keyHead_ + keyCount_) % kKeyQueueSize] = key;
  ++keyCount_;
  if (inputLog_) inputLog_->Key(nowUs_, key);
  return true;
}

void Platform::MovePointer(const PointerEvent& pointer) {
  if (pointerHandler_) pointerHandler_(pointer);
}

// Closing ---------------------------------------------------------------

void Platform::HoldUnsavedWork(bool unsaved) {
  if (unsaved == unsavedWork_) return;
  unsavedWork_ = unsaved;
  backend_.UnsavedWorkChanged(unsaved);
}

[[noreturn]] void Platform::RequestClose() {
  if (unsavedWork_) throw CloseRequest{};
  EndProgram(0);
}

// Clock -----------------------------------------------------------------

std::int64_t Platform::Ticks() const { return TicksAt(nowUs_); }

// Each tick of the wait is a step of its own, so events are delivered at
// every tick change; a handler that runs meanwhile may move the end on.
void Platform::WaitTicks(int ticks) {
  for (int left = ticks; left > 0; --left) {
    waitEndUs_ = TickStartUs(Ticks() + left);
    Advance(TickStartUs(Ticks() + 1) - nowUs_, StepKind::Wait);
    EndStep();
  }
}

void Platform::Spend(MachineUs cost) {
  Advance(cost);
  EndStep();
}

void Platform::Advance(MachineUs cost, StepKind kind) {
  if (cost <= 0) return;
  nowUs_ += cost;
  backend_.MachineTimeAdvanced(nowUs_, delivering_ ? StepKind::Handler : kind, screen_);
}

void Platform::StartTimer(int periodTicks) {
  timerOn_ = true;
  timerPeriodTicks_ = periodTicks;
  timerDueUs_ = TickStartUs(Ticks() + periodTicks);
}

// Only a step that took machine time delivers: events are due by machine
// time, so a step that took none has nothing new, and a run recorded at the
// steps where events arrived replays at exactly the same steps.
void Platform::EndStep() {
  if (delivering_ || nowUs_ == lastStepUs_) return;
  delivering_ = true;
  struct Delivered {
    bool& flag;
    ~Delivered() { flag = false; }
  } delivered{delivering_};
  for (;;) {
    lastStepUs_ = nowUs_;
    backend_.Deliver(nowUs_, *this);
    if (!timerOn_ || nowUs_ < timerDueUs_) break;
    timerDueUs_ = TickStartUs(Ticks() + timerPeriodTicks_);
    if (timerHandler_) timerHandler_();
  }
}

// Speaker ---------------------------------------------------------------

namespace {
constexpr double kLowestHertz = 37;          // the speaker's lowest tone
constexpr double kShortestTicks = 1.0 / 32;  // tone durations are held to 1/32 tick
}  // namespace

void Platform::Tone(double hertz, double ticks) {
  if (!(hertz >= kLowestHertz)) hertz = kLowestHertz;
  if (!(ticks >= kShortestTicks)) ticks = kShortestTicks;
  ticks = std::round(ticks * 32) / 32;
  backend_.StartTone(hertz, ticks, nowUs_);
  Spend(kToneUs);
}

// Files -----------------------------------------------------------------

namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsEmptyRegularFile(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

}  // namespace

bool Platform::IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

// A file operation is one step: its time, its work, then delivery.
FileRead Platform::ReadFile(std::string_view name, std::size_t maxBytes) {
  Advance(kFileUs);
  FileRead contents = ReadKeptFile(name, maxBytes);
  EndStep();
  return contents;
}

bool Platform::WriteFile(std::string_view name, std::string_view contents) {
  Advance(kFileUs);
  const bool written = memoryFiles_ ? KeepInMemory(name, contents) : WritePlainFile(name, contents);
  EndStep();
  return written;
}

void Platform::DeleteEmptyFile(std::string_view name) {
  Advance(kFileUs);
  if (memoryFiles_) {
    ForgetInMemory(name);
  } else {
    RemoveEmptyFile(name);
  }
  EndStep();
}

FileRead Platform::ReadPlainFile(std::string_view name, std::size_t maxBytes) {
  if (!IsPlainFileName(name)) return {ReadProblem::Missing, maxBytes, {}};
  return ReadRegularFile(FileSystemName(name), maxBytes);
}

bool Platform::WritePlainFile(std::string_view name, std::string_view contents) {
  if (!IsPlainFileName(name)) return false;
  const std::string path = FileSystemName(name);
  if (!ReplaceFile(path, contents, [this](WriteStep step) { return backend_.WriteStepPasses(step); }))
    return false;
  backend_.FileChanged("write", path, nowUs_);
  return true;
}

void Platform::RemoveEmptyFile(std::string_view name) {
  if (!IsPlainFileName(name)) return;
  const std::string path = FileSystemName(name);
  if (DeleteEmptyRegularFile(path)) backend_.FileChanged("delete", path, nowUs_);
}

bool Platform::WriteMachineFile(std::string_view name, std::string_view contents) {
  return IsPlainFileName(name) && ReplaceFile(FileSystemName(name), contents);
}

// Files kept in memory ------------------------------------------------------
//
// They are held by their names on the disk, as the directory and the trace
// name them.

void Platform::KeepFilesInMemory(std::map<std::string, std::string> files) {
  if (!memoryFiles_) memoryFiles_.emplace();
  for (auto& [name, contents] : files) (*memoryFiles_)[name] = std::move(contents);
}

void Platform::StopKeepingFilesInMemory() { memoryFiles_.reset(); }

FileRead Platform::ReadKeptFile(std::string_view name, std::size_t maxBytes) const {
  if (memoryFiles_ && IsPlainFileName(name)) {
    const auto kept = memoryFiles_->find(FileSystemName(name));
    if (kept != memoryFiles_->end()) {
      if (!kept->second) return {ReadProblem::Missing, maxBytes, {}};
      if (kept->second->size() > maxBytes) return {ReadProblem::TooLarge, maxBytes, {}};
      return {ReadProblem::None, maxBytes, *kept->second};
    }
  }
  return ReadPlainFile(name, maxBytes);
}

bool Platform::KeepInMemory(std::string_view name, std::string_view contents) {
  if (!IsPlainFileName(name)) return false;
  const std::string path = FileSystemName(name);
  (*memoryFiles_)[path] = std::string(contents);
  backend_.FileChanged("write", path, nowUs_);
  return true;
}

// As on the disk, only an existing, empty, regular file goes.
void Platform::ForgetInMemory(std::string_view name) {
  if (!IsPlainFileName(name)) return;
  const std::string path = FileSystemName(name);
  const auto kept = memoryFiles_->find(path);
  const bool empty =
      kept != memoryFiles_->end() ? kept->second && kept->second->empty() : IsEmptyRegularFile(path);
  if (!empty) return;
  (*memoryFiles_)[path] = std::nullopt;
  backend_.FileChanged("delete", path, nowUs_);
}

bool Platform::FileExists(const std::string& path) const {
  if (memoryFiles_) {
    const auto kept = memoryFiles_->find(path);
    if (kept != memoryFiles_->end()) return kept->second.has_value();
  }
  return IsRegularFile(path);
}

std::set<std::string> Platform::FileSystemNames(const std::function<bool(std::string_view)>& matches,
                                                std::size_t most) const {
  std::set<std::string> names;
  auto add = [&](const std::string& name) {
    if (!matches(name) || !FileExists(name)) return;
    names.insert(name);
    if (names.size() > most) names.erase(std::prev(names.end()));
  };
  if (DIR* directory = ::opendir(".")) {
    while (const dirent* entry = ::readdir(directory)) add(entry->d_name);
    ::closedir(directory);
  }
  if (memoryFiles_) {
    for (const auto& [file, contents] : *memoryFiles_) add(file);
  }
  return names;
}

// A DOS file system has no letter case; a Linux one does. A name that two
// files match in other case stays as typed: neither is the one meant.
std::string Platform::FileNameAnyCase(std::string_view name) const {
  std::string typed(name);
  if (!IsPlainFileName(name)) return typed;
  const std::string path = FileSystemName(name);
  if (FileExists(path)) return typed;
  constexpr std::size_t kEnoughToTell = 2;  // one file is the one meant; two are none
  const std::set<std::string> sameButCase =
      FileSystemNames([&path](std::string_view file) { return SameIgnoringCase(file, path); }, kEnoughToTell);
  // The one file's name differs from the typed one only in the case of
  // ASCII letters, so it is the UTF-8 spelling of the game's characters.
  return sameButCase.size() == 1 ? GameName(*sameButCase.begin()).value_or(typed) : typed;
}

std::vector<std::string> Platform::FileNamesEndingIn(std::string_view ending, std::size_t most) const {
  auto endsSo = [ending](std::string_view file) {
    return file.size() > ending.size() && SameIgnoringCase(file.substr(file.size() - ending.size()), ending);
  };
  std::vector<std::string> names;
  for (const std::string& file : FileSystemNames(endsSo, most)) {
    if (const std::optional<std::string> name = GameName(file); name && IsPlainFileName(*name))
      names.push_back(*name);
  }
  return names;
}

void Platform::EndProgram(int status) {
  if (inputLog_) inputLog_->End(nowUs_);
  backend_.ProgramEnding(status, nowUs_);
  throw ProgramEnd{status};
}
