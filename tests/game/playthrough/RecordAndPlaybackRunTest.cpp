// A road's input recorded with "-record" and played back by kvrun itself with "-playback": the
// road from the title through the tutorial to the town and a save from the pause menu, played by
// input under the harness with the record file open; then the built kvrun started as a user
// starts it, on a fresh save area with the same options file, replaying the file with no one
// driving it. The replay enters the same rooms, says what the road said (the fights' turns, the
// spoils' draws, in order) and leaves the same save, byte for byte but for the date it was saved.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/IO/InputRecordFile.h"
#include "tests/game/harness/SpawnedKvrun.h"
#include "tests/game/playthrough/CampaignRoad.h"
#include "tests/game/playthrough/PlayedRoad.h"
#include "tests/support/TestPaths.h"

namespace playthrough {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRecording = "road.rec";
constexpr int32_t kObjSave = 58;
// Frames the replay runs on after its file ends: the save is written by then.
constexpr int32_t kFramesAfterTheFile = 120;

class RecordAndPlayback : public CampaignRoad {
 protected:
  // The tutorial's road to the town, then Pause, Save and quit, Yes: the main menu.
  void PlayTheTutorialAndSave() {
    PlayThroughTheTutorialToTheTown();
    ASSERT_FALSE(HasFatalFailure());
    player->Screen("the town after the lesson");
    ASSERT_TRUE(player->Until("the houses", [&] { return House(kHouseRest) != nullptr; }, 120));
    player->Wait(60);
    while (Talking()) ASSERT_TRUE(ReadTheConversation("the town's first words"));
    player->Screen("the pause menu in town");
    ASSERT_TRUE(player->Click("Pause"));
    ASSERT_TRUE(player->Click("Save and quit"));
    ASSERT_TRUE(player->Click("Yes"));
    ASSERT_TRUE(player->UntilRoom(kRoomMenu, 240));
    ASSERT_TRUE(player->Until("the saver's end", [&] { return run->Instances(kObjSave).empty(); }, 60));
    player->Wait(30);
  }
};

// The lines of `output` in order, as the console printed them.
std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end = output.find('\n'); end != std::string::npos; at = end + 1, end = output.find('\n', at)) {
    lines.push_back(output.substr(at, end - at));
  }
  return lines;
}

// The rooms the console says the run switched to, in order.
std::vector<std::string> RoomsEntered(const std::string& console) {
  std::vector<std::string> rooms;
  for (const std::string& line : Lines(console)) {
    if (line.rfind("SwitchRoom to ", 0) == 0) rooms.push_back(line);
  }
  return rooms;
}

TEST_F(RecordAndPlayback, TheTutorialsRoadReplayedByKvrunSaysWhatItSaidAndSavesTheSameBytes) {
  // The road, recorded; the generator as a program of its own starts with it.
  Random_SetSeed(0);
  reseed = false;
  startArguments = {"-record", kRecording};
  PlayTheTutorialAndSave();
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> said = run->DebugMessages();
  const std::vector<std::string> rooms = RoomsEntered(run->ConsoleText());
  player.reset();
  run.reset();  // the record file is closed with the run
  const fs::path recording = SaveArea() / kRecording;
  ASSERT_TRUE(fs::exists(recording));
  const auto bytes = fs::file_size(recording);
  ASSERT_GT(bytes, 0u);
  EXPECT_EQ(bytes % IO_RAW_RECORD_SIZE, 0u) << "whole frame records";
  const std::map<std::string, std::string> saved = FilesOf(SaveArea(), kRecording);

  // The replay: a fresh save area with the options file the road started with and the recording.
  const fs::path replay = folder / "replay";
  const fs::path replayArea = replay / "home" / "kvdice";
  fs::create_directories(replayArea);
  std::ofstream(replayArea / "options.ini", std::ios::trunc) << "[options]\nfirst_boot_done=1\nwindow_scale=2\nfullscreen=0\n";
  fs::copy_file(recording, replayArea / kRecording);
  const int32_t frames = int32_t(bytes / IO_RAW_RECORD_SIZE) + kFramesAfterTheFile;
  const game_test::Ended ended = game_test::Start(
      test_paths::KvrunProgram(),
      {"-game", test_paths::DefaultDataFile(), "-playback", kRecording, "-testframes", std::to_string(frames)}, replay);
  ASSERT_TRUE(ended.exited) << "a signal ended it\n" << ended.output;
  EXPECT_EQ(ended.code, 0) << ended.output;
  EXPECT_EQ(ended.output.find("ERROR"), std::string::npos) << ended.output;

  // The same screens: the rooms the road entered, in order, and what the road said, said again
  // in the same order.
  ASSERT_GE(rooms.size(), 4u) << "the menu, the lesson, its spoils, the town";
  EXPECT_EQ(RoomsEntered(ended.output), rooms) << ended.output;
  const std::vector<std::string> lines = Lines(ended.output);
  size_t next = 0;
  for (const std::string& message : said) {
    while (next < lines.size() && lines[next].find(message) == std::string::npos) ++next;
    ASSERT_LT(next, lines.size()) << "the replay never said \"" << message << "\" in its place\n" << ended.output;
    ++next;
  }

  // The same save area, byte for byte (the recording aside, the saves' dates blanked).
  fs::remove(replayArea / kRecording);
  const std::map<std::string, std::string> replayed = FilesOf(replayArea);
  ASSERT_GT(saved.size(), 1u) << "the options and the save";
  ExpectTheSameFiles(saved, replayed);
}

}  // namespace
}  // namespace playthrough
