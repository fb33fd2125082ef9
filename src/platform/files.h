// Files on the machine: the one way the game and its tools read a file and
// the one way they write one. The directory may hold anything a player, a
// second game or an attacker put there (a FIFO, a device, a symbolic or hard
// link, a file of any size), and neither way lets that hang the program, grow
// its memory or redirect a write.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

// The longest file name the file system takes, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// Why a file could not be read.
enum class ReadProblem {
  None,            // read whole
  Missing,         // no file of that name
  NotRegularFile,  // a directory, FIFO, device, socket, or a symbolic link where links are refused
  TooLarge,        // more bytes than the reader takes (FileRead::limit)
  Unreadable,      // the system refused to open or read it
};

// What a read found: the whole file, or why it was refused.
struct FileRead {
  ReadProblem problem = ReadProblem::None;
  std::size_t limit = 0;  // bytes: the most the reader took
  std::string bytes;      // the file's contents when problem is None
  bool readOnly = false;  // found, but its mode keeps its user from writing it
  bool Found() const { return problem == ReadProblem::None; }
};

// Whether a read follows a symbolic link. The game reads its own directory
// and refuses links there; the level tool reads the paths its user names.
enum class Links { Refuse, Follow };

// Reads a regular file of at most maxBytes bytes. It never blocks: the file
// is opened non-blocking and its kind checked before anything is read, so a
// FIFO or a device is refused at once. Memory stays within maxBytes, also for
// a file that grows while it is read.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes, Links links = Links::Refuse);

// The steps of ReplaceFile, in order: the temporary file created and still
// empty, half of the contents written, all written and synced (the old file
// still in place), the temporary renamed over the old file.
enum class WriteStep { TemporaryCreated, HalfWritten, Flushed, Renamed };
// A test hook called at each step of ReplaceFile. Returning false makes that
// step fail as a failing system call would (ignored after Renamed). The game
// never sets it.
using WriteStepHook = std::function<bool(WriteStep step)>;

// Replaces the file at path with contents, whole or not at all. The contents
// go to a new temporary file beside it (".NAME.XXXXXX.new", a random name,
// created exclusively and never through a link, and locked while it is
// written), which is synced and renamed over the file; then the directory is
// synced. The new file keeps the mode of the regular file it replaces (a new
// name gets the mode new files get). Any number of programs may replace the
// same file at once: each has its own temporary, and the last rename wins
// whole. False when the file could not be written; the old file then stays as
// it was and the temporary is gone. A write beyond the process's file size
// limit fails like any other. Temporaries of the same file that no live writer
// holds (a killed writer left them) are removed.
bool ReplaceFile(const std::string& path, std::string_view contents, const WriteStepHook& hook = {});

// Makes a write beyond the process's file size limit (ulimit -f) fail with an
// error instead of ending the program with SIGXFSZ. Every program calls it
// first; the writers below call it too.
void IgnoreFileSizeSignal();

// What CreateNewFile did.
enum class NewFile { Made, Taken, Failed };
// Creates an empty file at path, exclusively and never through a link: Taken
// when anything (a file, a link, a directory) has the name already.
NewFile CreateNewFile(const std::string& path);

// A file written while a run goes on (a recording, a trace), as safely as
// ReplaceFile writes: it is made as a new temporary (exclusively, never
// through a link, so a FIFO, a device or a link at the name is never opened)
// and at once renamed over whatever had the name, so that a run cut short
// leaves what it wrote so far at the name. What is appended then goes to that
// file only, up to a limit of bytes.
class GrowingFile {
 public:
  GrowingFile() = default;
  GrowingFile(const GrowingFile&) = delete;
  GrowingFile& operator=(const GrowingFile&) = delete;
  ~GrowingFile();

  // False, with the reason in Problem(), when the file cannot be made.
  bool Create(const std::string& path, std::size_t maxBytes);
  // Writes the bytes at the end. False once a write failed or the bytes would
  // pass the limit: that and every later append are dropped.
  bool Append(std::string_view bytes);
  // Syncs and closes the file; whether everything appended reached it.
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Everything appended so far reached the file (Problem() says why not).
  bool Whole() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }

 private:
  int fd_ = -1;
  std::size_t written_ = 0;
  std::size_t maxBytes_ = 0;
  std::string problem_;
};

// A GrowingFile as an output stream, for what prints its lines (the trace).
// What is printed reaches the file at every flush and at Close().
class GrowingFileStream : public std::ostream {
 public:
  GrowingFileStream() : std::ostream(&buffer_) {}
  bool Create(const std::string& path, std::size_t maxBytes) { return buffer_.file.Create(path, maxBytes); }
  bool Close();
  bool IsOpen() const { return buffer_.file.IsOpen(); }
  const GrowingFile& File() const { return buffer_.file; }

 private:
  struct Buffer : std::streambuf {
    GrowingFile file;
    std::string pending;
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;
  };
  Buffer buffer_;
};

// Deletes the file at path when it is an empty regular file (not a link);
// true when it was deleted.
bool DeleteEmptyRegularFile(const std::string& path);

// A name as the game holds it, in its character set (character codes 1 to
// 255, Latin-1), spelled as the file system spells names: UTF-8.
std::string FileSystemName(std::string_view gameName);

// The name as the game holds it, from its file system spelling (UTF-8);
// nullopt when it is not UTF-8 or holds a character beyond Latin-1, which the
// game could not hold or type.
std::optional<std::string> GameName(std::string_view fileSystemName);

// A size as messages name a limit: "1 MiB", "64 KiB", "100 bytes".
std::string SizeText(std::size_t bytes);
