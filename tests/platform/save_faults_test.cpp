// The two files the game writes, "hs.dat" and "datae01.dat", survive any
// fault during a save. A child process is killed (SIGKILL) at every step of
// the write; afterwards the file is the old one or the new one, whole and
// readable, never a mix and never missing. A write that fails (an injected
// error at each step, a read-only directory, a file size limit, a full disk)
// stops the game with the file error message and keeps the old file. Two
// games saving at once never tear a file, and nothing that stands at a
// temporary's name (a link, a FIFO, another game's temporary) is written to.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "process_support.h"
#include "scores/high_scores.h"
#include "scores/settings.h"
#include "scores_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMessageRow = 14;  // text row of the file error message

// One of the two saved files: how to give it old contents on disk and new
// contents in memory, how the game saves it and how it reads it back.
struct SavedFile {
  const char* name;
  std::string oldText;
  std::function<void()> setNewValues;
  void (*save)();
  std::function<bool(const std::string&)> readable;  // the game accepts these contents
};

std::string OldHighScores() {
  std::string text;
  for (int i = 1; i <= kHighScoreCount; ++i)
    text += "\"Old " + std::to_string(i) + "\"," + std::to_string(1000 - 10 * i) + ",1\r\n";
  return text;
}

std::vector<SavedFile> SavedFiles() {
  return {
      {"hs.dat", OldHighScores(),
       [] {
         for (int i = 1; i <= kHighScoreCount; ++i)
           game.files.highScores[i] = {"New, player " + std::to_string(i),
                                       static_cast<std::int16_t>(5000 - i), static_cast<std::int16_t>(i)};
       },
       SaveHighScores, [](const std::string& text) { return ParseHighScores(text).empty(); }},
      {"datae01.dat", "0,1,3,4,0\r\n",
       [] {
         game.settings = {5, 8, 0, 1, 1};
       },
       SaveSettings, [](const std::string& text) { return ParseSettings(text); }},
  };
}

const char* StepName(WriteStep step) {
  switch (step) {
    case WriteStep::TemporaryCreated: return "before the write";
    case WriteStep::HalfWritten: return "in the middle of the write";
    case WriteStep::Flushed: return "before the rename";
    case WriteStep::Renamed: return "after the rename";
  }
  return "?";
}

constexpr WriteStep kSteps[] = {WriteStep::TemporaryCreated, WriteStep::HalfWritten, WriteStep::Flushed,
                                WriteStep::Renamed};

// In a child: saves and reports on standard error how the program ended.
void SaveAndReport(void (*save)()) {
  const int status = EndStatusOf(save);
  std::fprintf(stderr, "end status %d\n", status);
}

// The temporaries of the file name in dir (".NAME.XXXXXX.new"), sorted.
std::vector<std::string> TemporariesOf(const fs::path& dir, const std::string& name) {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string entryName = entry.path().filename().string();
    if (entryName.size() == name.size() + 12 && entryName.starts_with("." + name + ".") &&
        entryName.ends_with(".new"))
      found.push_back(entryName);
  }
  std::sort(found.begin(), found.end());
  return found;
}

class SaveFaultsTest : public GameTest {
 protected:
  std::string FileError(const SavedFile& file) {
    return "zokii: File error: " + std::string(file.name) + ": cannot be written\n";
  }
  // The temporaries of the file in the directory (".NAME.XXXXXX.new").
  std::vector<std::string> Temporaries(const SavedFile& file) { return TemporariesOf(dir, file.name); }

  // The file error message as StopWithFileError shows it.
  bool FileErrorShown(const SavedFile& file) {
    const std::string message = "File error: " + std::string(file.name) + ": cannot be written";
    return ShowsText(platform.Screen(), kMessageRow, CentredColumn(static_cast<int>(message.size())),
                     message);
  }
};

}  // namespace

TEST_F(SaveFaultsTest, KilledAtAnyStepLeavesOldOrNewFileWhole) {
  for (const SavedFile& file : SavedFiles()) {
    file.setNewValues();
    ASSERT_EQ(EndStatusOf(file.save), -1) << file.name;
    const std::string newText = FileText(file.name);
    ASSERT_NE(newText, file.oldText);
    for (WriteStep step : kSteps) {
      SCOPED_TRACE(std::string(file.name) + ", killed " + StepName(step));
      PutFile(file.name, file.oldText);
      file.setNewValues();
      const ChildEnd end = RunInChild([&] {
        backend.SetWriteStepHook([step](WriteStep now) {
          if (now == step) ::raise(SIGKILL);
          return true;
        });
        file.save();
      });
      ASSERT_TRUE(WIFSIGNALED(end.waitStatus) && WTERMSIG(end.waitStatus) == SIGKILL) << end.stderrText;
      ASSERT_TRUE(fs::exists(dir / file.name));
      const std::string after = FileText(file.name);
      EXPECT_EQ(after, step == WriteStep::Renamed ? newText : file.oldText);
      EXPECT_TRUE(file.readable(after));
      // The next save after the crash goes through and removes the
      // temporary the killed save left: its writer is gone.
      EXPECT_EQ(Temporaries(file).size(), step == WriteStep::Renamed ? 0u : 1u);
      file.setNewValues();
      ASSERT_EQ(EndStatusOf(file.save), -1);
      EXPECT_EQ(FileText(file.name), newText);
      EXPECT_EQ(Temporaries(file), std::vector<std::string>());
    }
  }
}

TEST_F(SaveFaultsTest, InjectedErrorAtAnyStepStopsWithFileErrorAndKeepsOldFile) {
  for (const SavedFile& file : SavedFiles()) {
    for (WriteStep step : {WriteStep::TemporaryCreated, WriteStep::HalfWritten, WriteStep::Flushed}) {
      SCOPED_TRACE(std::string(file.name) + ", failing " + StepName(step));
      PutFile(file.name, file.oldText);
      file.setNewValues();
      backend.SetWriteStepHook([step](WriteStep now) { return now != step; });
      testing::internal::CaptureStderr();
      const int status = EndStatusOf(file.save);
      const std::string error = testing::internal::GetCapturedStderr();
      backend.SetWriteStepHook(nullptr);
      EXPECT_EQ(status, 1);
      EXPECT_EQ(error, FileError(file));
      EXPECT_TRUE(FileErrorShown(file));
      EXPECT_EQ(FileText(file.name), file.oldText);
      EXPECT_EQ(Temporaries(file), std::vector<std::string>{});
    }
  }
}

// A file size limit makes the write itself fail part way, as a full disk does.
// The game does not die of the signal the limit sends (SIGXFSZ): the child
// leaves it as it comes.
TEST_F(SaveFaultsTest, WriteCutShortByFileSizeLimitKeepsOldFile) {
  for (const SavedFile& file : SavedFiles()) {
    SCOPED_TRACE(file.name);
    PutFile(file.name, file.oldText);
    file.setNewValues();
    const ChildEnd end = RunInChild([&] {
      ::signal(SIGXFSZ, SIG_DFL);
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 4;  // bytes: less than half of either file
      ::setrlimit(RLIMIT_FSIZE, &limit);
      SaveAndReport(file.save);
    });
    ASSERT_TRUE(WIFEXITED(end.waitStatus)) << "ended by signal " << WTERMSIG(end.waitStatus);
    EXPECT_EQ(end.stderrText, FileError(file) + "end status 1\n");
    EXPECT_EQ(FileText(file.name), file.oldText);
    EXPECT_EQ(Temporaries(file), std::vector<std::string>{});
  }
}

namespace {

// Mounts a small tmpfs over the directory in a mount namespace of the child's
// own, so that nothing of it outlives the child. False where the test may not
// mount (no privilege).
bool MountPrivateTmpfs(const fs::path& where, const char* options) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  // The working directory moves onto the new mount, where the game's files go.
  return ::mount("tmpfs", where.c_str(), "tmpfs", 0, options) == 0 && ::chdir(where.c_str()) == 0;
}

constexpr int kCannotMount = 77;  // child exit status: mounting is not allowed here

bool WriteWholeFile(const fs::path& path, const std::string& text) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written;
}

std::string ReadWholeFile(const fs::path& path) {
  std::string text;
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return "(missing)";
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
  std::fclose(in);
  return text;
}

// Fills the file system of the directory until a write fails.
void FillDisk(const fs::path& dir) {
  FILE* filler = std::fopen((dir / "filler").c_str(), "wb");
  if (!filler) return;
  static const char block[512] = {};
  while (std::fwrite(block, 1, sizeof block, filler) == sizeof block && std::fflush(filler) == 0) {
  }
  std::fclose(filler);
  // The last block may have gone in part: fill what is left byte by byte.
  const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_APPEND);
  if (fd < 0) return;
  while (::write(fd, block, 1) == 1) {
  }
  ::close(fd);
}

}  // namespace

TEST_F(SaveFaultsTest, ReadOnlyDirectoryStopsWithFileErrorAndKeepsOldFile) {
  for (const SavedFile& file : SavedFiles()) {
    SCOPED_TRACE(file.name);
    file.setNewValues();
    // Unprivileged, a directory without write permission is enough; with the
    // privilege to ignore that, the child mounts a read-only file system.
    const ChildEnd end = RunInChild([&] {
      if (::geteuid() != 0) {
        WriteWholeFile(dir / file.name, file.oldText);
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
      } else {
        if (!MountPrivateTmpfs(dir, "size=64k")) ::_exit(kCannotMount);
        WriteWholeFile(dir / file.name, file.oldText);
        if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
          ::_exit(kCannotMount);
      }
      SaveAndReport(file.save);
      std::fprintf(stderr, "file %s\n", ReadWholeFile(dir / file.name).c_str());
      if (::geteuid() != 0) fs::permissions(dir, fs::perms::owner_all);
    });
    if (WIFEXITED(end.waitStatus) && WEXITSTATUS(end.waitStatus) == kCannotMount)
      GTEST_SKIP() << "no way to make a read-only directory here";
    ASSERT_TRUE(WIFEXITED(end.waitStatus)) << end.stderrText;
    EXPECT_EQ(end.stderrText, FileError(file) + "end status 1\nfile " + file.oldText + "\n");
  }
}

TEST_F(SaveFaultsTest, FullDiskStopsWithFileErrorAndKeepsOldFile) {
  for (const SavedFile& file : SavedFiles()) {
    SCOPED_TRACE(file.name);
    file.setNewValues();
    const ChildEnd end = RunInChild([&] {
      if (!MountPrivateTmpfs(dir, "size=16k")) ::_exit(kCannotMount);
      WriteWholeFile(dir / file.name, file.oldText);
      FillDisk(dir);
      SaveAndReport(file.save);
      std::fprintf(stderr, "file %s\n", ReadWholeFile(dir / file.name).c_str());
      std::fprintf(stderr, "temporary %s\n", TemporariesOf(dir, file.name).empty() ? "gone" : "left");
    });
    if (WIFEXITED(end.waitStatus) && WEXITSTATUS(end.waitStatus) == kCannotMount)
      GTEST_SKIP() << "this test may not mount a small tmpfs";
    ASSERT_TRUE(WIFEXITED(end.waitStatus)) << end.stderrText;
    EXPECT_EQ(end.stderrText, FileError(file) + "end status 1\nfile " + file.oldText + "\ntemporary gone\n");
  }
}

// Whatever stands at a name a save could once have used for its temporary
// (".NAME.new"): a hard or symbolic link to a file outside the game
// directory, a FIFO, a directory, or another game's temporary in the middle
// of its write. The save goes through, and none of them is written to,
// followed, waited for or removed.
TEST_F(SaveFaultsTest, NothingThatStandsAtATemporaryNameIsWrittenThrough) {
  const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside.txt");
  struct Planted {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Planted planted[] = {
      {"a hard link to a file outside", [&](const fs::path& at) { fs::create_hard_link(outside, at); }},
      {"a symbolic link to a file outside", [&](const fs::path& at) { fs::create_symlink(outside, at); }},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
      {"a directory", [](const fs::path& at) { fs::create_directory(at); }},
      {"another game's half-written temporary", [](const fs::path& at) { WriteWholeFile(at, "0,1,"); }},
  };
  for (const SavedFile& file : SavedFiles()) {
    for (const Planted& p : planted) {
      SCOPED_TRACE(std::string(file.name) + " with " + p.what);
      WriteWholeFile(outside, "not the game's");
      PutFile(file.name, file.oldText);
      const fs::path at = dir / ("." + std::string(file.name) + ".new");
      p.make(at);
      const fs::file_type plantedType = fs::symlink_status(at).type();
      file.setNewValues();
      int status = 0;
      EXPECT_FALSE(BlockedOnFifo(at, [&] { status = EndStatusOf(file.save); }));
      EXPECT_EQ(status, -1);
      const bool saved = fs::is_regular_file(fs::symlink_status(dir / file.name));
      EXPECT_TRUE(saved);
      if (saved) {  // (never read a FIFO)
        EXPECT_TRUE(file.readable(ReadWholeFile(dir / file.name)));
        EXPECT_NE(ReadWholeFile(dir / file.name), file.oldText);
      }
      EXPECT_EQ(ReadWholeFile(outside), "not the game's");
      EXPECT_EQ(fs::symlink_status(at).type(), plantedType);
      if (plantedType == fs::file_type::regular && !fs::equivalent(at, outside)) {
        EXPECT_EQ(ReadWholeFile(at), "0,1,");
      }
      fs::remove(at);
    }
  }
  fs::remove(outside);
}

// A save keeps the mode of the file it replaces (a file kept for its owner
// alone stays so); a file the game makes anew gets the mode new files get.
TEST_F(SaveFaultsTest, ASaveKeepsTheModeOfTheFileItReplaces) {
  const mode_t umask = ::umask(022);
  for (const SavedFile& file : SavedFiles()) {
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0444), fs::perms(0666)}) {
      PutFile(file.name, file.oldText);
      fs::permissions(dir / file.name, mode);
      file.setNewValues();
      ASSERT_EQ(EndStatusOf(file.save), -1) << file.name;
      EXPECT_EQ(fs::status(dir / file.name).permissions(), mode) << file.name;
    }
    fs::remove(dir / file.name);
    ASSERT_EQ(EndStatusOf(file.save), -1) << file.name;
    EXPECT_EQ(fs::status(dir / file.name).permissions(), fs::perms(0644)) << file.name << ", a new file";
  }
  ::umask(umask);
}

// A temporary that a killed save left is removed by the next save of the
// same file, however young: no writer holds it. One that a live writer holds
// (locked) stays, and so does anything that is not a temporary of the file.
TEST_F(SaveFaultsTest, ASaveRemovesTheTemporariesOfItsOwnFileThatNoWriterHolds) {
  const SavedFile file = SavedFiles()[1];
  PutFile(file.name, file.oldText);
  const struct {
    const char* name;
    bool held;
    bool removed;
  } cases[] = {
      {".datae01.dat.Ab3xZ9.new", false, true},  {".datae01.dat.Qq0000.new", true, false},  // a live save's
      {".hs.dat.Ab3xZ9.new", false, false},                                                 // another file's
      {".datae01.dat.new", false, false},         // not a name the game makes
      {".datae01.dat.Ab3-Z9.new", false, false},  // nor this
  };
  std::vector<int> held;
  for (const auto& c : cases) {
    PutFile(c.name, "left by a killed save");
    if (!c.held) continue;
    held.push_back(::open((dir / c.name).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
  }
  fs::create_symlink("datae01.dat", dir / ".datae01.dat.Lnk001.new");
  file.setNewValues();
  ASSERT_EQ(EndStatusOf(file.save), -1);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_symlink(dir / ".datae01.dat.Lnk001.new")) << "a link is no temporary";
  for (int fd : held) ::close(fd);
}

namespace {

// The stress of two games saving at once. Each game saves both files over
// and over, every save with values no other save has: the records and the
// settings carry the game's letter and the number of the save, so that a
// file mixed from two saves, cut short or empty shows.
constexpr int kStressKillsPerGame = 20;                          // kills of each game before the test ends
constexpr auto kLongestLife = std::chrono::microseconds(10000);  // after its first save, a game is killed
                                                                 // at a random moment up to this late
constexpr int kSaveFailed = 3;  // a saving game's exit status: a save said it failed

void SetStressValues(char letter, long save) {
  for (int i = 1; i <= kHighScoreCount; ++i)
    game.files.highScores[i] = {
        std::string(1, letter) + " " + std::to_string(save) + " #" + std::to_string(i),
        static_cast<std::int16_t>(save % 30000), static_cast<std::int16_t>(i)};
  // Written as "LETTER,SAVE,SAVE,SAVE,LETTER" (blood, sound, lives, ghosts, turbo).
  Settings& s = game.settings;
  s.bloodOn = s.fastMode = letter;
  s.soundOn = s.livesSetting = s.numGhosts = static_cast<double>(save);
}

// The values a file's first item says it holds, formatted again: what the
// whole file must be. Empty when the file does not begin like a stress save.
std::string StressTextLike(const std::string& name, const std::string& text) {
  if (name == "hs.dat") {
    char letter = 0;
    long save = -1;
    if (std::sscanf(text.c_str(), "\"%c %ld #", &letter, &save) != 2) return {};
    SetStressValues(letter, save);
    return FormatHighScores();
  }
  double tag = 0;
  long save = -1;
  if (std::sscanf(text.c_str(), "%lf,%ld,", &tag, &save) != 2) return {};
  SetStressValues(static_cast<char>(tag), save);
  return FormatSettings();
}

// A game that saves until it is killed; each save done is one byte down
// savesDone. It exits with kSaveFailed when a save fails.
pid_t StartSavingGame(char letter, int savesDone) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  for (long save = 1;; ++save) {
    SetStressValues(letter, save);
    if (EndStatusOf(SaveHighScores) != -1 || EndStatusOf(SaveSettings) != -1) ::_exit(kSaveFailed);
    if (::write(savesDone, "s", 1) != 1) ::_exit(kSaveFailed);
  }
}

}  // namespace

// Two games save both files in a loop in one directory; each is killed
// (SIGKILL) at a random moment after its first save and started again,
// twenty times. Meanwhile this process reads both files over and over, as the
// next start of a game would: it must never find one missing, empty, cut
// short or mixed from two saves, and neither game may see a failed save.
TEST_F(SaveFaultsTest, TwoGamesSavingAtOnceNeverTearAFileNorSeeAFalseError) {
  SetStressValues('A', 0);
  SaveHighScores();
  SaveSettings();
  std::mt19937 random(1);
  std::uniform_int_distribution<long> lifeUs(0, kLongestLife.count());
  struct Game {
    char letter;
    int pipe[2];
    pid_t pid = -1;
    bool saved = false;  // since its last start
    std::chrono::steady_clock::time_point killAt;
  } games[] = {{'A', {-1, -1}, -1, false, {}}, {'B', {-1, -1}, -1, false, {}}};
  for (Game& g : games) {
    ASSERT_EQ(::pipe2(g.pipe, O_NONBLOCK | O_CLOEXEC), 0);
    g.pid = StartSavingGame(g.letter, g.pipe[1]);
  }
  long saves = 0, reads = 0;
  int kills = 0;
  std::string problem;
  while (problem.empty() && kills < 2 * kStressKillsPerGame) {
    for (const char* name : {"hs.dat", "datae01.dat"}) {
      const std::string text = ReadWholeFile(dir / name);
      ++reads;
      if (text.empty() || text != StressTextLike(name, text))
        problem = std::string(name) + " read as \"" + text + "\"";
    }
    for (Game& g : games) {
      char done[64];
      for (ssize_t got; (got = ::read(g.pipe[0], done, sizeof done)) > 0;) {
        saves += got;
        if (!g.saved) g.killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(lifeUs(random));
        g.saved = true;
      }
      int status = 0;
      if (::waitpid(g.pid, &status, WNOHANG) == g.pid) {
        problem = std::string("game ") + g.letter + " ended by itself (a save failed)";
        g.pid = -1;
        break;
      }
      if (g.saved && std::chrono::steady_clock::now() >= g.killAt) {
        ::kill(g.pid, SIGKILL);
        ::waitpid(g.pid, &status, 0);
        ++kills;
        g.saved = false;
        g.pid = StartSavingGame(g.letter, g.pipe[1]);
      }
    }
  }
  for (Game& g : games) {
    if (g.pid > 0) {
      ::kill(g.pid, SIGKILL);
      ::waitpid(g.pid, nullptr, 0);
    }
    ::close(g.pipe[0]);
    ::close(g.pipe[1]);
  }
  EXPECT_EQ(problem, "");
  const std::size_t left = TemporariesOf(dir, "hs.dat").size() + TemporariesOf(dir, "datae01.dat").size();
  std::printf("two games saving at once: %ld saves, %ld reads, %d kills, %zu temporaries left by kills\n",
              saves, reads, kills, left);
}
