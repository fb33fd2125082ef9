/*
 * Builds a numbered level's file name from the digit characters in Progress, and sets those digits
 * and levelIndex together to the first level.
 */
#include "maze/level_names.h"

namespace {
constexpr std::string_view kLevelPrefix = "level";
constexpr char kDigitZero = '0';  // character codes of the first level number, "001"
constexpr char kDigitOne = '1';
constexpr int kFirstLevelIndex = 1;  // levelIndex of level 001
}  // namespace

std::string NumberedLevelFileName(const Progress& progress) {
  // Starting from a std::string makes each + append a character; levelIndex plays no part.
  return std::string(kLevelPrefix) + progress.levelDigitHundreds + progress.levelDigitTens +
         progress.levelDigitOnes + std::string(kLevelExtension);
}

void SetFirstLevel(Progress& progress) {
  progress.levelDigitHundreds = kDigitZero;
  progress.levelDigitTens = kDigitZero;
  progress.levelDigitOnes = kDigitOne;
  progress.levelIndex = kFirstLevelIndex;
}
