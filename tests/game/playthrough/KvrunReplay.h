// A road's input recorded with "-record" and played back by kvrun itself with "-playback": what
// the recorded run left (the rooms it entered in order, what it said, its save area), and the
// built kvrun started as a user starts it on a fresh save area with the same options file,
// replaying the file with no one driving it. The replay must enter the same rooms, say what the
// road said in the same order, print no error and leave the same save, byte for byte but for
// the date it was saved.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "runtime/Files/IO/InputRecordFile.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/SpawnedKvrun.h"
#include "tests/game/playthrough/PlayedRoad.h"
#include "tests/support/TestPaths.h"

namespace playthrough {

// The lines of `output` in order, as the console printed them.
inline std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end = output.find('\n'); end != std::string::npos; at = end + 1, end = output.find('\n', at)) {
    lines.push_back(output.substr(at, end - at));
  }
  return lines;
}

// The rooms the console says the run switched to, in order.
inline std::vector<std::string> RoomsEntered(const std::string& console) {
  std::vector<std::string> rooms;
  for (const std::string& line : Lines(console)) {
    if (line.rfind("SwitchRoom to ", 0) == 0) rooms.push_back(line);
  }
  return rooms;
}

// The end of a long console, for a failure's message.
inline std::string Tail(const std::string& output) {
  constexpr size_t kShown = 6000;
  return output.size() > kShown ? "...\n" + output.substr(output.size() - kShown) : output;
}

// What a recorded run left: its rooms, its debug lines, its kept screens, its state, its frames
// and its save area (the recording aside).
struct RecordedRoad {
  std::vector<std::string> rooms, said;
  PlayedRoad played;
  std::filesystem::path recording;
};

// Taken from the run before it ends (the record file closes with it).
inline RecordedRoad Recorded(const game_test::GameRun& run, const std::vector<Picture>& kept,
                             const std::filesystem::path& saveArea, const std::string& recording) {
  RecordedRoad recorded{.rooms = RoomsEntered(run.ConsoleText()),
                        .said = run.DebugMessages(),
                        .played = Played(run, kept, saveArea),
                        .recording = saveArea / recording};
  recorded.played.files.erase(recording);
  return recorded;
}

// Frames the replay runs on after its file ends: the save is written by then.
constexpr int32_t kFramesAfterTheFile = 120;

// Moves the closed recording into a fresh save area under `dir` with an options file of these
// keys (those the recorded run started with), replays it there by kvrun and checks the replay
// against the recorded road.
inline void ExpectKvrunToReplay(const RecordedRoad& recorded, const std::filesystem::path& dir, const std::string& optionKeys) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(fs::exists(recorded.recording));
  const auto bytes = fs::file_size(recorded.recording);
  ASSERT_GT(bytes, 0u);
  EXPECT_EQ(bytes % IO_RAW_RECORD_SIZE, 0u) << "whole frame records";
  const fs::path area = dir / "home" / "kvdice";
  fs::create_directories(area);
  std::ofstream(area / "options.ini", std::ios::trunc) << "[options]\n" << optionKeys;
  const fs::path name = recorded.recording.filename();
  fs::rename(recorded.recording, area / name);  // moved, not copied: a long road's file is large
  const int32_t frames = int32_t(bytes / IO_RAW_RECORD_SIZE) + kFramesAfterTheFile;
  const game_test::Ended ended = game_test::Start(
      test_paths::KvrunProgram(),
      {"-game", test_paths::DefaultDataFile(), "-playback", name.string(), "-testframes", std::to_string(frames),
       "-debugoutput", (dir / "debug.log").string()},  // the debug console's room changes on the terminal too
      dir);
  fs::remove(area / name);
  ASSERT_TRUE(ended.exited) << "a signal ended it\n" << Tail(ended.output);
  EXPECT_EQ(ended.code, 0) << Tail(ended.output);
  EXPECT_EQ(ended.output.find("ERROR"), std::string::npos) << Tail(ended.output);

  // The same screens: the rooms the road entered, in order, and what the road said, said again
  // in the same order.
  EXPECT_EQ(RoomsEntered(ended.output), recorded.rooms);
  const std::vector<std::string> lines = Lines(ended.output);
  size_t next = 0;
  for (const std::string& message : recorded.said) {
    const size_t from = next;
    while (next < lines.size() && lines[next].find(message) == std::string::npos) ++next;
    ASSERT_LT(next, lines.size()) << "the replay never said \"" << message << "\" after its console's line " << from;
    ++next;
  }

  // The same save area, byte for byte (the saves' dates blanked).
  ASSERT_GT(recorded.played.files.size(), 1u) << "the options and the save";
  ExpectTheSameFiles(recorded.played.files, FilesOf(area));
}

}  // namespace playthrough
