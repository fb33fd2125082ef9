// Shared fixture for tests that run parts of the game: a fresh game state on
// the headless backend, in a temporary directory that holds the data files
// the test puts there.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "flow/game_state.h"
#include "flow/input.h"
#include "flow/transfer.h"
#include "maze/draw_maze.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGame(platform);
    InstallEvents(BlinkDots);
    backend.SetTrace(&trace);
    game.ghosts.random.seed(1);
    home = std::filesystem::current_path();
    dir = std::filesystem::temp_directory_path() /
          ("zokii-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
  }

  // A file of the test's own in the game's directory.
  void PutFile(const std::string& name, const std::string& contents) {
    std::ofstream(dir / name, std::ios::binary) << contents;
  }
  // A file as delivered in data/.
  void PutDataFile(const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(ZOKII_DATA_DIR) / name, dir / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string FileText(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Input that arrives at the next delivery point at or after atMs.
  void PressArrowAt(long long atMs, int scanCode) {
    backend.Append({atMs * 1000, ScriptEvent::Kind::Arrow, scanCode, {}, 0});
  }
  void TypeKeyAt(long long atMs, int key) {
    backend.Append({atMs * 1000, ScriptEvent::Kind::Key, key, {}, 0});
  }
  void StopAt(long long atMs) { backend.Append({atMs * 1000, ScriptEvent::Kind::Stop, 0, {}, 0}); }

  // Runs work and returns the transfer of control it ended with, if any.
  std::optional<NextState> RunUntilTransfer(const std::function<void()>& work) {
    try {
      work();
    } catch (const Transfer& transfer) {
      return transfer.next;
    }
    return std::nullopt;
  }

  std::uint8_t PixelAt(int x, int y) const { return platform.Screen().At(x, y); }

  // True when text row `row` shows exactly `text` from `column` on, in white,
  // and nothing else.
  bool RowShows(int row, int column, const std::string& text) const {
    Framebuffer expected;
    for (std::size_t i = 0; i < text.size(); ++i) {
      expected.DrawChar(row, column + static_cast<int>(i), static_cast<unsigned char>(text[i]), 15);
    }
    for (int y = (row - 1) * kCharHeight; y < row * kCharHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (PixelAt(x, y) != expected.At(x, y)) return false;
      }
    }
    return true;
  }

  // Gives every sprite image a pattern no two images share, so that a block
  // on the screen tells which image was copied there.
  static void FillSpritesWithPatterns() {
    Sprites& s = game.sprites;
    Image* all[] = {&s.playerRightImage,  &s.playerRightStepImage, &s.playerUpImage,
                    &s.playerUpStepImage, &s.playerDownImage,      &s.playerDownStepImage,
                    &s.playerLeftImage,   &s.playerLeftStepImage,  &s.dotImage,
                    &s.dotBlinkImage,     &s.ghostImage,           &s.ghostStartImage,
                    &s.bloodStainImage,   &s.powerPillImage,       &s.edibleGhostImage,
                    &s.bloodSplatImage,   &s.blockImage,           &s.blankImage};
    int seed = 1;
    for (Image& wall : s.wallImage) FillPattern(wall, seed++);
    for (Image* image : all) FillPattern(*image, seed++);
  }
  // Colours 1 to 15 in a stripe set by seed; the corner pixel tells images
  // with equal stripes apart.
  static void FillPattern(Image& image, int seed) {
    for (int y = 0; y < kImageSize; ++y) {
      for (int x = 0; x < kImageSize; ++x)
        image.px[y][x] = static_cast<std::uint8_t>(1 + (seed * 7 + x + 3 * y) % 15);
    }
    image.px[0][0] = static_cast<std::uint8_t>(seed % 16);
  }

  HeadlessBackend backend;
  Platform platform{backend};
  std::ostringstream trace;
  std::filesystem::path home;
  std::filesystem::path dir;
  static inline int counter = 0;
};
