// The high-score table, its file "hs.dat", its screen and the name entry.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kHighScoreFile = "hs.dat";

void LoadHighScores();
void SaveHighScores();
void ShowHighScores();
std::string AskPlayerName();
void InsertHighScore(const std::string& name, int score, int ghosts);

// The file's contents as read (an empty result when usable, otherwise what is
// wrong) and as written, without file access.
std::string ParseHighScores(std::string_view text);
std::string FormatHighScores();
