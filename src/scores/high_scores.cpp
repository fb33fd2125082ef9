// The high-score table: its file "hs.dat", its screen and the name entry.
// Scores and ghost counts are 16-bit; larger results are held at the limit
// rather than wrapped.
#include "scores/high_scores.h"

#include <cstdint>
#include <limits>

#include "core/file_error.h"
#include "core/game_state.h"
#include "core/keys.h"
#include "core/numbers.h"
#include "core/sprites.h"
#include "platform/item_reader.h"
#include "platform/palette.h"
#include "platform/platform.h"

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr char kQuote = '"';
constexpr int kHighest16 = std::numeric_limits<std::int16_t>::max();  // 32,767
constexpr int kLowest16 = std::numeric_limits<std::int16_t>::min();   // -32,768
constexpr int kHeadingRow = 2;                                        // text row
constexpr int kHeadingColumn = 36;                                    // text column: "HIGHSCORE" centred
constexpr int kFirstEntryRow = 6;                                     // text row of entry 1
constexpr int kEntryRowSpacing = 2;                                   // text rows between entries
constexpr int kNameColumn = 10;                                       // text column
constexpr int kScoreColumn = 55;          // text column of the blank before the digits
constexpr int kGhostsColumn = 73;         // text column of the blank before the digits
constexpr int kScorePictureX = 391;       // pixels
constexpr int kGhostsPictureX = 541;      // pixels
constexpr int kFirstPictureY = 72;        // pixels, entry 1
constexpr int kPictureSpacing = 32;       // pixels between entries
constexpr int kPromptRow = 14;            // text row of the name question
constexpr int kPromptColumn = 28;         // text column: the question centred
constexpr int kNameRow = 16;              // text row of the line input
constexpr int kNameInputColumn = 35;      // text column of its "? "
constexpr std::size_t kLongestName = 19;  // characters

std::int16_t Clamp16(double value) {
  int whole = RoundHalfEven(value);
  if (whole > kHighest16) return kHighest16;
  if (whole < kLowest16) return kLowest16;
  return static_cast<std::int16_t>(whole);
}

// A table number as printed: a blank or a minus sign, the digits, a blank.
std::string TableNumber(int value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits + " ";
}

// The name as the file can hold it: the quotes that enclose it cannot appear
// inside it.
std::string StorableName(const std::string& name) {
  std::string stored;
  for (char c : name) {
    if (c != kQuote) stored.push_back(c);
  }
  return stored;
}

void DrawPictures() {
  const Image& ghostsPicture =
      game.settings.bloodOn == 1 ? game.sprites->bloodStainImage : game.sprites->edibleGhostImage;
  for (int i = 1; i <= kHighScoreCount; ++i) {
    const int y = kFirstPictureY + kPictureSpacing * (i - 1);
    Machine().PutImage(kScorePictureX, y, game.sprites->dotImage, CopyMode::ExclusiveOr);
    Machine().PutImage(kGhostsPictureX, y, ghostsPicture, CopyMode::ExclusiveOr);
  }
}

void PrintEntries() {
  for (int i = 1; i <= kHighScoreCount; ++i) {
    const HighScore& entry = game.files.highScores[i];
    const int row = kFirstEntryRow + kEntryRowSpacing * (i - 1);
    Machine().PrintText(row, kNameColumn, entry.name);
    Machine().PrintText(row, kScoreColumn, TableNumber(entry.score));
    Machine().PrintText(row, kGhostsColumn, TableNumber(entry.ghosts));
  }
}

bool IsAcceptableName(const std::string& name) {
  return !name.empty() && name.size() <= kLongestName && name.find(kQuote) == std::string::npos;
}

}  // namespace

std::string ParseHighScores(std::string_view text) {
  ItemReader reader(text);
  HighScore read[kHighScoreCount + 1];
  for (int i = 1; i <= kHighScoreCount; ++i) {
    double score = 0, ghosts = 0;
    if (!reader.NextText(read[i].name) || reader.AtEnd()) return "holds fewer than ten records";
    if (!reader.NextNumber(score)) return "record " + std::to_string(i) + " has no number for its score";
    if (reader.AtEnd()) return "holds fewer than ten records";
    if (!reader.NextNumber(ghosts)) return "record " + std::to_string(i) + " has no number for its ghosts";
    read[i].score = Clamp16(score);
    read[i].ghosts = Clamp16(ghosts);
  }
  for (int i = 1; i <= kHighScoreCount; ++i) game.files.highScores[i] = read[i];
  return {};
}

std::string FormatHighScores() {
  std::string text;
  for (int i = 1; i <= kHighScoreCount; ++i) {
    const HighScore& entry = game.files.highScores[i];
    text += kQuote + StorableName(entry.name) + kQuote + "," + std::to_string(entry.score) + "," +
            std::to_string(entry.ghosts) + kLineEnd;
  }
  return text;
}

void LoadHighScores() {
  const FileRead text = Machine().ReadFile(kHighScoreFile, kItemFileLimit);
  if (!text.Found()) StopWithReadError(kHighScoreFile, text);
  std::string problem = ParseHighScores(text.bytes);
  if (!problem.empty()) StopWithFileError(kHighScoreFile, problem);
}

void SaveHighScores() {
  if (!Machine().WriteFile(kHighScoreFile, FormatHighScores()))
    StopWithFileError(kHighScoreFile, "cannot be written");
}

void ShowHighScores() {
  game.run.screen = ScreenId::HighScores;
  Machine().ClearScreen();
  Machine().SetTextColour(kWhite);
  Machine().PrintText(kHeadingRow, kHeadingColumn, "HIGHSCORE");
  LoadHighScores();
  DrawPictures();
  PrintEntries();
  ReadKey();  // a key typed before the table appeared does not end it
  WaitForKey();
}

std::string AskPlayerName() {
  game.run.screen = ScreenId::NameEntry;
  Machine().SetTextColour(kWhite);
  for (;;) {
    Machine().ClearScreen();
    Machine().PrintText(kPromptRow, kPromptColumn, "Please enter your name !");
    std::string name = ReadLine(kNameRow, kNameInputColumn);
    if (IsAcceptableName(name)) return name;
  }
}

void InsertHighScore(const std::string& name, int score, int ghosts) {
  HighScore* table = game.files.highScores;
  const HighScore result{name, Clamp16(score), Clamp16(ghosts)};
  for (int k = kHighScoreCount; k >= 1; --k) {
    if (table[k].score >= result.score) continue;
    if (k < kHighScoreCount) table[k + 1] = table[k];
    table[k] = result;
  }
}
