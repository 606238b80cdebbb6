// The debug overlay's audio views in a whole run: kvrun on a black 200 x 160 room whose probe turns
// a view on (audio_debug, audio_sync_group_debug) or whose command line asks for it
// (-audiodebug). After the fifth present the frame target is read back: the view's heading lines
// ("Audio Debug!" and "Active Sources", or "Audio Sync Count 0") put light text at x 10 from y 100;
// with no view that band stays black.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/KvrunFrameShot.h"
#include "tools/kvdpack/KvdData.h"

KV_FUNCTION(audio_debug);
KV_FUNCTION(audio_sync_group_debug);

namespace {

enum class View { None, Mixer, SyncGroup, CommandLine };
View g_View = View::None;

}  // namespace

KV_OBJECT_EVENT(obj_audio_probe, Create, 0) {
  if (g_View == View::Mixer) ksl.Call(f_audio_debug, 1);
  if (g_View == View::SyncGroup) ksl.Call(f_audio_sync_group_debug, 0);
}

namespace {

constexpr int kWidth = 200, kHeight = 160;
constexpr int kShotPresent = 5;

std::string g_Shot;

[[noreturn]] void RunReadingBack(const kvrun_child::RunFolder& run, const std::vector<std::string>& extra) {
  kvrun_child::ReadFrameAfterPresent({g_Shot, kWidth, kHeight, kShotPresent});
  std::vector<std::string> args = run.Args(kShotPresent);
  args.insert(args.end(), extra.begin(), extra.end());
  kvrun_child::Run(args, run.Home());
}

// Light pixels (every channel above 160) in rows [top, bottom) from x 8 to 150.
int LightPixels(const std::string& shot, int top, int bottom) {
  int light = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 8; x < 150; ++x) {
      const uint8_t* p = reinterpret_cast<const uint8_t*>(shot.data()) + (y * kWidth + x) * 4;
      if (p[0] > 160 && p[1] > 160 && p[2] > 160) ++light;
    }
  }
  return light;
}

TEST(AudioDebugRunTest, AudioDebugAndTheSyncGroupViewDrawTheirLinesInTheOverlay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  struct Case {
    const char* what;
    View view;
    bool twoLines;  // the mixer's view has a second heading line
  };
  const Case cases[] = {
      {"no view", View::None, false},
      {"audio_debug", View::Mixer, true},
      {"-audiodebug", View::CommandLine, true},
      {"audio_sync_group_debug", View::SyncGroup, false},
  };
  for (const Case& c : cases) {
    g_View = c.view;
    const kvrun_child::RunFolder run("kv_audio_debug_run");
    g_Shot = (run.dir / "shot.rgba").string();
    kvd::DataFile d;
    kvrun_child::MakeProbeGame(&d, "audiodebug", kWidth, kHeight, "obj_audio_probe", "rm_audio_debug",
                               {kvd::ObjectEvent{EVENT_CREATE, 0,
                                                 CompiledGame_FindCodeIndex("ksl_Object_obj_audio_probe_Create_0")}});
    (*d.rooms)[0]->backgroundColour = 0;
    ASSERT_TRUE(kvrun_child::PackGame(run, d));
    const std::vector<std::string> extra =
        c.view == View::CommandLine ? std::vector<std::string>{"-audiodebug"} : std::vector<std::string>{};
    EXPECT_EXIT(RunReadingBack(run, extra), ::testing::ExitedWithCode(0), "") << c.what << "\n"
                                                                                << kvrun_child::ReadText(run.Log());
    const std::string shot = kvrun_child::ReadText(g_Shot);
    // No ASSERT in the loop: the death test's child runs the earlier cases' checks again on its way.
    EXPECT_EQ(shot.size(), size_t(kWidth * kHeight * 4)) << c.what << "\n" << kvrun_child::ReadText(run.Log());
    if (shot.size() != size_t(kWidth * kHeight * 4)) continue;
    // The overlay's lines are about 21 pixels apart: the first from y 100, the second below it.
    const int first = LightPixels(shot, 100, 120), second = LightPixels(shot, 122, 142);
    if (c.view == View::None) {
      EXPECT_EQ(first + second, 0) << c.what;
      continue;
    }
    EXPECT_GT(first, 40) << c.what << ": the heading line";
    if (c.twoLines) EXPECT_GT(second, 40) << c.what << ": \"Active Sources\" below it";
    else EXPECT_EQ(second, 0) << c.what << ": one line only";
  }
}

}  // namespace
