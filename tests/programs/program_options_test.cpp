// Every program answers --help and --version on standard output with status
// 0, also without a display, and a wrong option with the usage on standard
// error and status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "file_contents.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program of the build without a display; its outputs are caught in files.
Outcome RunCommand(const std::string& program, const std::string& arguments) {
  const std::filesystem::path programs = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("zokii-options-" + std::to_string(::getpid()));
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 '" +
                              (programs / program).string() + "' " + arguments + " >'" + out.string() +
                              ".out' 2>'" + out.string() + ".err'";
  const int status = std::system(command.c_str());
  Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileContents(out.string() + ".out"),
                  FileContents(out.string() + ".err")};
  std::filesystem::remove(out.string() + ".out");
  std::filesystem::remove(out.string() + ".err");
  return outcome;
}

std::vector<std::string> Programs() {
  std::vector<std::string> programs = {"zokii-level", "zokii-replay"};
#ifdef ZOKII_WITH_GAME_PROGRAM
  programs.push_back("zokii");
#endif
  return programs;
}

TEST(ProgramOptionsTest, HelpAndVersionOnStandardOutput) {
  for (const std::string& program : Programs()) {
    for (const char* help : {"--help", "-h"}) {
      Outcome outcome = RunCommand(program, help);
      EXPECT_EQ(outcome.status, 0) << program << " " << help << ": " << outcome.err;
      EXPECT_EQ(outcome.out.rfind("usage: " + program + " ", 0), 0u) << program << " " << help << ":\n"
                                                                     << outcome.out;
      EXPECT_EQ(outcome.err, "") << program << " " << help;
    }
    Outcome version = RunCommand(program, "--version");
    EXPECT_EQ(version.status, 0) << program << ": " << version.err;
    EXPECT_EQ(version.out, program + " " ZOKII_VERSION "\n");
    EXPECT_EQ(version.err, "") << program;
  }
}

TEST(ProgramOptionsTest, AWrongOptionGivesTheUsageOnStandardError) {
  for (const std::string& program : Programs()) {
    Outcome outcome = RunCommand(program, "--no-such-option");
    EXPECT_EQ(outcome.status, 2) << program;
    EXPECT_EQ(outcome.out, "") << program;
    EXPECT_NE(outcome.err.find("usage: " + program + " "), std::string::npos) << program << ":\n"
                                                                              << outcome.err;
  }
}

}  // namespace
