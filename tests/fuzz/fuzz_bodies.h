// The bodies of the fuzz targets: each feeds one input to one of the game's
// file readers and then checks what the rest of the game relies on. They are
// plain functions, shared by the libFuzzer targets (built with clang) and by
// the regression test that replays the kept inputs (built with any compiler).
#pragma once

#include <array>
#include <string>
#include <string_view>

// What is wrong after reading the input, or empty when all is well.
using FuzzBody = std::string (*)(std::string_view input);

std::string FuzzLevelLoader(std::string_view input);
std::string FuzzPicture(std::string_view input);
std::string FuzzLevelTitles(std::string_view input);
std::string FuzzSettings(std::string_view input);
std::string FuzzHighScores(std::string_view input);
std::string FuzzReplayScript(std::string_view input);
std::string FuzzPreferences(std::string_view input);
// The level editor's reading of a level file into its field.
std::string FuzzEditorLevel(std::string_view input);
// The level editor driven by a script (zokii-level edit --script): the input
// is the script, run headless on a level kept in memory for a bounded time.
std::string FuzzEditorScript(std::string_view input);
// A level played: the input is a level file, optionally preceded by a
// settings line ended by a line feed; the level is played for twelve seconds
// of machine time or 400 passes, with arrow presses drawn from the input.
std::string FuzzLevelPlay(std::string_view input);

struct FuzzTarget {
  std::string_view name;  // also the folder name under tests/fuzz/corpus and regressions
  FuzzBody body;
};

inline constexpr std::array<FuzzTarget, 10> kFuzzTargets = {{
    {"level_loader", FuzzLevelLoader},
    {"picture", FuzzPicture},
    {"titles", FuzzLevelTitles},
    {"settings", FuzzSettings},
    {"high_scores", FuzzHighScores},
    {"replay_script", FuzzReplayScript},
    {"level_play", FuzzLevelPlay},
    {"preferences", FuzzPreferences},
    {"editor_level", FuzzEditorLevel},
    {"editor_script", FuzzEditorScript},
}};

// Runs a body as libFuzzer wants it: a broken promise is printed and aborts,
// so that the fuzzer keeps the input as a crash.
int RunFuzzBody(FuzzBody body, const unsigned char* data, std::size_t size);
