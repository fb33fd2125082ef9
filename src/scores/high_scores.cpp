// Placeholder until this part is built.
#include "scores/high_scores.h"

void LoadHighScores() {}
void SaveHighScores() {}
void ShowHighScores() {}
std::string AskPlayerName() { return "x"; }
void InsertHighScore(const std::string&, int, int) {}
std::string ParseHighScores(std::string_view) { return {}; }
std::string FormatHighScores() { return {}; }
