// kvrun itself on the default data, in a real window at the game's own pace: a game's start that
// comes to the town at the story's start plays the town's first track, heard in what the null
// audio device mixes (its pilot tone, above every other town track's).
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/music/MusicTestSupport.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"

// Two hooks run inside a child process: one copies each mixed audio block into a shared buffer
// under a lock, the other counts frames, sends the game to the town on its second call and writes
// a one-line report on its 120th. The child's memory is out of the test's reach, so the result
// travels through that text file, read once the child has exited with code 0.
KV_DECLARE_SCRIPT(define_globals);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_challenge_mode);
KV_FUNCTION(room_goto);
KV_FUNCTION(instance_find);
KV_FUNCTION(variable_instance_get);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);

namespace music_test {
namespace {

constexpr int32_t kFrames = 120;
constexpr int32_t kTownFrame = 2;
std::mutex g_Lock;
game_test::MixSamples g_Mix;

// Samples are read as interleaved 16-bit stereo and only the left channel is kept, scaled so that
// -16384 becomes -0.5.
void Tap(const void* block, int32_t frames, const ALCdevice_struct* device) {
  const auto* samples = static_cast<const int16_t*>(block);
  std::lock_guard<std::mutex> held(g_Lock);
  g_Mix.rate = device->sampleRate;
  for (int32_t i = 0; i < frames; ++i) g_Mix.left.push_back(float(samples[2 * i]) / 32768.0f);
}

void AfterFrame() {
  static int32_t frame = 0;
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  if (++frame == kTownFrame) {
    // The script runs before the two globals are set, so whatever it assigns to them is
    // overwritten.
    ksl.Call(ksl_Script_define_globals);
    ksl.global[v_g_quest_progression] = 0;
    ksl.global[v_g_challenge_mode] = false;
    ksl.Call(f_room_goto, 2);
  }
  if (frame != kFrames) return;
  std::string heard = "none";
  {
    std::lock_guard<std::mutex> held(g_Lock);
    const size_t second = size_t(g_Mix.rate);
    // Only the last second is judged: 96000 samples at 48000 Hz start at 48000. A shorter
    // recording is taken whole, since the unsigned subtraction would wrap.
    const size_t from = g_Mix.left.size() > second ? g_Mix.left.size() - second : 0;
    // A pilot must rise above this floor, so a silent mix still reports "none".
    double best = 0.01;
    for (int32_t track : {47, 172, 185, 147}) {
      const double level = g_Mix.ToneLevel(PilotHz(track), from);
      if (level > best) {
        best = level;
        heard = std::to_string(track);
      }
    }
  }
  const ksl::Value music = ksl.Call(f_instance_find, kObjMusic, 0);
  const std::string report =
      "track " + std::to_string(ksl.Call(f_variable_instance_get, music, "player_id").Int()) + " heard " + heard;
  const ksl::Value file = ksl.Call(f_file_text_open_write, "music.txt");
  ksl.Call(f_file_text_write_string, file, report.c_str());
  ksl.Call(f_file_text_close, file);
}

TEST(MusicWindow, TheTownsFirstTrackIsHeardInAWindowOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  // This style starts the test binary afresh for the child instead of carrying on from a bare
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_music_window_run");
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        g_ALNullDeviceBlockTap = Tap;
        kvrun_child::RunWithAfterFrame(folder, game_test::DefaultDataFile(), kFrames, AfterFrame, {"-inawindow"});
      },
      ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "music.txt");
  EXPECT_EQ(report, "track 47 heard 47") << kvrun_child::ReadText(folder.Log());
}

}  // namespace
}  // namespace music_test
