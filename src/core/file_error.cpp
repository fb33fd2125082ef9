/*
 * Turns an unusable data file into one message, puts it on standard error and the screen, and ends
 * the program after a pause.
 */
#include "core/file_error.h"

#include <iostream>
#include <string>

#include "core/game_state.h"
#include "core/numbers.h"
#include "core/timing.h"
#include "platform/palette.h"
#include "platform/platform.h"

namespace {
constexpr int kMessageRow = 14;
constexpr double kMessageSeconds = 3;  // long enough to read before the program ends
}  // namespace

void StopWithFileError(std::string_view fileName, std::string_view problem) {
  std::string message = "File error: " + std::string(fileName) + ": " + std::string(problem);
  std::cerr << "zokii: " << message << "\n";
  Machine().ClearScreen();
  Machine().SetTextColour(kWhite);
  // Only the shown copy is cut to one text row; standard error and fileError keep the whole
  // message.
  std::string shown = message.substr(0, kTextColumns);
  Machine().PrintText(kMessageRow, CentredColumn(static_cast<int>(shown.size())), shown);
  WaitSeconds(kMessageSeconds);
  game.run.fileError = message;
  Machine().EndProgram(1);
}

void StopWithReadError(std::string_view fileName, const FileRead& read) {
  if (read.problem == ReadProblem::TooLarge)
    StopWithFileError(fileName, "larger than " + SizeText(read.limit));
  // Reached only for other problems, since the call above never returns.
  StopWithFileError(fileName, "missing or unreadable");
}
