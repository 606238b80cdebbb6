// The map controller's step on the default data through the real start-up: a challenge run in the
// map room takes Tab, W/A/S/D, the pointer at the view's edge and Space as the camera and the
// bottom bar's calls, and the development keys act only once the debug switch is on; the frame
// shows the zone's map. In a window on a display, the enemy test's key reaches the controller.
#include <filesystem>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/CallSequence.h"
#include "tests/game/map/FloorTestSupport.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

KV_VARIABLE(application_surface);
KV_VARIABLE(testing_text);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(surface_get_width);
KV_FUNCTION(room_goto);
KV_FUNCTION(array_create);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_debug_enabled);

namespace floor_test {
namespace {

using Strings = std::vector<std::string>;

#ifndef KV_DEVELOPMENT_KEYS
#error "the map's library says whether this build has the development keys"
#endif
// A release build has no development keys, whatever the switch says.
const std::string kBanner = KV_DEVELOPMENT_KEYS ? "Enemy Test: Weasel" : "";

constexpr int32_t kKeyTab = 9, kKeySpace = 32, kNumpad4 = 100;

class MapStepGame : public FloorRun {
 protected:
  // The keys held over one frame; the camera's and the bar's calls it made.
  Strings Frame(std::initializer_list<int32_t> keys = {}) {
    for (int32_t key : keys) run->KeyPress(key);
    Mark();
    run->Frames(1);
    for (int32_t key : keys) run->KeyRelease(key);
    return Logged({"set_camera", "toggle_bottom_bar"});
  }
  std::string Banner() const { return run->Variable(Controller(), "testing_text").Text(); }
};

TEST_F(MapStepGame, AChallengeRunsMapTakesTheCameraAndBarKeysAndTheDebugKeysOnlyWhenSwitchedOn) {
  FloorSetup setup;
  setup.challenge = true;
  run->LogInsteadOf<"set_camera">();  // the camera's and the bar's requests, as asked
  run->LogInsteadOf<"toggle_bottom_bar">();
  Enter(setup);
  run->Frames(1);
  run->MouseMove(240, 135);
  EXPECT_EQ(Frame(), Strings{});
  EXPECT_EQ(run->Global("cam_mode").Real(), 1) << "every map controller starts scrolling freely";

  // Tab: the view follows the hero; the keys then take it over, each key one move.
  Frame({kKeyTab});
  EXPECT_EQ(run->Global("cam_mode").Real(), 0);
  EXPECT_EQ(Frame({'A', 'D', 'W', 'S'}),
            (Strings{"set_camera(-6,0)", "set_camera(6,0)", "set_camera(0,-6)", "set_camera(0,6)"}));
  EXPECT_EQ(run->Variable(Controller(), "camera_scroll_mode").Real(), 1);
  Frame();
  // Tab again, and the pointer at the left edge scrolls the free view.
  Frame({kKeyTab});
  EXPECT_EQ(run->Global("cam_mode").Real(), 1);
  run->MouseMove(3, 135);
  EXPECT_EQ(Frame(), Strings{"set_camera(-2,0)"});
  run->MouseMove(240, 135);
  Frame();
  EXPECT_EQ(Frame({kKeySpace}), Strings{"toggle_bottom_bar()"});

  // The enemy test's key: nothing until the debug switch is on.
  Frame({kNumpad4});
  Frame();
  EXPECT_EQ(Banner(), "");
  EXPECT_EQ(run->Global("test_current_enemy").Real(), -4);
  run->SetGlobal("g_debug_enabled", true);
  Frame({kNumpad4});
  Frame();
  EXPECT_EQ(Banner(), kBanner);
  EXPECT_EQ(run->Global("test_current_enemy").Kind() == KIND_STRING, KV_DEVELOPMENT_KEYS != 0);
  run->SetGlobal("g_debug_enabled", false);

  // What the player sees under the darkness: the caves' map under the view.
  SeeUnderTheDarkness();
  const std::filesystem::path png = std::filesystem::path(run->DataHome()) / "map_step.png";
  ASSERT_TRUE(run->WriteFramePng(png.string()));
  int width = 0, height = 0;
  const std::vector<uint8_t> rgba = test_png::Read(png, &width, &height);
  ASSERT_GT(width, 0);
  const uint8_t* centre = &rgba[(size_t(height / 2) * size_t(width) + size_t(width / 2)) * 4];
  EXPECT_EQ(int(centre[0]), 48);
  EXPECT_EQ(int(centre[1]), 29);
  EXPECT_EQ(int(centre[2]), 25);
  EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
}

// In a window: the map room entered after the start, the enemy test's key let go with the debug
// switch on; the banner's text and the map's colour reported.
void SendKey(uint32_t message, int32_t key, int64_t lparam) {
  host::SendWindowMessage(g_GameWindow.handle, message, uint64_t(key), lparam);
}

void AfterFrame() {
  static int32_t frame = 0;
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  ++frame;
  if (frame == 2) {
    ksl.global[v_g_current_zone] = 0;
    ksl.global[v_g_challenge_mode] = true;
    ksl.global[v_g_attack_number] = ksl.Call(f_array_create, 2, 3);
    ksl.Call(f_room_goto, kMapRoom);
  }
  if (frame == 3) SwitchTheDarknessOff(ksl);
  if (frame == 4) {
    ksl.global[v_g_debug_enabled] = true;
    SendKey(host::WM_KEYDOWN, kNumpad4, 1);
  }
  if (frame == 5) SendKey(host::WM_KEYUP, kNumpad4, int64_t(0xC0000001u));
  if (frame != 8) return;
  const ksl::Value surface = ksl::BuiltInVariable(v_application_surface);
  const int32_t middle = ksl.Call(f_surface_get_width, surface).Int() / 2;
  const double colour = ksl.Call(f_surface_getpixel_ext, surface, middle, middle / 2).Real();
  const ksl::Value banner = ksl.Instances(kObjMap)[v_testing_text].Get();
  const ksl::Value file = ksl.Call(f_file_text_open_write, "map_step.txt");
  ksl.Call(f_file_text_write_string, file, banner + ksl::Value(" ") + ksl.Call(f_string, double(uint32_t(colour) & 0xFFFFFFu)));
  ksl.Call(f_file_text_close, file);
}

TEST(MapStepWindow, TheEnemyTestsKeyReachesTheMapControllerOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_map_step_run");
  EXPECT_EXIT(kvrun_child::RunWithAfterFrame(folder, game_test::DefaultDataFile(), 8, AfterFrame, {"-inawindow"}),
              ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "map_step.txt");
  EXPECT_EQ(report, kBanner + " " + std::to_string(48 + 29 * 256 + 25 * 65536)) << kvrun_child::ReadText(folder.Log());
}

}  // namespace
}  // namespace floor_test
