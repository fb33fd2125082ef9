// Every program reads its command line the GNU way: --help and --version on
// standard output with status 0, also without a display; --opt=value and
// --opt value alike, "--" ending the options; and an unknown option or a
// missing value named on standard error with a pointer to --help, status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_contents.h"

namespace {

// Checks the command lines of the built programs by running them as real processes. Each test
// hands a program name and its arguments to RunCommand, which runs them through the shell, catches
// both outputs in temporary files and gives back an Outcome with the exit status and the two
// texts. Tables of command lines then set what each Outcome must hold. The last test also fills a
// directory of its own with data files whose names begin with a dash, and runs the programs inside
// it.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program of the build without a display in the directory given; its
// outputs are caught in files.
Outcome RunCommand(const std::string& program, const std::string& arguments,
                   const std::filesystem::path& dir = std::filesystem::temp_directory_path()) {
  // The programs are looked for beside the test binary itself, so the tests work from whatever
  // directory they are started in.
  const std::filesystem::path programs = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  // The process id keeps test processes that run side by side apart. Runs within one process share
  // the two names, which works because each run has ended and been read before the next begins.
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("zokii-options-" + std::to_string(::getpid()));
  // The program starts only if cd succeeds. The arguments stand outside the quotes so that the
  // shell splits them into words, and timeout ends a program that hangs, so that the test fails
  // instead of waiting.
  const std::string command = "cd '" + dir.string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 '" +
                              (programs / program).string() + "' " + arguments + " >'" + out.string() +
                              ".out' 2>'" + out.string() + ".err'";
  const int status = std::system(command.c_str());
  // system gives a wait status, not an exit status: on Linux an exit with 2 arrives as 512, and
  // WEXITSTATUS makes it 2 again. The value -1 stands for a shell that did not exit normally.
  Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileContents(out.string() + ".out"),
                  FileContents(out.string() + ".err")};
  std::filesystem::remove(out.string() + ".out");
  std::filesystem::remove(out.string() + ".err");
  return outcome;
}

std::vector<std::string> Programs() {
  std::vector<std::string> programs = {"zokii-level", "zokii-replay"};
#ifdef ZOKII_WITH_GAME_PROGRAM
  // Listed only where the build has the program; elsewhere its runs would end in the status for a
  // command not found.
  programs.push_back("zokii");
#endif
  return programs;
}

TEST(ProgramOptionsTest, HelpAndVersionOnStandardOutput) {
  for (const std::string& program : Programs()) {
    // The last spelling is an abbreviation: GNU option parsing takes any beginning of a long
    // option that fits no other one.
    for (const char* help : {"--help", "-h", "--he"}) {
      Outcome outcome = RunCommand(program, help);
      EXPECT_EQ(outcome.status, 0) << program << " " << help << ": " << outcome.err;
      // With start position 0, rfind can match nowhere but at the beginning, so this is a test for
      // a prefix. The blank after the name keeps a longer program name from matching.
      EXPECT_EQ(outcome.out.rfind("usage: " + program + " ", 0), 0u) << program << " " << help << ":\n"
                                                                     << outcome.out;
      EXPECT_EQ(outcome.err, "") << program << " " << help;
    }
    Outcome version = RunCommand(program, "--version");
    EXPECT_EQ(version.status, 0) << program << ": " << version.err;
    // The whole output is compared, so the version line must stand alone, with one line end.
    // ZOKII_VERSION is a string literal that joins its neighbours.
    EXPECT_EQ(version.out, program + " " ZOKII_VERSION "\n");
    EXPECT_EQ(version.err, "") << program;
  }
  // Asked for after a command, the help still opens with the usage of the program.
  for (const char* command : {"check", "render", "edit"}) {
    Outcome outcome = RunCommand("zokii-level", std::string(command) + " --help");
    EXPECT_EQ(outcome.status, 0) << command;
    EXPECT_EQ(outcome.out.rfind("usage: zokii-level ", 0), 0u) << command;
  }
}

// --help names every option of the program, and zokii-replay's every event.
TEST(ProgramOptionsTest, HelpListsEveryOption) {
  const struct {
    const char* program;
    std::vector<const char*> words;
  } cases[] = {
      {"zokii-level",
       {"check", "render", "edit", "--level", "--backdrop", "--marks", "--script", "--help", "--version"}},
      {"zokii-replay",
       {"--seed", "--trace", "--max-ms", "--help", "--version", "arrow", "key", "type", "pointer", "close",
        "screenshot", "state", "stop", "seed N", "file NAME"}},
#ifdef ZOKII_WITH_GAME_PROGRAM
      {"zokii", {"--record", "--watch", "--trace", "--help", "--version"}},
#endif
  };
  for (const auto& c : cases) {
    // One run for each program is enough, as every word is searched for in the same text. A word
    // counts wherever it stands, also inside a longer one.
    const std::string help = RunCommand(c.program, "--help").out;
    for (const char* word : c.words)
      EXPECT_NE(help.find(word), std::string::npos) << c.program << ": " << word;
  }
}

TEST(ProgramOptionsTest, AWrongCommandLineIsNamedWithAPointerToHelp) {
  const struct {
    const char* program;
    const char* arguments;
    const char* named;  // as which command the message speaks
    const char* problem;
  } cases[] = {
      {"zokii-level", "--no-such-option", "zokii-level", "unrecognized option '--no-such-option'"},
      {"zokii-level", "check --bogus x", "zokii-level check", "unrecognized option '--bogus'"},
      {"zokii-level", "check --level=x y", "zokii-level check", "option '--level' doesn't allow an argument"},
      {"zokii-level", "check", "zokii-level check", "no file given"},
      {"zokii-level", "edit --script", "zokii-level edit", "option '--script' requires an argument"},
      {"zokii-level", "render a.zml", "zokii-level render", "render takes a FILE and an OUT.png"},
      {"zokii-level", "draw a.zml", "zokii-level", "unknown command 'draw'"},
      {"zokii-level", "", "zokii-level", "a command is needed: check, render or edit"},
      {"zokii-level", "-x check", "zokii-level", "invalid option -- 'x'"},
      {"zokii-replay", "--no-such-option", "zokii-replay", "unrecognized option '--no-such-option'"},
      {"zokii-replay", "--seed", "zokii-replay", "option '--seed' requires an argument"},
      {"zokii-replay", "--seed=1x run.txt", "zokii-replay", "--seed needs a whole number 0 to 4294967295"},
      {"zokii-replay", "--max-ms -1 run.txt", "zokii-replay",
       "--max-ms needs a whole number of milliseconds"},
      {"zokii-replay", "--trace= run.txt", "zokii-replay", "--trace needs a file name"},
      {"zokii-replay", "a.txt b.txt", "zokii-replay", "more than one script given"},
      {"zokii-replay", "", "zokii-replay", "no script given"},
#ifdef ZOKII_WITH_GAME_PROGRAM
      {"zokii", "--no-such-option", "zokii", "unrecognized option '--no-such-option'"},
      {"zokii", "--record", "zokii", "option '--record' requires an argument"},
      {"zokii", "run.txt", "zokii", "unexpected argument 'run.txt'"},
#endif
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunCommand(c.program, c.arguments);
    const std::string named = c.named;
    EXPECT_EQ(outcome.status, 2) << c.program << " " << c.arguments;
    EXPECT_EQ(outcome.out, "") << c.program << " " << c.arguments;
    // The name appears twice, before the problem and in the pointer. For "check --bogus x" the
    // text is "zokii-level check: unrecognized option '--bogus'" and then "Try 'zokii-level check
    // --help' for more information."
    EXPECT_EQ(outcome.err, named + ": " + c.problem + "\nTry '" + named + " --help' for more information.\n")
        << c.program << " " << c.arguments;
  }
}

// Values come as --opt=value or --opt value, options before or after the
// operands, and "--" ends the options: a file may be named "-x".
TEST(ProgramOptionsTest, OptionsTheGnuWay) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zokii-options-dir-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Copies, because the test adds files with odd names and runs programs that write there.
  for (const auto& entry : std::filesystem::directory_iterator(ZOKII_DATA_DIR)) {
    std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
  }
  std::filesystem::copy_file(dir / "data002.dat", dir / "-x.dat");  // a backdrop, named as no backdrop is
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before a program reads it.
  std::ofstream(dir / "-run.txt") << "500 stop\n";

  Outcome check = RunCommand("zokii-level", "check -- -x.dat", dir);
  EXPECT_EQ(check.status, 1) << "a backdrop is no level: " << check.out << check.err;
  EXPECT_EQ(check.out.rfind("-x.dat:1:1: error: no home cell", 0), 0u) << check.out;
  // Were --backdrop still read as an option here, the file would pass with status 0, as it does in
  // the next command.
  check = RunCommand("zokii-level", "check -- -x.dat --backdrop", dir);
  EXPECT_EQ(check.status, 1) << "--backdrop after -- is a file name: " << check.out << check.err;
  // With ./ in front the name no longer begins with a dash, so it needs no "--" before it.
  check = RunCommand("zokii-level", "check ./-x.dat --backd", dir);
  EXPECT_EQ(check.status, 0) << "an abbreviated option after the file: " << check.out << check.err;
  check = RunCommand("zokii-level", "check -x.dat", dir);
  EXPECT_EQ(check.status, 2) << "-x is an option";

  // The script stops at 500 ms; --max-ms ends the run before.
  for (const char* arguments :
       {"--trace=t.txt --max-ms=400 -- -run.txt", "./-run.txt --max-ms 400 --trace t.txt"}) {
    // Otherwise the trace of the first command line could pass for that of the second.
    std::filesystem::remove(dir / "t.txt");
    Outcome replay = RunCommand("zokii-replay", arguments, dir);
    EXPECT_EQ(replay.status, 0) << arguments << ": " << replay.err;
    const std::string trace = FileContents(dir / "t.txt");
    // The closing line of a trace is the time in milliseconds, the word end and the exit status.
    const std::size_t end = trace.find(" end 0\n");
    ASSERT_NE(end, std::string::npos) << arguments << ":\n" << trace;
    // Steps back to the line break before the closing line; a trace of a single line has none and
    // starts at 0.
    const std::size_t lineStart =
        trace.rfind('\n', end) == std::string::npos ? 0 : trace.rfind('\n', end) + 1;
    // Ending at the script's own stop would give 500, so a smaller number shows that --max-ms was
    // read in both spellings.
    EXPECT_LT(std::stod(trace.substr(lineStart, end - lineStart)), 500.0) << arguments << ":\n" << trace;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
