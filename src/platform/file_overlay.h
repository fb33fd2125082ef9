// Files held in memory in front of the current directory. A platform that
// uses an overlay reads its files first and writes and deletes only in it, so
// that a run can use files it never saves: a level that is not saved yet, a
// game whose high scores must not change on the disk.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

struct FileOverlay {
  // By name: the file's contents, or nullopt for a file deleted in the
  // overlay. A name not in the map is read from the directory.
  std::map<std::string, std::optional<std::string>, std::less<>> files;
};
