// The level tool's files: it reads a level as the game does, refuses at once
// and with the reason what the game could not use (never waiting on a FIFO,
// never reading a huge file), ends with status 1 for every such file, and
// prints file names with their control characters escaped.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "level_file.h"
#include "process_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLevel = "level001.zml";  // a delivered level, usable as it is

class LevelToolFiles : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PutDataFile(kLevel);
  }
  // zokii-level with the arguments in the test's directory; its standard
  // output and error land in out.txt. The status, or -1 when it did not end
  // by itself within a minute (a hang).
  int RunTool(const std::string& arguments) {
    const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "zokii-level").string();
    const std::string command =
        "cd '" + dir.string() + "' && timeout -s KILL 60 '" + tool + "' " + arguments + " >out.txt 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) != 137 ? WEXITSTATUS(status) : -1;
  }
};

// An odd thing at the level's name, made in the test's directory.
struct OddFile {
  const char* name;
  std::function<void(const fs::path& dir)> make;
  const char* problem;
};

const OddFile kOddFiles[] = {
    {"missing.zml", [](const fs::path&) {}, "no such file"},
    {"empty.zml", [](const fs::path& d) { std::ofstream(d / "empty.zml"); }, "the file is empty"},
    {"folder.zml", [](const fs::path& d) { fs::create_directory(d / "folder.zml"); }, "not a regular file"},
    {"fifo.zml", [](const fs::path& d) { ::mkfifo((d / "fifo.zml").c_str(), 0644); }, "not a regular file"},
    {"/dev/zero", [](const fs::path&) {}, "not a regular file"},
    {"huge.zml",
     [](const fs::path& d) {
       std::ofstream(d / "huge.zml") << "AAA\r\n";
       fs::resize_file(d / "huge.zml", std::uintmax_t{1} << 30);  // sparse: takes no room on the disk
     },
     "larger than 64 KiB, more than a level file may hold"},
    {"one-over.zml", [](const fs::path& d) { std::ofstream(d / "one-over.zml") << std::string(65537, 'A'); },
     "larger than 64 KiB, more than a level file may hold"},
};

TEST_F(LevelToolFiles, ReadsWhatTheGameCanUseAndSaysWhyNotForTheRest) {
  for (const OddFile& odd : kOddFiles) {
    SCOPED_TRACE(odd.name);
    odd.make(dir);
    LevelFile file;
    EXPECT_FALSE(BlockedOnFifo(dir / odd.name, [&] { file = ReadLevelFile(odd.name); }));
    EXPECT_EQ(file.problem, odd.problem);
    EXPECT_EQ(file.bytes, "");
  }
  // A link is followed: the tool reads the paths its user names.
  fs::create_symlink(dir / kLevel, dir / "link.zml");
  for (const char* name : {kLevel, "link.zml"}) {
    const LevelFile file = ReadLevelFile(name);
    EXPECT_EQ(file.problem, "") << name;
    EXPECT_EQ(file.bytes, FileText(kLevel)) << name;
  }
}

TEST_F(LevelToolFiles, EveryFileItCannotUseEndsWithStatusOneAndNoPicture) {
  for (const OddFile& odd : kOddFiles) {
    SCOPED_TRACE(odd.name);
    odd.make(dir);
    EXPECT_EQ(RunTool(std::string("check '") + odd.name + "'"), 1);
    EXPECT_EQ(FileText("out.txt"), std::string(odd.name) + ": error: " + odd.problem + "\n");
    EXPECT_EQ(RunTool(std::string("render '") + odd.name + "' out.png"), 1);
    EXPECT_EQ(FileText("out.txt"), std::string(odd.name) + ": error: " + odd.problem + "\n");
    EXPECT_FALSE(fs::exists(dir / "out.png"));
  }
  EXPECT_EQ(RunTool(std::string("check ") + kLevel), 0);
  EXPECT_EQ(RunTool(std::string("render ") + kLevel + " out.png"), 0);
  EXPECT_EQ(FileText("out.png").substr(1, 3), "PNG");
}

// The editor takes the name of a file of the current directory, in
// characters the game's name entry types: a control character (a line end
// in a name would split every line that names it), a path or an over-long
// name is a usage error, and nothing is written.
TEST_F(LevelToolFiles, EditTakesOnlyANameTheGameCouldType) {
  PutFile("save.txt", "1000 arrow down\n1100 key g\n1200 key s\n1500 stop\n");
  PutFile("out.txt", "");
  const auto files = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
  const std::string longName = std::string(252, 'n') + ".zml";
  for (const std::string& name :
       {std::string("a\\nb.zml"), std::string("tab\\there.zml"), std::string("del\\177.zml"),
        std::string("esc\\033[0m.zml"), std::string("../up.zml"), std::string("sub/x.zml"), longName}) {
    EXPECT_EQ(RunTool("edit --script save.txt \"$(printf '" + name + "')\""), 2) << name;
    EXPECT_NE(FileText("out.txt").find("edit takes the name of a level"), std::string::npos)
        << name << ": " << FileText("out.txt");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), files)
        << name << ": nothing new";
  }
  EXPECT_FALSE(fs::exists(dir.parent_path() / "up.zml"));
  EXPECT_EQ(RunTool("edit --script save.txt \"$(printf 'caf\\303\\251.zml')\""), 0) << FileText("out.txt");
  EXPECT_TRUE(fs::exists(dir / "caf\xc3\xa9.zml")) << "a name the game can type is saved";
}

TEST(LevelToolNames, ControlCharactersAreShownEscaped) {
  const struct {
    std::string name, shown;
  } cases[] = {
      {"level001.zml", "level001.zml"},
      {"caf\xc3\xa9 \xe2\x82\xac.zml", "caf\xc3\xa9 \xe2\x82\xac.zml"},  // UTF-8 letters stand
      {"x\x1b]0;title\x07.zml", "x\\x1b]0;title\\x07.zml"},              // C0 controls
      {"a\nb\rc\td\x7f", "a\\x0ab\\x0dc\\x09d\\x7f"},
      {"csi\xc2\x9b"
       "31m",
       "csi\\xc2\\x9b31m"},                      // a C1 control in UTF-8
      {"raw\x9b\xff.zml", "raw\\x9b\\xff.zml"},  // bytes that are not UTF-8
      {"cut\xe2\x82", "cut\\xe2\\x82"},          // a sequence cut short
      {"back\\slash", "back\\\\slash"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.shown;
}

}  // namespace
