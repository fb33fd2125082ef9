// The picture files hold 2,500 colour numbers of a 50 x 50 picture, column by
// column: number k (from 0) is the pixel x = k div 50 + 1, y = k mod 50 + 1.
#include "flow/picture_file.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/file_error.h"
#include "core/game_state.h"
#include "core/numbers.h"
#include "platform/item_reader.h"
#include "platform/palette.h"
#include "platform/platform.h"

namespace {
constexpr int kPictureNumbers = kPictureSize * kPictureSize;  // colour numbers in a file
constexpr double kLowestColour = kBlack;
constexpr double kHighestColour = kWhite;
}  // namespace

bool ParsePicture(std::string_view text) {
  // Read into a copy first: a file that turns out short leaves the picture
  // as it was.
  double read[kPictureSize][kPictureSize];
  ItemReader reader(text);
  for (int k = 0; k < kPictureNumbers; ++k) {
    if (!reader.NextNumber(read[k % kPictureSize][k / kPictureSize])) return false;
  }
  for (int y = 1; y <= kPictureSize; ++y) {
    for (int x = 1; x <= kPictureSize; ++x) game.files.picture[y][x] = read[y - 1][x - 1];
  }
  return true;
}

void ReadPicture(std::string_view fileName) {
  const FileRead text = Machine().ReadFile(fileName, kItemFileLimit);
  if (!text.Found()) StopWithReadError(fileName, text);
  if (!ParsePicture(text.bytes)) StopWithFileError(fileName, "fewer than 2500 colour numbers");
}

int PictureColour(double value) {
  if (std::isnan(value)) return static_cast<int>(kLowestColour);
  return RoundHalfEven(std::clamp(value, kLowestColour, kHighestColour));
}
