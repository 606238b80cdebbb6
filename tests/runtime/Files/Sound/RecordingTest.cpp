// Recording through SDL's disk driver, whose capture device reads a file of known samples: the
// recorder built-ins, the tick's move of waiting samples into event 73, and the device list's
// answers. Every file stays in the test's own folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SoundBuiltinsTestSupport.h"
#include "runtime/Files/Function/BuiltinTestSupport.h"
#include "runtime/Files/Sound/Audio_Recording.h"
#include "runtime/Platform/Thread.h"

namespace {

namespace fs = std::filesystem;
using sound_builtins_test::Event;
using value_test::Number;

// Feeds a repeating ramp of known samples to the capture device, records it with the script
// built-ins and checks that the delivered bytes are one unbroken run of that ramp. Audio_Tick
// turns waiting samples into events and Deliver hands them to the test, so both must be called
// again and again while the device runs in real time. The ramp repeats every kPeriod samples and
// is never zero, so a sample's value alone tells silence from input and gives its place in the
// period.
constexpr int32_t kPeriod = 1000;

// The input's sample i as a float, and as the 16-bit sample the capture makes of it.
float InputAt(int32_t i) { return float(i % kPeriod + 1) / 2000.0f; }
// Steps are about 16.4 apart, so the 1000 values of a period stay distinct after the cast: sample
// 0 gives 16, sample 1 gives 32, sample 999 gives 16383. The cast cuts towards zero, and the
// capture must round the same way for the exact comparison to hold.
int16_t RecordedAt(int32_t i) { return int16_t(InputAt(i) * 32767.0f); }

class RecordingTest : public sound_builtins_test::SoundBuiltinsFixture {
 protected:
  RecordingTest() {
    dir = fs::temp_directory_path() / "kv_recording_disk";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // 64000 samples, four seconds at the recorder's 16000 a second.
    std::vector<float> input(16000 * 4);
    for (int32_t i = 0; i < int32_t(input.size()); ++i) input[i] = InputAt(i);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine can open it.
    std::ofstream(dir / "in.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size() * sizeof(float)));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
    setenv("SDL_DISKAUDIOFILEIN", (dir / "in.raw").c_str(), 1);
    // Comes last: SDL picks its driver and files from the environment when audio starts, so later
    // changes would not reach this engine.
    StartEngine(2, 0);
  }
  ~RecordingTest() override {
    // Recording stops before the folder goes, as the device reads from it. The driver is then set
    // to the dummy one rather than unset, so later tests in this process do not open real
    // hardware.
    Audio_StopAllRecorders();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIOFILEIN");
    fs::remove_all(dir);
  }

  fs::path dir;
};

TEST_F(RecordingTest, EventsCarryMoreThanATenthOfASecondOfTheFilesSamples) {
  ASSERT_EQ(CallNumber("audio_get_recorder_count"), 1);
  const int32_t info = int32_t(CallNumber("audio_get_recorder_info", {Number(0)}));
  EXPECT_EQ(builtin_test::Find(info, "sample_rate").number, 16000);
  EXPECT_EQ(builtin_test::Find(info, "data_format").number, 4);
  // One recorder is counted, yet indices 1 and 2 are refused with different texts, so both answers
  // are pinned.
  EXPECT_EQ(CallNumber("audio_get_recorder_info", {Number(1)}), -1);
  EXPECT_TRUE(debug.Has("audio_get_recorder_info: device 1 no longer attached\n"));
  EXPECT_EQ(CallNumber("audio_get_recorder_info", {Number(2)}), -1);
  EXPECT_TRUE(debug.Has("audio_get_recorder_info: device 2 not available\n"));

  ASSERT_EQ(CallNumber("audio_start_recording", {Number(0)}), 0);
  EXPECT_EQ(CallNumber("audio_start_recording", {Number(0)}), -1);
  EXPECT_TRUE(debug.Has("audio_start_recording: device 0 already recording\n"));

  std::vector<Event> events;
  // Three events are hoped for within about four seconds of sleeping, but two are enough below, so
  // a slow machine can still pass.
  for (int32_t t = 0; t < 4000 && events.size() < 3; t += 5) {
    Thread_Sleep(5);
    Audio_Tick();
    for (Event& e : Deliver()) events.push_back(std::move(e));
  }
  ASSERT_GE(events.size(), 2u);
  std::vector<int16_t> recorded;
  for (const Event& e : events) {
    EXPECT_EQ(e.number, 73);
    EXPECT_EQ(e.numbers.at("channel_index"), 0);
    // A tenth of a second is 1600 samples of two bytes, 3200 bytes.
    EXPECT_GT(e.numbers.at("data_len"), 3200) << "more than a tenth of a second";
    EXPECT_EQ(e.numbers.at("data_len"), double(e.bytes.size()));
    EXPECT_EQ(e.bytes.size() % 2, 0u);
    const auto* samples = reinterpret_cast<const int16_t*>(e.bytes.data());
    recorded.insert(recorded.end(), samples, samples + e.bytes.size() / 2);
  }
  // Silence may lead (the ring holds it until the start); then the file's samples follow on.
  size_t first = 0;
  while (first < recorded.size() && recorded[first] == 0) ++first;
  ASSERT_LT(first + 100, recorded.size());
  // Finds where in the period the first heard sample lies; a recorded 32, for example, gives 1.
  int32_t at = 0;
  while (at < kPeriod && RecordedAt(at) != recorded[first]) ++at;
  ASSERT_LT(at, kPeriod) << recorded[first];
  size_t mismatches = 0;
  // The comparison runs across the borders between events, so a sample lost or doubled there
  // shifts all that follow and shows as many mismatches.
  for (size_t i = first; i < recorded.size(); ++i) mismatches += recorded[i] != RecordedAt(at + int32_t(i - first));
  EXPECT_EQ(mismatches, 0u) << "of " << recorded.size() - first;

  EXPECT_EQ(CallNumber("audio_stop_recording", {Number(0)}), 0);
  EXPECT_EQ(CallNumber("audio_stop_recording", {Number(0)}), -1);
  EXPECT_TRUE(debug.Has("audio_stop_recording : recorder 0 is not currently recording\n"));
  EXPECT_EQ(CallNumber("audio_start_recording", {Number(0)}), 0) << "the freed entry is reused";
}

}  // namespace
