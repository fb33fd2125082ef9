// The players' screenshots: numbered files that never overwrite one another
// or anything else, each the screen in its palette colours.
#include "platform/screenshot_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;

class ScreenshotFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zokii-screenshot-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Save() { return SaveScreenshot(*screen, dir.string()); }
  void PutFile(const std::string& name, const std::string& contents) {
    std::ofstream(dir / name, std::ios::binary) << contents;
  }
  std::string FileText(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
  std::unique_ptr<Framebuffer> screen = std::make_unique<Framebuffer>();
};

TEST_F(ScreenshotFileTest, IsTheScreenInPaletteColours) {
  for (int colour = 0; colour < 16; ++colour) screen->Line(colour * 40, 0, colour * 40 + 39, 479, colour);
  screen->Plot(639, 479, 14);
  ASSERT_EQ(Save(), "zokii-0001.png");

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, (dir / "zokii-0001.png").c_str()), 0);
  ASSERT_EQ(image.width, static_cast<png_uint_32>(kScreenWidth));
  ASSERT_EQ(image.height, static_cast<png_uint_32>(kScreenHeight));
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kScreenWidth + x) * 3];
      const std::uint32_t expected = kVgaPalette[screen->At(x, y)];
      if ((std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]) != expected) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Numbers go up from 0001; a free number below the others is used first, and
// a file of a taken number is the player's and stays as it is.
TEST_F(ScreenshotFileTest, TakesTheLowestFreeNumberAndOverwritesNothing) {
  EXPECT_EQ(Save(), "zokii-0001.png");
  EXPECT_EQ(Save(), "zokii-0002.png");
  PutFile("zokii-0003.png", "the player's own");
  fs::remove(dir / "zokii-0001.png");
  EXPECT_EQ(Save(), "zokii-0001.png");
  EXPECT_EQ(Save(), "zokii-0004.png");
  EXPECT_EQ(FileText("zokii-0003.png"), "the player's own");
  EXPECT_EQ(Names(), (std::vector<std::string>{"zokii-0001.png", "zokii-0002.png", "zokii-0003.png",
                                               "zokii-0004.png"}));
}

TEST_F(ScreenshotFileTest, FailureLeavesNothingBehind) {
  const std::string missing = (dir / "no such directory").string();
  EXPECT_EQ(SaveScreenshot(*screen, missing), "");
  // A picture that cannot be written whole (here: a file size limit below
  // its size): the claimed name is given up again.
  const ChildEnd end = RunInChild([&] {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 100;  // bytes: far less than any screenshot
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::fprintf(stderr, "saved as \"%s\"", Save().c_str());
  });
  ASSERT_TRUE(WIFEXITED(end.waitStatus)) << "ended by signal " << WTERMSIG(end.waitStatus);
  EXPECT_EQ(end.stderrText, "saved as \"\"");
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

// A link planted where a screenshot's temporary file once went, or under a
// free number, leads nowhere: the file outside stays as it was, and the
// screenshot is a file of its own.
TEST_F(ScreenshotFileTest, NeverWritesThroughALink) {
  const fs::path outside = dir.string() + "-outside.txt";
  std::ofstream(outside) << "not a screenshot";
  fs::create_symlink(outside, dir / ".zokii-0001.png.new");
  fs::create_hard_link(outside, dir / ".zokii-0002.png.new");
  fs::create_symlink(outside, dir / "zokii-0003.png");
  EXPECT_EQ(Save(), "zokii-0001.png");
  EXPECT_EQ(Save(), "zokii-0002.png");
  EXPECT_EQ(Save(), "zokii-0004.png");
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a screenshot");
  for (const char* name : {"zokii-0001.png", "zokii-0002.png", "zokii-0004.png"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / name))) << name;
    EXPECT_EQ(FileText(name).substr(1, 3), "PNG") << name;
  }
  fs::remove(outside);
}

}  // namespace
