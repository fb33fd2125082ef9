#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

#include "flow/numbers.h"
#include "flow/transfer.h"
#include "platform/recording.h"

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
  Advance(kKeyPollUs);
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
  Advance(kKeyPollUs);
  const bool waiting = keyCount_ > 0;
  EndStep();
  return waiting;
}

void Platform::PressArrow(int scanCode) {
  if (recording_) recording_->Add({nowUs_, ScriptEvent::Kind::Arrow, scanCode, {}, 0});
  if (arrowHandler_) arrowHandler_(scanCode);
}

// A recording holds only the keys the queue took: a dropped key never
// reached the game.
bool Platform::TypeKey(int key) {
  if (key == kNoKey || keyCount_ == kKeyQueueSize) return false;
  keyQueue_[(keyHead_ + keyCount_) % kKeyQueueSize] = key;
  ++keyCount_;
  if (recording_) recording_->Add({nowUs_, ScriptEvent::Kind::Key, key, {}, 0});
  return true;
}

// Clock -----------------------------------------------------------------

namespace {
constexpr double kUsPerSecond = 1e6;

std::int64_t TicksAt(MachineUs us) {
  return static_cast<std::int64_t>(std::floor(static_cast<double>(us) * kTicksPerSecond / kUsPerSecond));
}

// The first microsecond at which the tick counter reads tick.
MachineUs TickStartUs(std::int64_t tick) {
  MachineUs us =
      static_cast<MachineUs>(std::ceil(static_cast<double>(tick) * kUsPerSecond / kTicksPerSecond));
  while (TicksAt(us) < tick) ++us;
  return us;
}
}  // namespace

std::int64_t Platform::Ticks() const { return TicksAt(nowUs_); }

void Platform::IdleUntilNextTick() { Spend(TickStartUs(Ticks() + 1) - nowUs_); }

void Platform::Spend(MachineUs cost) {
  Advance(cost);
  EndStep();
}

void Platform::Advance(MachineUs cost) {
  if (cost <= 0) return;
  nowUs_ += cost;
  backend_.MachineTimeAdvanced(nowUs_, screen_);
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
std::optional<std::string> Platform::ReadFile(std::string_view name) {
  Advance(kFileUs);
  std::optional<std::string> contents = ReadKeptFile(name);
  EndStep();
  return contents;
}

bool Platform::WriteFile(std::string_view name, std::string_view contents) {
  Advance(kFileUs);
  const bool written = memoryFiles_ ? KeepInMemory(name, contents) : ReplaceFile(name, contents);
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

// Files kept in memory ------------------------------------------------------

void Platform::KeepFilesInMemory(std::map<std::string, std::string> files) {
  memoryFiles_.emplace();
  for (auto& [name, contents] : files) (*memoryFiles_)[name] = std::move(contents);
}

std::optional<std::string> Platform::ReadKeptFile(std::string_view name) const {
  if (memoryFiles_ && IsPlainFileName(name)) {
    const auto kept = memoryFiles_->find(name);
    if (kept != memoryFiles_->end()) return kept->second;
  }
  return ReadPlainFile(name);
}

bool Platform::KeepInMemory(std::string_view name, std::string_view contents) {
  if (!IsPlainFileName(name)) return false;
  (*memoryFiles_)[std::string(name)] = std::string(contents);
  backend_.FileChanged("write", name, nowUs_);
  return true;
}

// As on the disk, only an existing, empty, regular file goes.
void Platform::ForgetInMemory(std::string_view name) {
  if (!IsPlainFileName(name)) return;
  const auto kept = memoryFiles_->find(name);
  const bool empty = kept != memoryFiles_->end() ? kept->second && kept->second->empty()
                                                 : IsEmptyRegularFile(std::string(name));
  if (!empty) return;
  (*memoryFiles_)[std::string(name)] = std::nullopt;
  backend_.FileChanged("delete", name, nowUs_);
}

// A DOS file system has no letter case; a Linux one does. A name that two
// files match in other case stays as typed: neither is the one meant.
std::string Platform::FileNameAnyCase(std::string_view name) const {
  std::string typed(name);
  if (!IsPlainFileName(name)) return typed;
  auto exists = [this](const std::string& file) {
    if (memoryFiles_) {
      const auto kept = memoryFiles_->find(file);
      if (kept != memoryFiles_->end()) return kept->second.has_value();
    }
    return IsRegularFile(file);
  };
  if (exists(typed)) return typed;
  std::set<std::string> sameButCase;
  if (DIR* directory = ::opendir(".")) {
    while (const dirent* entry = ::readdir(directory)) {
      if (SameIgnoringCase(entry->d_name, typed)) sameButCase.insert(entry->d_name);
    }
    ::closedir(directory);
  }
  if (memoryFiles_) {
    for (const auto& [file, contents] : *memoryFiles_) {
      if (SameIgnoringCase(file, typed)) sameButCase.insert(file);
    }
  }
  std::erase_if(sameButCase, [&](const std::string& file) { return !exists(file); });
  return sameButCase.size() == 1 ? *sameButCase.begin() : typed;
}

std::optional<std::string> Platform::ReadPlainFile(std::string_view name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  std::string path(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string contents;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return contents;
}

namespace {
bool WriteAll(int fd, std::string_view contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    ssize_t wrote = ::write(fd, contents.data() + done, contents.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}
}  // namespace

namespace {
// A temporary file in the same directory, written in two halves (so that the
// step between them can be tested), synced, then renamed over the old file.
bool ReplaceWhole(const std::string& path, std::string_view contents, const WriteStepHook& hook) {
  auto pass = [&hook](WriteStep step) { return !hook || hook(step); };
  const std::string temporary = "." + path + ".new";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  const std::string_view firstHalf = contents.substr(0, contents.size() / 2);
  const std::string_view secondHalf = contents.substr(firstHalf.size());
  bool written = pass(WriteStep::TemporaryCreated) && WriteAll(fd, firstHalf) &&
                 pass(WriteStep::HalfWritten) && WriteAll(fd, secondHalf) && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  written = written && pass(WriteStep::Flushed);
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  pass(WriteStep::Renamed);
  return true;
}
}  // namespace

bool Platform::ReplaceFile(std::string_view name, std::string_view contents) {
  if (!IsPlainFileName(name) || !ReplaceWhole(std::string(name), contents, writeStepHook_)) return false;
  backend_.FileChanged("write", name, nowUs_);
  return true;
}

bool Platform::WriteMachineFile(std::string_view name, std::string_view contents) {
  return IsPlainFileName(name) && ReplaceWhole(std::string(name), contents, {});
}

void Platform::RemoveEmptyFile(std::string_view name) {
  if (!IsPlainFileName(name)) return;
  std::string path(name);
  if (!IsEmptyRegularFile(path)) return;
  if (::unlink(path.c_str()) == 0) backend_.FileChanged("delete", name, nowUs_);
}

void Platform::EndProgram(int status) {
  if (recording_) recording_->Add({nowUs_, ScriptEvent::Kind::Stop, 0, {}, 0});
  backend_.ProgramEnding(status, nowUs_);
  throw ProgramEnd{status};
}
