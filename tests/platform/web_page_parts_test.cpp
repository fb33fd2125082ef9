// The game page's own machinery, on the headless machine with the real game:
// the keys of a level link (src/platform/web/link_typist.h) take the game
// from its start to the level, whatever the saves hold; the page's recording
// of that run (page_recording.h), handed over mid-game, replays to the same
// screen in a directory without the level, whose file it carries; a
// recording that outgrows what a replay reads stops whole at its last event.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/program.h"
#include "flow_test_data.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "platform/replay_script.h"
#include "platform/web/link_typist.h"
#include "platform/web/page_recording.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The page's machine: the link's keys come when the game has only polled
// the keyboard for a while; the script adds the test's own events.
class LinkBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void MachineTimeAdvanced(MachineUs nowUs, StepKind kind, Framebuffer&) override {
    typist.Advanced(nowUs, kind);
  }
  void Deliver(MachineUs nowUs, Platform& platform) override {
    typist.Deliver(nowUs, platform);
    HeadlessBackend::Deliver(nowUs, platform);
  }
  LinkTypist typist;
};

constexpr MachineUs kHandedOverUs = 14'000'000;  // when the page hands the recording over
constexpr MachineUs kStopUs = 16'000'000;
constexpr std::uint32_t kSeed = 77;

// A level with its home cell at column 11, row 8, and its ghosts walled in.
std::string LinkedLevel() {
  const std::string field(16, 'A');
  std::vector<std::string> rows = {"1" + std::string(19, '6') + "2", "5162" + field + "5",
                                   "55C5" + field + "5", "5364" + field + "5"};
  for (int row = 5; row <= 14; ++row) rows.push_back("5" + std::string(19, 'A') + "5");
  rows[7][10] = 'H';
  rows.push_back("3" + std::string(19, '6') + "4");
  return flow_test::MazeFile(rows);
}

class PageParts : public GameTest {
 protected:
  void CopyDataTo(const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(ZOKII_DATA_DIR)) {
      fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
  }
};

TEST_F(PageParts, ALinksKeysPlayItsLevelAndTheRecordingHandedOverReplaysToTheSameScreen) {
  const fs::path played = dir / "played", replayed = dir / "replayed";
  CopyDataTo(played);
  CopyDataTo(replayed);
  std::ofstream(played / "linked.zml", std::ios::binary) << LinkedLevel();
  // Saves unlike the delivered ones: the link's way does not depend on them.
  std::ofstream(played / "datae01.dat", std::ios::binary) << "1,0,2,5,1\r\n";

  fs::current_path(played);
  std::string handedOver;
  MachineUs handedOverAtUs = 0;  // the end of the step the page handed it over at
  Framebuffer screenThen;
  {
    LinkBackend page(
        {{kHandedOverUs, ScriptEvent::Kind::State, 0, "x", 0}, {kStopUs, ScriptEvent::Kind::Stop, 0, {}, 0}},
        kSeed, kStopUs);
    Platform machine(page);
    PageRecording recording;
    recording.Start(kSeed, {"datae01.dat", "hs.dat", "linked.zml", "missing.zml"});
    machine.RecordTo(&recording);
    page.typist.Type("linked");
    page.SetOutputHandler([&](const ScriptEvent&) {
      handedOverAtUs = machine.NowUs();
      handedOver = recording.SoFar(handedOverAtUs);
      screenThen = machine.Screen();
    });
    EXPECT_EQ(RunProgram(machine), 0);
    EXPECT_FALSE(page.typist.Busy());
  }
  EXPECT_EQ(game.progress.levelFileName, "linked.zml");
  EXPECT_EQ(game.progress.customLevel, 1);
  EXPECT_EQ(game.run.screen, ScreenId::Game);
  EXPECT_EQ(game.player.playerCol, 11);
  EXPECT_EQ(game.player.playerRow, 8);

  const ScriptParse script = ParseReplayScript(handedOver);
  ASSERT_EQ(script.errorLine, 0) << script.error << "\n" << handedOver;
  EXPECT_EQ(script.seed, kSeed);
  ASSERT_EQ(script.files.size(), 3u) << "the saves and the level, not the missing file";
  EXPECT_EQ(script.files[2], ScriptFile("linked.zml", LinkedLevel()));
  ASSERT_FALSE(script.events.empty());
  EXPECT_EQ(script.events.back().kind, ScriptEvent::Kind::Stop);
  EXPECT_EQ(script.events.back().atUs, handedOverAtUs);
  EXPECT_EQ(std::count_if(script.events.begin(), script.events.end(),
                          [](const ScriptEvent& event) { return event.kind == ScriptEvent::Kind::Arrow; }),
            1)
      << "the main menu's down arrow";

  fs::current_path(replayed);
  HeadlessBackend replay(script.events, *script.seed, kStopUs);
  Platform machine(replay);
  machine.KeepFilesInMemory({script.files.begin(), script.files.end()});
  EXPECT_EQ(RunProgram(machine), 0);
  EXPECT_EQ(machine.NowUs(), handedOverAtUs);
  int unlike = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) unlike += machine.Screen().At(x, y) != screenThen.At(x, y);
  }
  EXPECT_EQ(unlike, 0);
  EXPECT_FALSE(fs::exists(replayed / "linked.zml"));
}

TEST(PageRecording, EndsOnceAndStopsWholeWhereAReplayWouldStopReading) {
  PageRecording recording;
  recording.Start(5, {});
  recording.Key(1'000, 'a');
  recording.End(2'500);
  recording.Key(3'000, 'b');
  ScriptParse script = ParseReplayScript(recording.SoFar(9'000));
  ASSERT_EQ(script.errorLine, 0) << script.error;
  ASSERT_EQ(script.events.size(), 2u) << "nothing after the run's end, and one stop";
  EXPECT_EQ(script.events[1].atUs, 2'500);

  recording.Start(5, {});
  MachineUs at = 0;
  while (!recording.Full()) recording.Key(at += 10, 'k');
  const std::string text = recording.SoFar(at + 1'000'000);
  EXPECT_LE(text.size(), kMaxScriptBytes);
  script = ParseReplayScript(text);
  ASSERT_EQ(script.errorLine, 0) << script.error;
  ASSERT_LE(script.events.size(), kMaxScriptEvents);
  EXPECT_EQ(script.events.back().kind, ScriptEvent::Kind::Stop);
  EXPECT_EQ(script.events.back().atUs, script.events[script.events.size() - 2].atUs)
      << "a full recording stops at its last event";
}

}  // namespace
