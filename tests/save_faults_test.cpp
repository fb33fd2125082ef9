// The two files the game writes, "hs.dat" and "datae01.dat", survive any
// fault during a save. A child process is killed (SIGKILL) at every step of
// the write; afterwards the file is the old one or the new one, whole and
// readable, never a mix and never missing. A write that fails (an injected
// error at each step, a read-only directory, a file size limit, a full disk)
// stops the game with the file error message and keeps the old file.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/numbers.h"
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

constexpr int kChildThrew = 99;  // child exit status: its work ended in an exception

// How a child process ended and what it wrote to its standard error.
struct ChildEnd {
  int waitStatus = 0;
  std::string stderrText;
};

// Runs work in a forked child whose standard error comes back through a pipe.
// The child ends with _exit(0) after the work unless the work ends it first.
ChildEnd RunInChild(const std::function<void()>& work) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {-1, "pipe failed"};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::dup2(pipeFds[1], STDERR_FILENO);
    int status = 0;
    try {
      work();
    } catch (...) {
      std::fprintf(stderr, "the child's work threw\n");
      status = kChildThrew;
    }
    std::fflush(nullptr);
    ::_exit(status);  // never back into the test runner
  }
  ::close(pipeFds[1]);
  ChildEnd end;
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) end.stderrText.append(buffer, got);
  ::close(pipeFds[0]);
  ::waitpid(pid, &end.waitStatus, 0);
  return end;
}

// In a child: saves and reports on standard error how the program ended.
void SaveAndReport(void (*save)()) {
  const int status = EndStatusOf(save);
  std::fprintf(stderr, "end status %d\n", status);
}

class SaveFaultsTest : public GameTest {
 protected:
  std::string FileError(const SavedFile& file) {
    return "zokii: File error: " + std::string(file.name) + ": cannot be written\n";
  }
  bool TemporaryLeft(const SavedFile& file) {
    return fs::exists(dir / ("." + std::string(file.name) + ".new"));
  }

  // The file error message as StopWithFileError shows it.
  bool FileErrorShown(const SavedFile& file) {
    const std::string message = "File error: " + std::string(file.name) + ": cannot be written";
    return TextShownAt(platform.Screen(), kMessageRow, CentredColumn(static_cast<int>(message.size())),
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
        platform.SetWriteStepHook([step](WriteStep now) {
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
      // The next save after the crash goes through and tidies up.
      file.setNewValues();
      ASSERT_EQ(EndStatusOf(file.save), -1);
      EXPECT_EQ(FileText(file.name), newText);
      EXPECT_FALSE(TemporaryLeft(file));
    }
  }
}

TEST_F(SaveFaultsTest, InjectedErrorAtAnyStepStopsWithFileErrorAndKeepsOldFile) {
  for (const SavedFile& file : SavedFiles()) {
    for (WriteStep step : {WriteStep::TemporaryCreated, WriteStep::HalfWritten, WriteStep::Flushed}) {
      SCOPED_TRACE(std::string(file.name) + ", failing " + StepName(step));
      PutFile(file.name, file.oldText);
      file.setNewValues();
      platform.SetWriteStepHook([step](WriteStep now) { return now != step; });
      testing::internal::CaptureStderr();
      const int status = EndStatusOf(file.save);
      const std::string error = testing::internal::GetCapturedStderr();
      platform.SetWriteStepHook(nullptr);
      EXPECT_EQ(status, 1);
      EXPECT_EQ(error, FileError(file));
      EXPECT_TRUE(FileErrorShown(file));
      EXPECT_EQ(FileText(file.name), file.oldText);
      EXPECT_FALSE(TemporaryLeft(file));
    }
  }
}

// A file size limit makes the write itself fail part way, as a full disk does.
TEST_F(SaveFaultsTest, WriteCutShortByFileSizeLimitKeepsOldFile) {
  for (const SavedFile& file : SavedFiles()) {
    SCOPED_TRACE(file.name);
    PutFile(file.name, file.oldText);
    file.setNewValues();
    const ChildEnd end = RunInChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 4;  // bytes: less than half of either file
      ::setrlimit(RLIMIT_FSIZE, &limit);
      SaveAndReport(file.save);
    });
    ASSERT_TRUE(WIFEXITED(end.waitStatus));
    EXPECT_EQ(end.stderrText, FileError(file) + "end status 1\n");
    EXPECT_EQ(FileText(file.name), file.oldText);
    EXPECT_FALSE(TemporaryLeft(file));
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
      std::fprintf(stderr, "temporary %s\n",
                   fs::exists(dir / ("." + std::string(file.name) + ".new")) ? "left" : "gone");
    });
    if (WIFEXITED(end.waitStatus) && WEXITSTATUS(end.waitStatus) == kCannotMount)
      GTEST_SKIP() << "this test may not mount a small tmpfs";
    ASSERT_TRUE(WIFEXITED(end.waitStatus)) << end.stderrText;
    EXPECT_EQ(end.stderrText, FileError(file) + "end status 1\nfile " + file.oldText + "\ntemporary gone\n");
  }
}
