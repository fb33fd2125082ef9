// Files on the machine: the one way the game and its tools read a file and
// the one way they write one. The directory may hold anything a player, a
// second game or an attacker put there (a FIFO, a device, a symbolic or hard
// link, a file of any size), and neither way lets that hang the program, grow
// its memory or redirect a write.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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
// created exclusively and never through a link), which is synced and renamed
// over the file; then the directory is synced. Any number of programs may
// replace the same file at once: each has its own temporary, and the last
// rename wins whole. False when the file could not be written; the old file
// then stays as it was and the temporary is gone. A write beyond the process's
// file size limit fails like any other (SIGXFSZ is ignored from the first call
// on). Temporaries of the same file that a killed writer left and that are an
// hour old are removed.
bool ReplaceFile(const std::string& path, std::string_view contents, const WriteStepHook& hook = {});

// Deletes the file at path when it is an empty regular file (not a link);
// true when it was deleted.
bool DeleteEmptyRegularFile(const std::string& path);

// A name as the game holds it, in its character set (character codes 1 to
// 255, Latin-1), spelled as the file system spells names: UTF-8.
std::string FileSystemName(std::string_view gameName);

// A size as messages name a limit: "1 MiB", "64 KiB", "100 bytes".
std::string SizeText(std::size_t bytes);
