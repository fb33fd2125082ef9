// Scenarios: the paths a player takes, kept as zokii-replay scripts in
// tests/scenarios/*.replay and replayed in-process, seed 1, from program start
// in a fresh copy of data/. Each script carries its own checks as comment
// lines, which the replay runner skips and this test reads:
//
//   # edit [NAME]              the script drives the level editor on NAME (as
//                              zokii-level edit --script), not the game;
//                              without NAME, on the browser of levels
//   # setup NAME CONTENTS      before the run, NAME is written with CONTENTS
//   # expect FILE KEY=VALUE... after the run, the state JSON FILE (written by a
//                              "state" event: the game's, or the editor's
//                              while it runs) has these top-level values: a
//                              number compared as a number, a string as text,
//                              true/false as such
//   # expect-file NAME CONTENTS  after the run, NAME holds exactly CONTENTS
//   # expect-trace TEXT        some line of the trace contains TEXT
//   # expect-no-trace TEXT     no line of the trace contains TEXT
//
// CONTENTS, VALUE and TEXT take the escapes \r \n \t \s (a blank) and \\.
// CONTENTS is the rest of the line after the one blank that ends NAME and may
// be empty. Names are relative to the game directory; a name may climb one
// level ("../x.zml"), into the scenario's own temporary directory, to show
// what a path typed in the game must not reach. Every run must end with
// status 0, and every script must check something.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "edit_script.h"
#include "file_contents.h"
#include "json_reader.h"
#include "replay.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kSeed = 1;
constexpr long long kMaxRunMs = 600'000;  // milliseconds: a script that never stops ends here
constexpr const char* kGameDirName = "game";
constexpr const char* kTraceName = "trace.txt";

struct Directive {
  enum class Kind { Edit, Setup, Expect, ExpectFile, ExpectTrace, ExpectNoTrace } kind;
  int line;             // line number in the script
  std::string text;     // the whole comment line, for messages
  std::string name;     // Edit, Setup, Expect, ExpectFile: the file
  std::string content;  // Setup, ExpectFile: the contents; Expect: the pairs; traces: the text
};

std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char e = text[++i];
    out += e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : e == 's' ? ' ' : e;
  }
  return out;
}

// The checks of one script; a malformed directive is an error with its line.
struct Checks {
  std::vector<Directive> directives;
  std::vector<std::string> errors;
};

// Fills d from a check's word and the rest of its line; false for an unknown word.
bool ReadDirective(const std::string& word, const std::string& rest, Directive& d) {
  const std::size_t nameEnd = std::min(rest.find(' '), rest.size());
  d.name = rest.substr(0, nameEnd);
  const std::string afterName = nameEnd < rest.size() ? rest.substr(nameEnd + 1) : "";
  if (word == "edit") {
    d.kind = Directive::Kind::Edit;
    if (nameEnd < rest.size()) d.name.clear();  // one name and nothing after it
  } else if (word == "setup" || word == "expect-file") {
    d.kind = word == "setup" ? Directive::Kind::Setup : Directive::Kind::ExpectFile;
    d.content = Unescape(afterName);
  } else if (word == "expect") {
    d.kind = Directive::Kind::Expect;
    d.content = afterName;
    if (afterName.find('=') == std::string::npos) d.name.clear();  // no pair: incomplete
  } else if (word == "expect-trace" || word == "expect-no-trace") {
    d.kind = word == "expect-trace" ? Directive::Kind::ExpectTrace : Directive::Kind::ExpectNoTrace;
    d.content = d.name = Unescape(rest);
  } else {
    return false;
  }
  return true;
}

Checks ReadChecks(const std::string& script) {
  Checks checks;
  std::istringstream in(script);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line[hash] != '#') continue;
    const std::size_t start = line.find_first_not_of(" \t", hash + 1);
    if (start == std::string::npos) continue;
    const std::size_t wordEnd = std::min(line.find(' ', start), line.size());
    const std::string word = line.substr(start, wordEnd - start);
    if (word != "setup" && word != "edit" && word.rfind("expect", 0) != 0) continue;  // an ordinary comment
    const std::string rest = wordEnd < line.size() ? line.substr(wordEnd + 1) : "";
    const std::string at = "line " + std::to_string(number) + ": ";
    Directive d{Directive::Kind::Setup, number, line, "", ""};
    if (!ReadDirective(word, rest, d)) {
      checks.errors.push_back(at + "unknown check \"" + word + "\"");
    } else if (d.name.empty() && !(d.kind == Directive::Kind::Edit && rest.empty())) {
      checks.errors.push_back(at + "incomplete check: " + line);
    } else {
      checks.directives.push_back(d);
    }
  }
  return checks;
}

// The one shown form of a JSON value, for comparing and for messages.
bool ValueMatches(const Json& value, const std::string& expected, std::string& shown) {
  switch (value.type) {
    case Json::Type::Number: {
      char number[32];
      std::snprintf(number, sizeof number, "%.17g", value.number);
      shown = number;
      char* end = nullptr;
      const double wanted = std::strtod(expected.c_str(), &end);
      return !expected.empty() && *end == '\0' && wanted == value.number;
    }
    case Json::Type::String: shown = "\"" + value.text + "\""; return value.text == expected;
    case Json::Type::Bool: shown = value.boolean ? "true" : "false"; return shown == expected;
    default: shown = "(missing or not a plain value)"; return false;
  }
}

// The failures of "# expect FILE k=v ...", one message per pair.
void CheckState(const Directive& d, const fs::path& gameDir, std::vector<std::string>& failures) {
  const fs::path file = gameDir / d.name;
  if (!fs::exists(file)) {
    failures.push_back(d.name + " was not written");
    return;
  }
  Json state;
  const std::string text = FileContents(file);
  if (!JsonReader(text).Read(state) || state.type != Json::Type::Object) {
    failures.push_back(d.name + " is not a JSON object");
    return;
  }
  std::istringstream pairs(d.content);
  std::string pair;
  while (pairs >> pair) {
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos || equals == 0) {
      failures.push_back("not KEY=VALUE: " + pair);
      continue;
    }
    const std::string key = pair.substr(0, equals), expected = Unescape(pair.substr(equals + 1));
    std::string shown;
    if (!ValueMatches(state[key], expected, shown)) failures.push_back(key + " is " + shown);
  }
}

bool TraceHas(const std::string& trace, const std::string& text) {
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Every failure of the after-run checks, as "line N: the check: what was found".
std::vector<std::string> CheckAfterRun(const Checks& checks, const fs::path& gameDir,
                                       const std::string& trace) {
  std::vector<std::string> failures;
  for (const Directive& d : checks.directives) {
    std::vector<std::string> found;
    switch (d.kind) {
      case Directive::Kind::Edit:
      case Directive::Kind::Setup: break;
      case Directive::Kind::Expect: CheckState(d, gameDir, found); break;
      case Directive::Kind::ExpectFile: {
        const fs::path file = gameDir / d.name;
        if (!fs::exists(file)) {
          found.push_back("no such file");
        } else if (const std::string text = FileContents(file); text != d.content) {
          found.push_back("holds \"" + text + "\"");
        }
        break;
      }
      case Directive::Kind::ExpectTrace:
        if (!TraceHas(trace, d.content)) found.push_back("not in the trace");
        break;
      case Directive::Kind::ExpectNoTrace:
        if (TraceHas(trace, d.content)) found.push_back("in the trace");
        break;
    }
    for (const std::string& what : found) {
      failures.push_back("line " + std::to_string(d.line) + ": " + d.text + ": " + what);
    }
  }
  return failures;
}

// A setup name is relative and stays inside the scenario's directory.
bool SetupNameIsSafe(const std::string& name) {
  const fs::path path = fs::path(kGameDirName) / name;
  const fs::path normal = path.lexically_normal();
  return !fs::path(name).is_absolute() && !normal.empty() && *normal.begin() != ".." && normal != "." &&
         normal.filename() != "" && normal != fs::path(kGameDirName);
}

std::vector<std::string> ScenarioFiles() {
  std::vector<std::string> files;
  const fs::path dir = fs::path(ZOKII_SOURCE_DIR) / "tests" / "scenarios";
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".replay") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class Scenario : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    root_ = fs::temp_directory_path() /
            ("zokii-scenario-" + std::to_string(::getpid()) + "-" + fs::path(GetParam()).stem().string());
    fs::remove_all(root_);
    fs::create_directories(GameDir());
    fs::copy(ZOKII_DATA_DIR, GameDir(), fs::copy_options::recursive);
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(root_);
  }
  fs::path GameDir() const { return root_ / kGameDirName; }

  fs::path home_;
  fs::path root_;
};

TEST_P(Scenario, Replays) {
  const std::string script = GetParam();
  const std::string name = fs::path(script).filename().string();
  const Checks checks = ReadChecks(FileContents(script));
  for (const std::string& error : checks.errors) ADD_FAILURE() << name << ": " << error;
  const bool checksSomething = std::any_of(
      checks.directives.begin(), checks.directives.end(),
      [](const Directive& d) { return d.kind != Directive::Kind::Setup && d.kind != Directive::Kind::Edit; });
  ASSERT_TRUE(checksSomething) << name << ": checks nothing";

  for (const Directive& d : checks.directives) {
    if (d.kind != Directive::Kind::Setup) continue;
    ASSERT_TRUE(SetupNameIsSafe(d.name)) << name << ": line " << d.line << ": " << d.text;
    std::ofstream(GameDir() / d.name, std::ios::binary | std::ios::trunc) << d.content;
  }

  ReplayOptions options;
  options.seed = kSeed;
  options.traceFile = (root_ / kTraceName).string();
  options.maxMs = kMaxRunMs;
  options.scriptFile = script;
  const auto edit = std::find_if(checks.directives.begin(), checks.directives.end(),
                                 [](const Directive& d) { return d.kind == Directive::Kind::Edit; });
  fs::current_path(GameDir());
  const int status =
      edit == checks.directives.end() ? RunReplay(options) : RunEditorScript(options, edit->name);
  fs::current_path(home_);
  EXPECT_EQ(status, 0) << name << ": the run ended with status " << status;

  for (const std::string& failure : CheckAfterRun(checks, GameDir(), FileContents(root_ / kTraceName))) {
    ADD_FAILURE() << name << ": " << failure;
  }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string stem = fs::path(info.param).stem().string();
  for (char& c : stem) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return stem;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(ScenarioFiles()), TestName);

// The checks themselves: each kind notices a difference ----------------

TEST(ScenarioChecks, EachKindReportsWhatItFound) {
  const fs::path dir = fs::temp_directory_path() / ("zokii-scenario-checks-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "s.json", std::ios::binary)
      << R"({"screen":"mainMenu","levelNumber":"010","lives":3,"on":true})";
  std::ofstream(dir / "f.dat", std::ios::binary) << "1,0\r\n";
  const Checks checks = ReadChecks(
      "# a comment\n"
      "# expect s.json screen=mainMenu levelNumber=010 lives=3.0 on=true\n"
      "# expect s.json screen=game levelNumber=10 lives=3x on=false gone=1\n"
      "# expect-file f.dat 1,0\\r\\n\n"
      "# expect-file f.dat 1,0\n"
      "# expect-file g.dat \n"
      "# expect missing.json a=1\n"
      "# expect-trace end 0\n"
      "# expect-trace end 1\n"
      "# expect-no-trace delete\n"
      "# expect-no-trace write hs\n"
      "100 stop\n");
  EXPECT_TRUE(checks.errors.empty());
  const std::vector<std::string> failures = CheckAfterRun(checks, dir, "5 write hs.dat\n100 end 0\n");
  fs::remove_all(dir);
  const std::vector<std::string> expected = {
      "line 3: # expect s.json screen=game levelNumber=10 lives=3x on=false gone=1: screen is \"mainMenu\"",
      "line 3: # expect s.json screen=game levelNumber=10 lives=3x on=false gone=1: levelNumber is \"010\"",
      "line 3: # expect s.json screen=game levelNumber=10 lives=3x on=false gone=1: lives is 3",
      "line 3: # expect s.json screen=game levelNumber=10 lives=3x on=false gone=1: on is true",
      "line 3: # expect s.json screen=game levelNumber=10 lives=3x on=false gone=1: gone is (missing or not "
      "a "
      "plain value)",
      "line 5: # expect-file f.dat 1,0: holds \"1,0\r\n\"",
      "line 6: # expect-file g.dat : no such file",
      "line 7: # expect missing.json a=1: missing.json was not written",
      "line 9: # expect-trace end 1: not in the trace",
      "line 11: # expect-no-trace write hs: in the trace",
  };
  EXPECT_EQ(failures, expected);
}

TEST(ScenarioChecks, MalformedChecksAndUnsafeSetupNames) {
  const Checks checks = ReadChecks("# expectation\n# expect s.json\n# setup\n#expect-trace\n# expected x\n");
  EXPECT_TRUE(checks.directives.empty());
  ASSERT_EQ(checks.errors.size(), 5u);
  EXPECT_EQ(checks.errors[0], "line 1: unknown check \"expectation\"");
  EXPECT_EQ(checks.errors[1], "line 2: incomplete check: # expect s.json");
  EXPECT_EQ(Unescape(R"(a\sb\r\n\t\\c\)"), "a b\r\n\t\\c\\");
  for (const char* name : {"x.zml", "../x.zml", "sub/../y.dat"}) EXPECT_TRUE(SetupNameIsSafe(name)) << name;
  for (const char* name : {"/etc/x", "../../x", "..", ".", "../"})
    EXPECT_FALSE(SetupNameIsSafe(name)) << name;
}

}  // namespace
