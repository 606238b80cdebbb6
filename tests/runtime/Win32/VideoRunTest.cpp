// A whole run with a video: the generated clip lies beside the data file; an object opens it in
// Create, draws video_draw's surface in its Draw event and notes the colour it shows, closes the
// video at step 30 and notes its kind-70 events. Each turn waits (bounded) for the player's next
// picture while the clip plays, so the frames see the clip advance however loaded the machine is.
#include "host/HostSanitizer.h"
#if defined(KV_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "runtime/Files/Video/VideoConvert.h"
#include "runtime/Files/Video/VideoPlayer.h"
#include "runtime/Platform/MessagePump.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"
#include "tools/kvdpack/KvdData.h"
#include "tools/videogen/TestClip.h"

namespace fs = std::filesystem;

KV_VARIABLE(async_load);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(video_open);
KV_FUNCTION(video_draw);
KV_FUNCTION(video_close);
KV_FUNCTION(video_enable_loop);
KV_FUNCTION(draw_surface);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(file_text_open_append);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_writeln);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);

namespace {

int g_Steps = 0;
// A run that must end while the clip plays loops it: the clip is two seconds of wall clock, and a
// loaded machine can take longer than that over the run's frames.
bool g_Loop = false;

void WriteLine(ksl::Context& ksl, const ksl::Value& text) {
  ksl::Value file = ksl.Call(f_file_text_open_append, "video.txt");
  ksl.Call(f_file_text_write_string, file, text);
  ksl.Call(f_file_text_writeln, file);
  ksl.Call(f_file_text_close, file);
}

}  // namespace

KV_OBJECT_EVENT(obj_video_watcher, Create, 0) {
  ksl.Call(f_video_open, "clip.mkv");
  if (g_Loop) ksl.Call(f_video_enable_loop, true);
}

KV_OBJECT_EVENT(obj_video_watcher, Step, 0) {
  if (++g_Steps == 30) ksl.Call(f_video_close);
}

KV_OBJECT_EVENT(obj_video_watcher, Draw, 0) {
  ksl::Value drawn = ksl.Call(f_video_draw);
  const RValue* r = drawn.Raw();
  if (RValue_Kind(r) != KIND_ARRAY || r->arr->ElementAt(0)->real != 0) return;
  const double surface = r->arr->ElementAt(1)->real;
  ksl.Call(f_draw_surface, surface, 0, 0);
  WriteLine(ksl, ksl.Call(f_string, "frame {0}", ksl.Call(f_surface_getpixel_ext, surface, 3, 3)));
}

KV_OBJECT_EVENT(obj_video_watcher, Other, 70) {
  ksl::Value map = ksl.self[v_async_load].Get();
  WriteLine(ksl, ksl.Call(f_string, "event {0}", ksl.Call(f_ds_map_find_value, map, "type")));
}

namespace {

int64_t g_LastFrames = 0;

[[noreturn]] void RunWithVideo(const std::string& dataFile, const std::string& saveArea,
                               const std::string& log, bool inAWindow, int frames) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // While the clip opens or plays, each turn waits (at most three seconds) for a new picture.
  g_ProgramEntrySteps.processMessages = [] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (g_VideoPlayer != nullptr && g_VideoPlayer->state <= VIDEO_PLAYING &&
           Video_FramesShown() == g_LastFrames && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_LastFrames = Video_FramesShown();
    ProcessMessages();
  };
  std::vector<std::string> args = {"-game", dataFile, "-testframes", std::to_string(frames), "-output", log,
                                   "-debugoutput", log};
  if (inAWindow) args.push_back("-inawindow");
  const int code = kvrun_child::RunInProcess(args, saveArea);
  std::fprintf(stderr, "steps %d\n", g_Steps);
#if defined(KV_ADDRESS_SANITIZER)
  // The shutdown steps have run: whatever the run still holds is a leak.
  __lsan_do_leak_check();
#endif
  std::_Exit(code);
}

// The colour surface_getpixel_ext gives (without its alpha) for a clip colour: the converted pixel's bytes c3, c2, c1 as
// red, green and blue.
int ClipColourOf(long pixel) {
  for (int i = 0; i < test_clip::kColourCount; ++i) {
    const test_clip::Colour& c = test_clip::kColours[i];
    const uint8_t quad[4] = {c.y, c.u, c.y, c.v};
    uint32_t word[2] = {};
    Video_ConvertYuy2(quad, 4, 4, 2, 1, word, 2);
    const long expected = long(word[0] & 0xFFFFFF);
    bool near = true;
    for (int shift = 0; shift < 24; shift += 8)
      near = near && std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) <= 8;
    if (near) return i;
  }
  return -1;
}

// Runs the clip's game (in a window or off-screen) for `frames` frames and checks its notes; a
// run of fewer than 30 frames loops the clip and ends while it plays, so the shutdown step closes it.
void RunAndCheck(bool inAWindow, int frames) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  g_Loop = frames <= 30;
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  const fs::path dir = test_folder::Path("kv_video_run_" + std::string(inAWindow ? "window_" : "") +
                                         std::to_string(frames));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(test_paths::TestClip(), dir / "clip.mkv");

  using object_test::MakeEvent;
  kvd::DataFile d;
  kvrun_child::MakeProbeGame(
      &d, "videorun", 320, 240, "obj_video_watcher", "rm_video",
      {MakeEvent(EVENT_CREATE, 0, "ksl_Object_obj_video_watcher_Create_0"),
       MakeEvent(EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_video_watcher_Step_0"),
       MakeEvent(EVENT_DRAW, EVENT_DRAW_NORMAL, "ksl_Object_obj_video_watcher_Draw_0"),
       MakeEvent(EVENT_OTHER, VIDEO_ASYNC_EVENT, "ksl_Object_obj_video_watcher_Other_70")});
  const std::string game = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(game, kvd::Build(d)));

  const fs::path log = dir / "run.log";
  EXPECT_EXIT(RunWithVideo(game, (dir / "data").string(), log.string(), inAWindow, frames), ::testing::ExitedWithCode(0),
              "steps");
  const std::string logText = kvrun_child::ReadText(log);
  std::ifstream in(dir / "data" / "videorun" / "video.txt");
  std::vector<std::string> events;
  std::vector<int> colours;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("event ", 0) == 0) events.push_back(line.substr(6));
    // A surface drawn before the first picture is still clear (alpha 0).
    if (line.rfind("frame ", 0) != 0) continue;
    const long pixel = std::stol(line.substr(6));
    if ((pixel >> 24) != 0) colours.push_back(ClipColourOf(pixel & 0xFFFFFF));
  }
  // A run past step 30 closes the clip; a shorter one ends while it plays, looping: it starts
  // again at each restart, as often as the clip ran through in those frames on this machine's
  // pace, and never ends.
  if (frames > 30) {
    EXPECT_EQ(events, (std::vector<std::string>{"video_start", "video_end"})) << logText;
  } else {
    ASSERT_FALSE(events.empty()) << logText;
    EXPECT_EQ(events, std::vector<std::string>(events.size(), "video_start")) << logText;
  }
  // Frames read back show the clip's colours, in the clip's order (a looped clip starting over),
  // more than one of them.
  ASSERT_FALSE(colours.empty()) << logText;
  int distinct = 1;
  for (size_t i = 0; i < colours.size(); ++i) {
    EXPECT_GE(colours[i], 0) << "frame " << i << " shows no colour of the clip";
    if (i > 0) {
      if (!g_Loop) {
        EXPECT_GE(colours[i], colours[i - 1]) << "frame " << i;
      }
      distinct += colours[i] != colours[i - 1];
    }
  }
  EXPECT_GE(distinct, 3) << "20 pictures or more span four colours or more";
  EXPECT_NE(logText.find("Shutdown: closeVideo"), std::string::npos);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace

TEST(VideoRunTest, AnObjectPlaysTheClipBesideTheDataFileAndClosesIt) { RunAndCheck(false, 40); }

TEST(VideoRunTest, AGameThatEndsWhileTheClipPlaysClosesItAtShutdown) { RunAndCheck(false, 20); }

TEST(VideoRunTest, TheClipPlaysInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck(true, 40);
}
