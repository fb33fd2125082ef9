// Replays every kept fuzz input through the fuzz target bodies: the seed
// corpus (hand-made edge cases), the inputs that once made a reader fail
// (tests/fuzz/regressions), and the data files delivered with the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "file_contents.h"
#include "fuzz/fuzz_bodies.h"

// Test names and failure messages show a target by its name.
void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(ZOKII_SOURCE_DIR) / "tests" / "fuzz";

// The delivered data files each reader is seeded with.
bool IsDataFileFor(std::string_view target, const std::string& name) {
  if (target == "level_loader" || target == "level_play" || target == "editor_level")
    return name.ends_with(".zml") || (name.starts_with("data00") && name.ends_with(".dat"));
  if (target == "picture") return name == "datae04.dat" || name == "datae05.dat";
  if (target == "titles") return name == "datae02.dat";
  if (target == "settings") return name == "datae01.dat";
  if (target == "high_scores") return name == "hs.dat";
  return false;
}

std::vector<fs::path> InputsOf(std::string_view target) {
  std::vector<fs::path> inputs;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = kFuzzDir / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  for (const auto& entry : fs::directory_iterator(ZOKII_DATA_DIR)) {
    if (entry.is_regular_file() && IsDataFileFor(target, entry.path().filename().string()))
      inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

class FuzzRegressions : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzRegressions, EveryKeptInputIsReadSafely) {
  const FuzzTarget& target = GetParam();
  const std::vector<fs::path> inputs = InputsOf(target.name);
  // Each target has its hand-made seeds; an empty list means a wrong path.
  ASSERT_FALSE(inputs.empty()) << "no inputs for " << target.name;
  for (const fs::path& input : inputs) {
    EXPECT_EQ(target.body(FileContents(input)), "") << input;
  }
}

// The folders of tests/fuzz/corpus name the fuzz targets the build makes;
// each must have its body, and each body its folder.
TEST(FuzzTargets, EachCorpusFolderIsATargetWithABody) {
  std::vector<std::string> folders, bodies;
  for (const auto& entry : fs::directory_iterator(kFuzzDir / "corpus")) {
    if (entry.is_directory()) folders.push_back(entry.path().filename().string());
  }
  for (const FuzzTarget& target : kFuzzTargets) bodies.emplace_back(target.name);
  std::sort(folders.begin(), folders.end());
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(folders, bodies);
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressions, ::testing::ValuesIn(kFuzzTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
