// Reading and writing files safely. The reader opens without blocking and
// without following a link, looks at what it opened, and reads no more than
// its limit. The writers never open an existing name: each creates a
// temporary of its own, exclusively, and renames it into place.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>
#include <utility>

namespace {

constexpr std::size_t kReadChunk = 16384;  // bytes read at a time
constexpr int kTemporaryAttempts = 100;    // random names tried before the write gives up
constexpr int kRandomLetters = 6;          // letters of a temporary's random part
constexpr const char* kTemporarySuffix = ".new";
constexpr mode_t kNewFileMode = 0644;       // before the umask
constexpr mode_t kPermissionBits = 0777;    // what a replacing file takes over from the one it replaces
constexpr std::size_t kStreamChunk = 8192;  // bytes a GrowingFileStream gathers before it writes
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

// Whether the file's mode lets the user who runs the program write it: the
// owner's bits for its owner, the group's for its group, the others' else.
// Only the mode counts (root may write anything, but a file kept read-only
// is one its owner means to keep).
bool UserMayWrite(const struct stat& info) {
  if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) != 0;
  if (info.st_gid == ::getegid()) return (info.st_mode & S_IWGRP) != 0;
  return (info.st_mode & S_IWOTH) != 0;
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

// The permission bits the file at name gets: those of the regular file it
// replaces, or nullopt for a new name (the mode new files get).
std::optional<mode_t> ModeToKeep(int directory, const std::string& name) {
  struct stat info {};
  if (::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
    return std::nullopt;
  return info.st_mode & kPermissionBits;
}

// Creates a new temporary for name in the directory, locked for as long as
// it is open, so that no other program takes it for a killed writer's; its
// name goes to temporary. -1 when none could be made.
int CreateTemporary(int directory, const std::string& name, std::string& temporary) {
  std::mt19937 random(NameSeed());
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    temporary = TemporaryName(name, random);
    const int fd = ::openat(directory, temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    // Between its creation and the lock, a sweep (RemoveStaleTemporaries)
    // may have taken it for a dead writer's and removed it: then try again.
    struct stat info {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    ::close(fd);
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

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporaries of name that writers killed mid-save left behind:
// those no live writer holds locked. The lock is taken on what the name
// held when it was opened, and the name is removed only while it still
// leads there.
void RemoveStaleTemporaries(int directory, const std::string& name) {
  const int listing = ::dup(directory);
  if (listing < 0) return;
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsTemporaryOf(entry->d_name, name)) continue;
    const int fd =
        ::openat(directory, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(directory, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named))
      ::unlinkat(directory, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(entries);
}

// A new temporary for name, with the mode the file will keep; -1 when none
// could be made.
int CreateReplacement(int directory, const std::string& name, std::string& temporary) {
  const std::optional<mode_t> mode = ModeToKeep(directory, name);
  const int fd = CreateTemporary(directory, name, temporary);
  if (fd < 0 || !mode || ::fchmod(fd, *mode) == 0) return fd;
  ::unlinkat(directory, temporary.c_str(), 0);
  ::close(fd);
  return -1;
}

// The steps of ReplaceFile inside the open directory. The temporary stays
// open, and so locked, until it has been renamed.
bool ReplaceIn(int directory, const std::string& name, std::string_view contents, const WriteStepHook& hook) {
  std::string temporary;
  const int fd = CreateReplacement(directory, name, temporary);
  if (fd < 0) return false;
  // Written in two halves, so that the step between them can be tested.
  const std::string_view firstHalf = contents.substr(0, contents.size() / 2);
  const std::string_view secondHalf = contents.substr(firstHalf.size());
  const bool written = PassStep(hook, WriteStep::TemporaryCreated) && WriteAll(fd, firstHalf) &&
                       PassStep(hook, WriteStep::HalfWritten) && WriteAll(fd, secondHalf) &&
                       ::fsync(fd) == 0 && PassStep(hook, WriteStep::Flushed);
  if (!written || ::renameat(directory, temporary.c_str(), directory, name.c_str()) != 0) {
    ::unlinkat(directory, temporary.c_str(), 0);
    ::close(fd);
    return false;
  }
  // Synced already: the contents are on the disk whatever closing says.
  ::close(fd);
  PassStep(hook, WriteStep::Renamed);
  // The new name reaches the disk. The file is replaced whatever this says,
  // so a failure here is no failure of the write.
  ::fsync(directory);
  return true;
}

// The directory of path, opened; -1 (errno set) when it cannot be, or the
// path names no file in it.
int OpenDirectoryOf(const std::string& path, std::string& name) {
  const auto [directoryPath, last] = SplitPath(path);
  name = last;
  if (name.empty() || name == "." || name == "..") {
    errno = EISDIR;
    return -1;
  }
  return ::open(directoryPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    read.readOnly = read.Found() && !UserMayWrite(info);
  }
  ::close(fd);
  return read;
}

bool ReplaceFile(const std::string& path, std::string_view contents, const WriteStepHook& hook) {
  IgnoreFileSizeSignal();
  std::string name;
  const int directory = OpenDirectoryOf(path, name);
  if (directory < 0) return false;
  const bool replaced = ReplaceIn(directory, name, contents, hook);
  if (replaced) RemoveStaleTemporaries(directory, name);
  ::close(directory);
  return replaced;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

NewFile CreateNewFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return errno == EEXIST ? NewFile::Taken : NewFile::Failed;
  ::close(fd);
  return NewFile::Made;
}

// Growing files -------------------------------------------------------------

GrowingFile::~GrowingFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool GrowingFile::Create(const std::string& path, std::size_t maxBytes) {
  IgnoreFileSizeSignal();
  maxBytes_ = maxBytes;
  written_ = 0;
  std::string name, temporary;
  const int directory = OpenDirectoryOf(path, name);
  int fd = directory < 0 ? -1 : CreateReplacement(directory, name, temporary);
  if (fd >= 0 && ::renameat(directory, temporary.c_str(), directory, name.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(directory, temporary.c_str(), 0);
    ::close(fd);
    fd = -1;
    errno = error;
  }
  problem_ = fd < 0 ? std::strerror(errno) : "";
  if (directory >= 0) {
    if (fd >= 0) {
      ::fsync(directory);
      RemoveStaleTemporaries(directory, name);
    }
    ::close(directory);
  }
  fd_ = fd;
  return fd_ >= 0;
}

bool GrowingFile::Append(std::string_view bytes) {
  if (fd_ < 0 || !problem_.empty()) return false;
  if (bytes.size() > maxBytes_ - written_) {
    problem_ = "larger than " + SizeText(maxBytes_);
    return false;
  }
  if (!WriteAll(fd_, bytes)) {
    problem_ = std::strerror(errno);
    return false;
  }
  written_ += bytes.size();
  return true;
}

bool GrowingFile::Close() {
  if (fd_ < 0) return false;
  if ((::fsync(fd_) != 0 || ::close(fd_) != 0) && problem_.empty()) problem_ = std::strerror(errno);
  fd_ = -1;
  return problem_.empty();
}

bool GrowingFileStream::Close() {
  flush();
  return buffer_.file.Close();
}

GrowingFileStream::Buffer::int_type GrowingFileStream::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char character = traits_type::to_char_type(c);
  xsputn(&character, 1);
  return c;
}

std::streamsize GrowingFileStream::Buffer::xsputn(const char* text, std::streamsize count) {
  pending.append(text, static_cast<std::size_t>(count));
  if (pending.size() >= kStreamChunk) sync();
  return count;
}

int GrowingFileStream::Buffer::sync() {
  const bool appended = pending.empty() || file.Append(pending);
  pending.clear();
  return appended ? 0 : -1;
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

std::optional<std::string> GameName(std::string_view fileSystemName) {
  std::string name;
  for (std::size_t i = 0; i < fileSystemName.size(); ++i) {
    const auto lead = static_cast<unsigned char>(fileSystemName[i]);
    if (lead < 0x80) {
      name += static_cast<char>(lead);
      continue;
    }
    // Latin-1 beyond ASCII is C2 or C3 and one continuation byte.
    if ((lead != 0xC2 && lead != 0xC3) || i + 1 == fileSystemName.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(fileSystemName[++i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    name += static_cast<char>(((lead & 0x03) << 6) | (next & 0x3F));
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
