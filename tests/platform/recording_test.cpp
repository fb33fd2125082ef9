// Recordings and the files a run keeps in memory: a recorded run holds what
// the game was given, replays to the same trace and screen in a directory of
// other saves, and leaves that directory as it was.
#include "platform/recording.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "flow/program.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "platform/png_writer.h"
#include "platform/replay_script.h"
#include "replay.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLimit = 1 << 20;  // bytes: the reader's limit in these tests

// A window backend's way of typing: every key of a burst is handed over at
// one delivery point, and the queue drops what does not fit.
class BurstBackend : public Backend {
 public:
  void MachineTimeAdvanced(MachineUs, StepKind, Framebuffer&) override {}
  void Deliver(MachineUs nowUs, Platform& platform) override {
    if (done_ || nowUs < kBurstUs) return;
    done_ = true;
    platform.PressArrow(kScanLeft);
    for (int key = 'a'; key < 'a' + kBurstKeys; ++key) platform.TypeKey(key);
  }
  void StartTone(double, double, MachineUs) override {}
  void FileChanged(std::string_view, std::string_view, MachineUs) override {}
  void ProgramEnding(int, MachineUs) override {}
  std::uint32_t RandomSeed() override { return 9; }

  static constexpr MachineUs kBurstUs = 2'500;
  static constexpr int kBurstKeys = 20;

 private:
  bool done_ = false;
};

using RecordingTest = GameTest;

TEST_F(RecordingTest, HoldsWhatWasDeliveredAtTheMachineTimeOfItsStep) {
  PutFile("hs.dat", "\"A\",1,2\r\n");
  BurstBackend burst;
  Platform machine(burst);
  Recording recording;
  ASSERT_TRUE(recording.Open((dir / "run.txt").string(), 9, {"hs.dat", "missing.dat"})) << recording.Error();
  machine.RecordTo(&recording);
  for (int step = 0; step < 3; ++step) machine.Spend(1'000);  // the burst comes at the step ending at 3 ms
  EXPECT_THROW(machine.EndProgram(0), ProgramEnd);
  EXPECT_TRUE(recording.Whole());

  const ScriptParse script = ParseReplayScript(FileText("run.txt"));
  ASSERT_EQ(script.errorLine, 0) << script.error;
  EXPECT_EQ(script.seed, 9u);
  EXPECT_EQ(script.files, std::vector<ScriptFile>({{"hs.dat", "\"A\",1,2\r\n"}}))
      << "a missing file is left out";
  ASSERT_EQ(script.events.size(), 1u + kKeyQueueSize + 1u) << "the keys the full queue dropped are not there";
  EXPECT_EQ(script.events[0].kind, ScriptEvent::Kind::Arrow);
  for (int i = 0; i < kKeyQueueSize; ++i) {
    EXPECT_EQ(script.events[1 + i].kind, ScriptEvent::Kind::Key);
    EXPECT_EQ(script.events[1 + i].code, 'a' + i);
    EXPECT_EQ(script.events[1 + i].atUs, 3'000);
  }
  EXPECT_EQ(script.events.back().kind, ScriptEvent::Kind::Stop);
}

TEST_F(RecordingTest, AFileThatCannotBeWrittenSaysSo) {
  Recording recording;
  EXPECT_FALSE(recording.Open((dir / "no" / "such" / "dir.txt").string(), 1, {}));
  EXPECT_NE(recording.Error().find("cannot write the recording"), std::string::npos) << recording.Error();
  EXPECT_FALSE(recording.Whole());
}

// A recording is a new file renamed over whatever had its name: a link
// there is replaced, and what it led to stays as it was. Its lines reach the
// file as they are written.
TEST_F(RecordingTest, ARecordingNeverWritesThroughALink) {
  PutFile("target.txt", "someone's file");
  fs::create_symlink("target.txt", dir / "symlink.txt");
  fs::create_hard_link(dir / "target.txt", dir / "hardlink.txt");
  for (const char* name : {"symlink.txt", "hardlink.txt"}) {
    Recording recording;
    ASSERT_TRUE(recording.Open((dir / name).string(), 5, {})) << recording.Error();
    recording.Key(1'000, 'x');
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / name))) << name;
    const ScriptParse script = ParseReplayScript(FileText(name));
    EXPECT_EQ(script.seed, 5u) << name;
    EXPECT_EQ(script.events.size(), 1u) << name << ": written as it came";
  }
  EXPECT_EQ(FileText("target.txt"), "someone's file");
}

// A recording holds no more events than a script may: the rest is dropped
// and said, and what it holds replays.
TEST_F(RecordingTest, AFullRecordingStopsWhereAScriptWouldEnd) {
  Recording recording;
  ASSERT_TRUE(recording.Open((dir / "run.txt").string(), 5, {}));
  for (std::size_t k = 0; k <= kMaxScriptEvents; ++k) recording.Key(static_cast<MachineUs>(k), 'x');
  recording.End(static_cast<MachineUs>(kMaxScriptEvents) + 1);
  EXPECT_FALSE(recording.Whole());
  EXPECT_NE(recording.Error().find("more than 1000000 events"), std::string::npos) << recording.Error();
  ScriptParse script;
  std::string problem;
  ASSERT_TRUE(LoadScriptFile((dir / "run.txt").string(), script, problem)) << problem;
  EXPECT_EQ(script.events.size(), kMaxScriptEvents);
}

// Files kept in memory ------------------------------------------------------

TEST_F(RecordingTest, FilesKeptInMemoryAreReadBackAndNeverReachTheDisk) {
  PutFile("disk.dat", "on disk");
  PutFile("empty.dat", "");
  platform.KeepFilesInMemory(
      {{"brought.dat", "from the script"}, {"disk.dat", "instead"}, {"caf\xc3\xa9", "x"}});
  auto read = [&](std::string_view name) {
    const FileRead file = platform.ReadFile(name, kLimit);
    return file.Found() ? std::optional<std::string>(file.bytes) : std::nullopt;
  };
  EXPECT_EQ(read("brought.dat"), "from the script");
  EXPECT_EQ(read("disk.dat"), "instead") << "a file brought along wins over the disk's";
  EXPECT_EQ(read("caf\xe9"), "x") << "a game name reads the file of its name on the disk";
  EXPECT_EQ(platform.ReadFile("brought.dat", 3).problem, ReadProblem::TooLarge) << "the reader's limit holds";
  EXPECT_TRUE(platform.WriteFile("new.dat", "written"));
  EXPECT_EQ(read("new.dat"), "written");
  EXPECT_FALSE(fs::exists(dir / "new.dat"));
  EXPECT_FALSE(platform.WriteFile("../out.dat", "x")) << "names stay plain";
  platform.DeleteEmptyFile("empty.dat");
  EXPECT_EQ(read("empty.dat"), std::nullopt);
  EXPECT_TRUE(fs::exists(dir / "empty.dat"));
  platform.DeleteEmptyFile("new.dat");
  EXPECT_EQ(read("new.dat"), "written") << "only an empty file is deleted";
  EXPECT_EQ(FileText("disk.dat"), "on disk");
  EXPECT_EQ(trace.str().find("write new.dat"), trace.str().rfind("write new.dat"));
  EXPECT_NE(trace.str().find("delete empty.dat"), std::string::npos) << "the trace shows what the run did";
}

TEST_F(RecordingTest, ATypedNameFindsTheOneFileOfOtherLetterCase) {
  PutFile("Mine.zml", "x");
  PutFile("twice.zml", "x");
  PutFile("TWICE.zml", "x");
  PutFile("Twice.ZML", "x");
  PutFile("exact.zml", "x");
  PutFile("EXACT.zml", "x");
  PutFile("Caf\xc3\xa9.zml", "x");  // its name on the disk: UTF-8
  fs::create_directory(dir / "Folder.zml");
  const struct {
    const char* typed;
    const char* opened;
  } cases[] = {
      {"mine.zml", "Mine.zml"},       {"MINE.ZML", "Mine.zml"},     {"Mine.zml", "Mine.zml"},
      {"twice.zml", "twice.zml"},     {"tWiCe.zml", "tWiCe.zml"},   {"exact.zml", "exact.zml"},
      {"none.zml", "none.zml"},       {"folder.zml", "folder.zml"}, {"../mine.zml", "../mine.zml"},
      {"CAF\xe9.zml", "Caf\xe9.zml"},  // game names are Latin-1
  };
  for (const auto& c : cases) EXPECT_EQ(platform.FileNameAnyCase(c.typed), c.opened) << c.typed;
  platform.KeepFilesInMemory({{"Kept.zml", "x"}});
  EXPECT_EQ(platform.FileNameAnyCase("kept.zml"), "Kept.zml");
  PutFile("gone.ZML", "");
  platform.DeleteEmptyFile("gone.ZML");
  EXPECT_EQ(platform.FileNameAnyCase("gone.zml"), "gone.zml") << "a file deleted in memory is gone";
}

// The level editor's browser lists the directory's level files: regular
// files ending in ".zml" in any case, those kept in memory with them, in the
// game's character set, sorted, the first ones only when there are too many.
TEST_F(RecordingTest, TheFilesOfAnEndingAreListedInOrder) {
  for (const char* name : {"b.zml", "A.ZML", "c.zml.bak", ".zml", "gone.zml", "Caf\xc3\xa9.zml"})
    PutFile(name, "");
  fs::create_directory(dir / "Folder.zml");
  using Names = std::vector<std::string>;
  EXPECT_EQ(platform.FileNamesEndingIn(".zml", 100), (Names{"A.ZML", "Caf\xe9.zml", "b.zml", "gone.zml"}));
  EXPECT_EQ(platform.FileNamesEndingIn(".zml", 2), (Names{"A.ZML", "Caf\xe9.zml"}));
  platform.KeepFilesInMemory({{"kept.zml", "x"}});
  platform.DeleteEmptyFile("gone.zml");
  EXPECT_EQ(platform.FileNamesEndingIn(".zml", 100), (Names{"A.ZML", "Caf\xe9.zml", "b.zml", "kept.zml"}));
}

// A whole recorded game -------------------------------------------------------

// Menu moves, a game with moves, Esc and the quit question answered "n", the
// player caught (one life, three ghosts), a name for the high scores, and End
// from the main menu, which ends the program.
constexpr const char* kPlayerScript =
    "3400 key x\n"
    "4300 arrow down\n"
    "4600 arrow up\n"
    "5000 key Enter\n"
    "6400 arrow left\n"
    "7000 key Esc\n"
    "7500 key n\n"
    "8000 arrow up\n"
    "9000 arrow right\n"
    "11000 arrow down\n"
    "43000 type Quinn\n"
    "43200 key Enter\n"
    "46000 key x\n"
    "48000 arrow down\n"
    "48300 arrow down\n"
    "48600 arrow down\n"
    "48900 arrow down\n"
    "49000 screenshot played.png\n"
    "49300 key Enter\n";

void CopyData(const fs::path& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(ZOKII_DATA_DIR))
    fs::copy_file(entry.path(), to / entry.path().filename());
}

TEST_F(RecordingTest, ARecordedGameReplaysToTheSameTraceAndScreenAndChangesNoFile) {
  const fs::path played = dir / "played", replayed = dir / "replayed";
  CopyData(played);
  CopyData(replayed);
  // The player's own settings (one life, three ghosts); the directory of
  // the replay holds the delivered ones.
  std::ofstream(played / "datae01.dat", std::ios::binary) << "0,1,1,3,0\r\n";
  const std::map<std::string, std::string> before = {{"hs.dat", FileContents(replayed / "hs.dat")},
                                                     {"datae01.dat", FileContents(replayed / "datae01.dat")}};

  fs::current_path(played);
  std::ostringstream playedTrace;
  {
    const ScriptParse script = ParseReplayScript(kPlayerScript);
    ASSERT_EQ(script.errorLine, 0) << script.error;
    HeadlessBackend player(script.events, 4242, 60'000'000);
    Platform machine(player);
    player.SetTrace(&playedTrace);
    Recording recording;
    ASSERT_TRUE(recording.Open((dir / "recording.txt").string(), 4242, {"datae01.dat", "hs.dat"}));
    machine.RecordTo(&recording);
    // As the window's F12 does: the picture, and its line in the recording.
    player.SetOutputHandler([&](const ScriptEvent& event) {
      WritePng(machine.Screen(), (played / event.file).string());
      recording.Screenshot(machine.NowUs(), event.file);
    });
    EXPECT_EQ(RunProgram(machine), 0);
    EXPECT_TRUE(recording.Whole()) << recording.Error();
  }
  EXPECT_NE(playedTrace.str().find("write hs.dat"), std::string::npos) << playedTrace.str();
  const std::string recorded = FileContents(dir / "recording.txt");
  EXPECT_NE(recorded.find("."), std::string::npos) << "times to the microsecond:\n" << recorded;

  fs::current_path(replayed);
  ReplayOptions options;
  options.traceFile = (dir / "replayed-trace.txt").string();
  options.scriptFile = (dir / "recording.txt").string();
  ASSERT_EQ(RunReplay(options), 0);
  fs::current_path(dir);
  EXPECT_EQ(FileContents(dir / "replayed-trace.txt"), playedTrace.str());
  EXPECT_EQ(FileContents(replayed / "played.png"), FileContents(played / "played.png"))
      << "the same screen to the pixel";
  for (const auto& [name, contents] : before) EXPECT_EQ(FileContents(replayed / name), contents) << name;
}

}  // namespace
