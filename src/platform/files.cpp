// Reading and writing files safely. The reader opens without blocking and
// without following a link, looks at what it opened, and reads no more than
// its limit. The writer never opens an existing name: it creates a temporary
// of its own, exclusively, and renames it into place.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <random>
#include <utility>

namespace {

constexpr std::size_t kReadChunk = 16384;  // bytes read at a time
constexpr int kTemporaryAttempts = 100;    // random names tried before the write gives up
constexpr int kRandomLetters = 6;          // letters of a temporary's random part
constexpr const char* kTemporarySuffix = ".new";
constexpr std::time_t kStaleSeconds = 60 * 60;  // seconds: a temporary this old has no live writer
constexpr const char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kNameLetterCount = sizeof kNameLetters - 1;

// Reading -------------------------------------------------------------------

ReadProblem OpenProblem(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return ReadProblem::Missing;
    case ELOOP:  // a symbolic link, refused by O_NOFOLLOW
    case ENXIO:  // a socket
      return ReadProblem::NotRegularFile;
    default: return ReadProblem::Unreadable;
  }
}

// Reads to the end of fd into read.bytes, refusing more than read.limit bytes.
void ReadAll(int fd, FileRead& read) {
  char buffer[kReadChunk];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      read.problem = ReadProblem::Unreadable;
      break;
    }
    if (got == 0) break;
    if (read.bytes.size() + static_cast<std::size_t>(got) > read.limit) {
      read.problem = ReadProblem::TooLarge;  // it grew since it was looked at
      break;
    }
    read.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  if (read.problem != ReadProblem::None) read.bytes.clear();
}

// Writing -------------------------------------------------------------------

// The directory and the last part of a path: "." for a plain name.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A random seed for temporary names: two games saving the same file at the
// same moment must not pick the same name.
std::uint32_t NameSeed() {
  try {
    return std::random_device{}();
  } catch (...) {  // no random source: the process and the clock still differ
    return static_cast<std::uint32_t>(::getpid()) * 2654435761u ^ static_cast<std::uint32_t>(std::clock());
  }
}

std::string TemporaryName(const std::string& name, std::mt19937& random) {
  std::string temporary = "." + name + ".";
  for (int k = 0; k < kRandomLetters; ++k) temporary += kNameLetters[random() % kNameLetterCount];
  return temporary + kTemporarySuffix;
}

// True when entry is a temporary that ReplaceFile made for name.
bool IsTemporaryOf(std::string_view entry, const std::string& name) {
  const std::string prefix = "." + name + ".";
  const std::string_view suffix = kTemporarySuffix;
  if (entry.size() != prefix.size() + kRandomLetters + suffix.size()) return false;
  if (entry.substr(0, prefix.size()) != prefix || entry.substr(entry.size() - suffix.size()) != suffix)
    return false;
  for (char c : entry.substr(prefix.size(), kRandomLetters)) {
    if (std::string_view(kNameLetters).find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Creates a new temporary for name in the directory; its name goes to
// temporary. -1 when none could be made.
int CreateTemporary(int directory, const std::string& name, std::string& temporary) {
  std::mt19937 random(NameSeed());
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    temporary = TemporaryName(name, random);
    const int fd =
        ::openat(directory, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t wrote = ::write(fd, contents.data() + done, contents.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

bool PassStep(const WriteStepHook& hook, WriteStep step) { return !hook || hook(step); }

// Removes the temporaries of name that writers killed mid-save left behind,
// once they are old enough that no live writer can still hold them.
void RemoveStaleTemporaries(int directory, const std::string& name) {
  const int listing = ::dup(directory);
  if (listing < 0) return;
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsTemporaryOf(entry->d_name, name)) continue;
    struct stat info {};
    if (::fstatat(directory, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        now - info.st_mtime > kStaleSeconds)
      ::unlinkat(directory, entry->d_name, 0);
  }
  ::closedir(entries);
}

// The steps of ReplaceFile inside the open directory.
bool ReplaceIn(int directory, const std::string& name, std::string_view contents, const WriteStepHook& hook) {
  std::string temporary;
  const int fd = CreateTemporary(directory, name, temporary);
  if (fd < 0) return false;
  // Written in two halves, so that the step between them can be tested.
  const std::string_view firstHalf = contents.substr(0, contents.size() / 2);
  const std::string_view secondHalf = contents.substr(firstHalf.size());
  bool written = PassStep(hook, WriteStep::TemporaryCreated) && WriteAll(fd, firstHalf) &&
                 PassStep(hook, WriteStep::HalfWritten) && WriteAll(fd, secondHalf) && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  written = written && PassStep(hook, WriteStep::Flushed);
  if (!written || ::renameat(directory, temporary.c_str(), directory, name.c_str()) != 0) {
    ::unlinkat(directory, temporary.c_str(), 0);
    return false;
  }
  PassStep(hook, WriteStep::Renamed);
  // The new name reaches the disk. The file is replaced whatever this says,
  // so a failure here is no failure of the write.
  ::fsync(directory);
  return true;
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes, Links links) {
  FileRead read;
  read.limit = maxBytes;
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (links == Links::Refuse) flags |= O_NOFOLLOW;
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    read.problem = OpenProblem(errno);
    return read;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    read.problem = ReadProblem::Unreadable;
  } else if (!S_ISREG(info.st_mode)) {
    read.problem = ReadProblem::NotRegularFile;
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    read.problem = ReadProblem::TooLarge;
  } else {
    ReadAll(fd, read);
  }
  ::close(fd);
  return read;
}

bool ReplaceFile(const std::string& path, std::string_view contents, const WriteStepHook& hook) {
  // Past the file size limit a write then fails with EFBIG instead of
  // killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  const auto [directoryPath, name] = SplitPath(path);
  if (name.empty() || name == "." || name == "..") return false;
  const int directory = ::open(directoryPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return false;
  const bool replaced = ReplaceIn(directory, name, contents, hook);
  if (replaced) RemoveStaleTemporaries(directory, name);
  ::close(directory);
  return replaced;
}

bool DeleteEmptyRegularFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0) return false;
  return ::unlink(path.c_str()) == 0;
}

std::string FileSystemName(std::string_view gameName) {
  constexpr unsigned kFirstTwoByte = 0x80;  // Latin-1 codes from here take two bytes in UTF-8
  std::string name;
  for (unsigned char code : gameName) {
    if (code < kFirstTwoByte) {
      name += static_cast<char>(code);
    } else {
      name += static_cast<char>(0xC0 | (code >> 6));
      name += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return name;
}

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kKiB = 1024;
  if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0)
    return std::to_string(bytes / (kKiB * kKiB)) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}
