// Small data files and screen probes for the tests of the program's frame:
// start-up, main menu, credits, ending and warp room.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "core/transfer.h"
#include "platform/framebuffer.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "test_support.h"

namespace flow_test {

// A level-format file: 15 lines of 21 codes, CRLF after each. Rows not given
// are filled with the code `fill`, shorter rows are padded with it.
inline std::string MazeFile(const std::vector<std::string>& rows, char fill = 'D') {
  std::string file;
  for (int row = 0; row < kFieldRows; ++row) {
    std::string line = row < static_cast<int>(rows.size()) ? rows[row] : "";
    line.resize(kFieldColumns, fill);
    file += line + "\r\n";
  }
  return file;
}

// A picture file: 2,500 numbers, column by column, 50 to a line.
inline std::string PictureFile(const std::function<std::string(int x, int y)>& colour) {
  std::string file;
  for (int x = 1; x <= kPictureSize; ++x) {
    for (int y = 1; y <= kPictureSize; ++y) file += colour(x, y) + (y < kPictureSize ? "," : "\r\n");
  }
  return file;
}

inline std::string TitlesFile(int count) {
  std::string file;
  for (int level = 1; level <= count; ++level)
    file += "\"Level " + std::to_string(level) + ", the maze\"\r\n";
  return file;
}

inline std::string HighScoresFile() {
  std::string file;
  for (int entry = 1; entry <= kHighScoreCount; ++entry) {
    file += "\"Player " + std::to_string(entry) + "\"," + std::to_string(110 - 10 * entry) + ",1\r\n";
  }
  return file;
}

// What a run of screen code ended with: a transfer or the end of the program.
struct Outcome {
  std::optional<NextState> transfer;
  std::optional<int> endStatus;
};

inline Outcome RunScreen(const std::function<void()>& work) {
  try {
    work();
  } catch (const Transfer& transfer) {
    return {transfer.next, std::nullopt};
  } catch (const ProgramEnd& end) {
    return {std::nullopt, end.status};
  }
  return {};
}

// Timed input and probes, handed to the backend in time order (the backend
// takes its events strictly in turn). A probe runs the backend's output
// handler at the first delivery point at or after its time.
struct Timeline {
  std::vector<ScriptEvent> events;

  void Arrow(long long ms, int scanCode) { Add(ms, ScriptEvent::Kind::Arrow, scanCode); }
  void Key(long long ms, int key) { Add(ms, ScriptEvent::Kind::Key, key); }
  void Stop(long long ms) { Add(ms, ScriptEvent::Kind::Stop, 0); }
  void ProbeEvery(long long fromMs, long long toMs, long long everyMs) {
    for (long long ms = fromMs; ms <= toMs; ms += everyMs) Add(ms, ScriptEvent::Kind::Screenshot, 0);
  }
  void LoadInto(HeadlessBackend& backend) {
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.atUs < b.atUs; });
    for (const ScriptEvent& event : events) backend.Append(event);
    events.clear();
  }

 private:
  void Add(long long ms, ScriptEvent::Kind kind, int code) {
    events.push_back({ms * 1000, kind, code, {}, 0});
  }
};

}  // namespace flow_test
