// Shared fixture for tests that run parts of the game: a fresh game state on
// the headless backend, in a temporary directory that holds the data files
// the test puts there.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/transfer.h"
#include "file_contents.h"
#include "maze/draw_maze.h"
#include "platform/headless_backend.h"
#include "platform/palette.h"
#include "platform/platform.h"

// Looks at the screen ---------------------------------------------------

// True when the text cells from (row, column) show exactly this text in the
// colour, glyphs on black, as the platform prints it.
inline bool ShowsText(const Framebuffer& screen, int row, int column, std::string_view text,
                      int colour = kWhite) {
  auto expected = std::make_unique<Framebuffer>();
  for (std::size_t i = 0; i < text.size(); ++i) {
    expected->DrawChar(row, column + static_cast<int>(i), static_cast<unsigned char>(text[i]), colour);
  }
  const int top = (row - 1) * kCharHeight;
  const int left = (column - 1) * kCharWidth;
  const int right = left + static_cast<int>(text.size()) * kCharWidth;
  for (int y = top; y < top + kCharHeight; ++y) {
    for (int x = left; x < right; ++x) {
      if (screen.At(x, y) != expected->At(x, y)) return false;
    }
  }
  return true;
}

// True when the text cells of the row from column first to last are black.
inline bool TextCellsBlank(const Framebuffer& screen, int row, int first, int last) {
  for (int y = (row - 1) * kCharHeight; y < row * kCharHeight; ++y) {
    for (int x = (first - 1) * kCharWidth; x < last * kCharWidth; ++x) {
      if (screen.At(x, y) != 0) return false;
    }
  }
  return true;
}

// True when the image stands with its top-left pixel at (left, top).
inline bool ShowsImage(const Framebuffer& screen, int left, int top, const Image& image) {
  for (int y = 0; y < kImageSize; ++y) {
    for (int x = 0; x < kImageSize; ++x) {
      if (screen.At(left + x, top + y) != image.px[y][x]) return false;
    }
  }
  return true;
}

// Sprites the tests tell apart -------------------------------------------

// Colours 1 to 15 in a stripe set by seed; the corner pixel tells images
// with equal stripes apart.
inline void FillPattern(Image& image, int seed) {
  for (int y = 0; y < kImageSize; ++y) {
    for (int x = 0; x < kImageSize; ++x)
      image.px[y][x] = static_cast<std::uint8_t>(1 + (seed * 7 + x + 3 * y) % 15);
  }
  image.px[0][0] = static_cast<std::uint8_t>(seed % 16);
}

// Every sprite image with its name, the blank one first.
std::vector<std::pair<std::string, Image*>> NamedSprites();

// Gives every sprite image but the blank one a pattern no two images share,
// so that a block on the screen tells which image was copied there. The
// blank image stays black, as the game's own.
void FillSpritesWithPatterns();

// The name of the sprite image that fills the 30 x 30 block at (left, top)
// ("blankImage" for a black block), or "" when none does.
std::string SpriteAt(const Framebuffer& screen, int left, int top);

// The same for the block of the cell (column, row), which may be a half
// position.
inline std::string SpriteAtCell(const Framebuffer& screen, double column, double row) {
  return SpriteAt(screen, static_cast<int>(30 * (column - 1) + 1 + 0.5),
                  static_cast<int>(30 * (row - 1) + 1 + 0.5));
}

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
  std::string FileText(const std::string& name) { return FileContents(dir / name); }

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
    const int after = column + static_cast<int>(text.size());
    return ShowsText(platform.Screen(), row, column, text) &&
           TextCellsBlank(platform.Screen(), row, 1, column - 1) &&
           TextCellsBlank(platform.Screen(), row, after, kTextColumns);
  }

  HeadlessBackend backend;
  Platform platform{backend};
  std::ostringstream trace;
  std::filesystem::path home;
  std::filesystem::path dir;
  static inline int counter = 0;
};
