// The video built-ins on the generated clip (solid colours, 25 frames a second, a sine track) on
// an off-screen device: opening and starting, drawing the newest picture into a surface, pause,
// seek, duration, looping, closing, and the refused and failed opens. The session runs on its
// own thread, so every wait polls with a generous time-out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Video/VideoConvert.h"
#include "runtime/Files/Video/VideoPlayer.h"
#include "tests/support/BuiltinTestCall.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LoadedLibraries.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestPaths.h"
#include "tools/videogen/TestClip.h"

namespace fs = std::filesystem;
using builtin_test::Call;
using builtin_test::Number;
using builtin_test::Text;

namespace {

// The colour a clip colour shows as in the surface, by the player's own conversion.
uint32_t Shown(const test_clip::Colour& c) {
  const uint8_t quad[4] = {c.y, c.u, c.y, c.v};
  uint32_t pixels[2] = {};
  Video_ConvertYuy2(quad, 4, 4, 2, 1, pixels, 2);
  return pixels[0];
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
  }
  return true;
}

// The index of the clip colour a pixel shows, or -1.
int ColourIndex(uint32_t pixel) {
  for (int i = 0; i < test_clip::kColourCount; ++i)
    if (Near(pixel, Shown(test_clip::kColours[i]))) return i;
  return -1;
}

class VideoPlaybackTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    Surface_InstallHooks();
    Buffer_InitLocks();
    Video_RegisterBuiltins();
    bundle = fs::temp_directory_path() / ("kv_video_playback_" + std::to_string(getpid()));
    fs::remove_all(bundle);
    fs::create_directories(bundle);
    fs::copy_file(test_paths::TestClip(), bundle / "clip.mkv");
    LoadSave_OverrideBundleDirectory((bundle.string() + "/").c_str());
  }

  void TearDown() override {
    Video_Shutdown();
    Deliver();
    Call("video_draw");  // no player: frees what video_draw kept
    LoadSave_OverrideBundleDirectory(nullptr);
    Function_FreeAll();
    Surface_FreeAll();
    Buffer_DeleteAll();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
    fs::remove_all(bundle);
  }

  // Delivers the posted events; the kind-70 types are kept in order.
  void Deliver() {
    AsyncEvent_Deliver(
        [](int32_t number, void* user) {
          if (number != VIDEO_ASYNC_EVENT) return;
          CDS_Map* map = DS_FindMap(g_AsyncLoad);
          RValue key{};
          RValue_InitString(&key, "type");
          CDS_MapEntry* e = map != nullptr ? map->Find(&key) : nullptr;
          static_cast<std::vector<std::string>*>(user)->push_back(e ? RValue_AsStringOrEmpty(&e->value) : "?");
          RValue_FreeIfRef(&key);
        },
        &events);
  }

  // Runs frames (the tick and the event delivery) until `done`, for at most ten seconds.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      Video_Tick();
      Deliver();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  int Count(const char* type) const { return int(std::count(events.begin(), events.end(), type)); }

  // video_draw's array.
  std::vector<double> Draw() {
    RValue r = builtin_test::CallValue("video_draw");
    std::vector<double> out;
    if (RValue_Kind(&r) == KIND_ARRAY)
      for (int32_t i = 0; i < r.arr->length; ++i) out.push_back(r.arr->ElementAt(i)->real);
    RValue_FreeIfRef(&r);
    return out;
  }

  // The colour index video_draw's surface shows now (-1: none, -2: no surface).
  int DrawnColour() {
    const std::vector<double> r = Draw();
    if (r.size() != 3 || r[0] != 0) return -2;
    CBitmap32* bitmap = Surface_CopyToBitmap(int32_t(r[1]), 3, 3, 1, 1);
    if (bitmap == nullptr) return -2;
    const int index = ColourIndex(bitmap->GetData().pixels[0]);
    delete bitmap;
    return index;
  }

  bool ShowsColour(int index) {
    return FramesUntil([&] { return DrawnColour() == index; });
  }

  void Open(const char* name) { builtin_test::CallReleasing("video_open", {Text(name)}); }

  fs::path bundle;
  std::vector<std::string> events;
};

// A process that plays no video never loads the decoder's libraries; the first clip does.
TEST_F(VideoPlaybackTest, TheDecoderIsLoadedWithTheFirstClipNotAtTheStart) {
  using test_support::Fails;
  test_support::ExpectInAFreshProcess([&] {
    const bool held = [&] {
      if (test_support::LibraryLoaded("libavformat.so")) return Fails("loaded before any clip");
      Open("clip.mkv");
      if (!FramesUntil([&] { return Count("video_start") == 1; })) return Fails("the clip did not start");
      return test_support::LibraryLoaded("libavformat.so") || Fails("not loaded after the clip");
    }();
    fs::remove_all(bundle);  // the fresh process's own folder: it exits before its TearDown
    return held;
  });
}

TEST_F(VideoPlaybackTest, AClipOpensStartsAndDrawsItsColoursInOrder) {
  Open("clip.mkv");
  const double first = Call("video_get_status");
  EXPECT_TRUE(first == 1 || first == 2) << first;
  ASSERT_TRUE(FramesUntil([&] { return Count("video_start") == 1; }));
  EXPECT_EQ(Call("video_get_status"), 2);
  EXPECT_NEAR(Call("video_get_duration"), 2000, 50);
  EXPECT_EQ(Call("video_get_format"), 0);
  EXPECT_EQ(Call("video_get_volume"), 1);

  // The first draw makes the 1 x 1 surface, then the clip's size; every draw answers the surface.
  const std::vector<double> r = Draw();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(r[2], -1);
  EXPECT_EQ(Surface_GetWidth(int32_t(r[1])), test_clip::kWidth);
  EXPECT_EQ(Surface_GetHeight(int32_t(r[1])), test_clip::kHeight);
  const std::string log = DebugText();
  const size_t small = log.find("Surface Created!!! ");
  const size_t sized = log.find("; W: 64 H: 48\n");
  EXPECT_NE(small, std::string::npos) << log;
  EXPECT_NE(log.find("CreateBuffer!!! "), std::string::npos) << log;
  EXPECT_NE(log.find("Surface Free"), std::string::npos) << log;
  EXPECT_NE(log.find("; size: 12288\n"), std::string::npos) << log;
  EXPECT_LT(small, sized) << log;

  // The colours come in the clip's order.
  int last = -1;
  std::vector<int> seen;
  ASSERT_TRUE(FramesUntil([&] {
    const int c = DrawnColour();
    if (c >= 0 && c != last) seen.push_back(last = c);
    return c >= 3;
  }));
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]) << "colours out of order";
  EXPECT_EQ(Count("video_end"), 0);
}

TEST_F(VideoPlaybackTest, PauseResumeAndSeekLandNearTheAskedFrame) {
  Open("clip.mkv");
  ASSERT_TRUE(FramesUntil([&] { return Count("video_start") == 1; }));
  Call("video_pause");
  ASSERT_TRUE(FramesUntil([&] { return Call("video_get_status") == 3; }));
  const double paused = Call("video_get_position");
  Call("video_resume");
  ASSERT_TRUE(FramesUntil([&] { return Count("video_start") == 2; })) << "a resume starts again";
  EXPECT_EQ(Call("video_get_status"), 2);
  EXPECT_GE(Call("video_get_position"), paused);

  // One second is frame 25, the first of colour 5.
  Call("video_seek_to", {Number(1000)});
  ASSERT_TRUE(FramesUntil([&] { return Count("video_start") == 3; })) << "a seek starts again";
  const int colour = DrawnColour();
  EXPECT_TRUE(colour == 5 || colour == 6) << colour;
  EXPECT_GE(Call("video_get_position"), 1000);
}

TEST_F(VideoPlaybackTest, ALoopingClipStartsAgainAndNeverEnds) {
  Call("video_enable_loop", {Number(1)});
  EXPECT_EQ(Call("video_is_looping"), 0) << "no player yet: nothing happens";
  Open("clip.mkv");
  Call("video_enable_loop", {Number(1)});
  EXPECT_EQ(Call("video_is_looping"), 1);
  ASSERT_TRUE(FramesUntil([&] { return Count("video_start") == 1; }));
  Call("video_seek_to", {Number(1800)});
  // The seek's start, then the restart at the end.
  ASSERT_TRUE(FramesUntil([&] { return Count("video_start") == 3; }));
  ASSERT_TRUE(ShowsColour(0)) << "the clip plays from its beginning again";
  EXPECT_EQ(Count("video_end"), 0);
  EXPECT_EQ(Call("video_get_status"), 2);
}

TEST_F(VideoPlaybackTest, CloseEndsThePlayerAndFreesItsSurfaceAndBuffer) {
  Open("clip.mkv");
  ASSERT_TRUE(FramesUntil([&] { return Count("video_start") == 1; }));
  ASSERT_TRUE(ShowsColour(0));
  const std::vector<double> drawn = Draw();
  const int32_t surface = int32_t(drawn[1]);
  ASSERT_TRUE(Surface_Exists(surface));

  // A second open while one plays is refused and changes nothing.
  Open("clip.mkv");
  EXPECT_NE(DebugText().find("Please close video player before attempting to play a new one\n"),
            std::string::npos);
  EXPECT_EQ(Call("video_get_status"), 2);

  Call("video_close");
  ASSERT_TRUE(FramesUntil([&] { return Count("video_end") == 1; }));
  EXPECT_EQ(Call("video_get_status"), 0);
  EXPECT_EQ(Draw(), (std::vector<double>{-1, -1, -1}));
  EXPECT_FALSE(Surface_Exists(surface));
  EXPECT_EQ(Buffer_CountLive(nullptr, nullptr), 0) << "the pixel buffer is deleted";

  // The player is reused for the next clip.
  Open("clip.mkv");
  ASSERT_TRUE(FramesUntil([&] { return Count("video_start") == 2; }));
  EXPECT_EQ(DebugText().find("Video player being freed"), std::string::npos);
}

TEST_F(VideoPlaybackTest, MissingRefusedAndBrokenInputsFailAsAFailedOpen) {
  // Each is refused at the open (a real clip outside the bundle too): the player is freed, its
  // status is 0 and nothing is drawn.
  std::ofstream(bundle / "garbage.mkv") << "not a video at all";
  for (const char* name : {"missing.mkv", "ftp://127.0.0.1/clip.mkv", "garbage.mkv", test_paths::TestClip()}) {
    const size_t mark = DebugText().size();
    Open(name);
    EXPECT_NE(DebugText().find("Video player being freed\n", mark), std::string::npos) << name;
    EXPECT_EQ(g_VideoPlayer, nullptr) << name;
    EXPECT_EQ(Call("video_get_status"), 0) << name;
    EXPECT_EQ(Draw(), (std::vector<double>{-1, -1, -1})) << name;
  }

  // A clip cut off half-way still reaches the end and closes.
  const std::uintmax_t size = fs::file_size(bundle / "clip.mkv");
  std::vector<char> bytes(size / 2);
  std::ifstream(bundle / "clip.mkv", std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
  std::ofstream(bundle / "cut.mkv", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  Open("cut.mkv");
  ASSERT_TRUE(FramesUntil([&] { return Count("video_end") == 1; }));
  EXPECT_EQ(Call("video_get_status"), 0);
}

TEST_F(VideoPlaybackTest, AClipPlaysFromAnHttpUrl) {
  const std::string clip = test_files::ReadFile(test_paths::TestClip());
  test_http::LocalHttpServer server([&](const test_http::Request&, test_http::LocalHttpServer&) {
    test_http::Response r;
    r.headers = {{"Content-Type", "video/x-matroska"}};
    r.body = clip;
    return r;
  });
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/clip.mkv";
  Open(url.c_str());
  ASSERT_NE(g_VideoPlayer, nullptr) << DebugText();
  ASSERT_TRUE(FramesUntil([&] { return Count("video_start") == 1; }));
  ASSERT_TRUE(ShowsColour(1));
  Call("video_close");
  ASSERT_TRUE(FramesUntil([&] { return Count("video_end") == 1; }));
}

}  // namespace
