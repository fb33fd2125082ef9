// Data files that cannot be used stop the program.
#pragma once

#include <string_view>

#include "platform/files.h"

// Shows the file error message naming the file and what is wrong with it, on
// the screen and on standard error, and ends the program with status 1.
[[noreturn]] void StopWithFileError(std::string_view fileName, std::string_view problem);

// The file error of a file that could not be read: "missing or unreadable",
// or the limit it broke ("larger than 1 MiB").
[[noreturn]] void StopWithReadError(std::string_view fileName, const FileRead& read);
