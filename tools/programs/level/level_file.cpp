#include "level_file.h"

#include <cstdio>
#include <utility>

#include "maze/level_loader.h"
#include "platform/files.h"

namespace {

constexpr unsigned char kFirstPrintable = 0x20;  // below: C0 controls
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kLastC1Byte = 0x9F;  // C2 80 to C2 9F: the C1 controls in UTF-8

std::string Escaped(unsigned char byte) {
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02x", byte);
  return text;
}

// The length a UTF-8 sequence with this first byte has; 0 for a byte that
// cannot begin one.
std::size_t Utf8LengthFor(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The length of the well-formed UTF-8 sequence at the start of text, 0 when
// it is none (a stray, overlong or cut-short sequence, a surrogate, a code
// beyond U+10FFFF).
std::size_t Utf8Length(std::string_view text) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = Utf8LengthFor(lead);
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 0;
  }
  const unsigned char second = length > 1 ? static_cast<unsigned char>(text[1]) : 0;
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

// True when text starts with a C1 control, U+0080 to U+009F (C2 80 to C2 9F).
bool StartsWithC1(std::string_view text) {
  return text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xC2 &&
         static_cast<unsigned char>(text[1]) <= kLastC1Byte;
}

}  // namespace

std::string ReadProblemText(const FileRead& read) {
  switch (read.problem) {
    case ReadProblem::None: return read.bytes.empty() ? "the file is empty" : "";
    case ReadProblem::Missing: return "no such file";
    case ReadProblem::NotRegularFile: return "not a regular file";
    case ReadProblem::TooLarge:
      return "larger than " + SizeText(read.limit) + ", more than a level file may hold";
    case ReadProblem::Unreadable: break;
  }
  return "cannot read the file";
}

LevelFile ReadLevelFile(const std::string& path) {
  FileRead read = ReadRegularFile(path, kLevelFileLimit, Links::Follow);
  std::string problem = ReadProblemText(read);
  return {std::move(read.bytes), std::move(problem)};
}

std::string ShownName(std::string_view name) {
  std::string shown;
  while (!name.empty()) {
    const unsigned char byte = static_cast<unsigned char>(name[0]);
    const std::size_t length = Utf8Length(name);
    if (length == 0 || byte < kFirstPrintable || byte == kDelete || StartsWithC1(name)) {
      shown += Escaped(byte);
      name.remove_prefix(1);
    } else if (byte == '\\') {
      shown += "\\\\";
      name.remove_prefix(1);
    } else {
      shown += name.substr(0, length);
      name.remove_prefix(length);
    }
  }
  return shown;
}
