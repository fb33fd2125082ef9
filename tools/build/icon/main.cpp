// zokii-icon: the desktop icon, made by the build from the title picture.
//
//   zokii-icon PICTURE SIZE OUT.png
//       Reads the 50 x 50 picture file (the game's "datae04.dat") with the
//       game's own reader and writes it as a SIZE x SIZE RGBA PNG.
#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "flow/picture_file.h"
#include "icon_image.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kSmallestIcon = 16;   // pixels
constexpr int kLargestIcon = 1024;  // pixels

constexpr const char* kUsage = "usage: zokii-icon PICTURE SIZE OUT.png\n";

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

bool ParseSize(const std::string& text, int& size) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, size);
  return error == std::errc{} && at == end && size >= kSmallestIcon && size <= kLargestIcon;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  if (argc != 4 || !ParseSize(argv[2], size)) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  std::string bytes;
  if (!ReadWholeFile(argv[1], bytes)) {
    std::cerr << "zokii-icon: cannot read " << argv[1] << "\n";
    return kExitFailed;
  }
  if (!ParsePicture(bytes)) {
    std::cerr << "zokii-icon: " << argv[1] << " holds fewer than 2500 colour numbers\n";
    return kExitFailed;
  }
  if (!WriteIconPng(MakeIcon(size), argv[3])) {
    std::cerr << "zokii-icon: cannot write " << argv[3] << "\n";
    return kExitFailed;
  }
  return kExitDone;
}
