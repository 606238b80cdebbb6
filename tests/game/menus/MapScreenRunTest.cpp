// The map screen on the default data through the real start-up: a challenge run's map room, where
// W/A/S/D pan the view while the bar's buttons and the item slots keep their places on the screen;
// the frame shows the bar's buttons where they stood. In a window on a display, the keys reach
// the map's view and its buttons follow.
#include <algorithm>
#include <filesystem>
#include <utility>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Win32/Window.h"
#include "tests/game/menus/ScreenTestSupport.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

KV_VARIABLE(camera);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(xstart);
KV_FUNCTION(room_goto);
KV_FUNCTION(array_create);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_max_scroll_right);
KV_GLOBAL(g_max_scroll_bottom);
KV_GLOBAL(g_max_scroll_left);
KV_GLOBAL(g_max_scroll_top);

namespace screen_test {
namespace {

class MapScreenGame : public ScreenRun {
 protected:
  // The screen place of every bar button and item slot, as a player sees it.
  std::vector<std::pair<double, double>> ScreenPlaces() const {
    std::vector<std::pair<double, double>> out;
    for (int32_t object : {kObjBtn, kObjInvBtn}) {
      for (CInstance* i : run->Instances(object)) {
        out.emplace_back(run->Variable(i, "x").Real() - ViewX(), run->Variable(i, "y").Real() - ViewY());
      }
    }
    return out;
  }
  void Hold(int32_t key, int32_t frames) {
    run->KeyPress(key);
    run->Frames(frames);
    run->KeyRelease(key);
    run->Frames(1);
  }
};

TEST_F(MapScreenGame, WasdPansTheViewWhileTheBarAndTheSlotsKeepTheirPlaces) {
  floor_test::FloorSetup setup;
  setup.challenge = true;
  Enter(setup);
  // The scroll limits the floor's structures widen as they are placed: the view's middle from
  // (240, 135) to (540, 335), the view from (0, 0) to (300, 200).
  run->SetGlobal("g_max_scroll_left", 240);
  run->SetGlobal("g_max_scroll_top", 135);
  run->SetGlobal("g_max_scroll_right", 540);
  run->SetGlobal("g_max_scroll_bottom", 335);
  run->Frames(1);
  run->MouseMove(240, 135);
  run->Frames(1);
  Hold(' ', 1);  // Space shows the bar
  run->Frames(4);  // its bump runs out
  // The first picture once no veil lies over the screen (the room comes in from black).
  const auto veiled = [&] {
    constexpr int32_t kSprFill = 1074;
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      const DrawRecord& r = d.record;
      if (r.sprite == kSprFill && r.alpha > 0 && r.alpha < 1 && r.xScale * r.yScale >= 480 * 270) return true;
    }
    return false;
  };
  for (int32_t i = 0; i < 120 && veiled(); ++i) run->Frames(1);
  EXPECT_TRUE(run->Global("g_bottom_bar_visible").Truth());
  const auto before = ScreenPlaces();
  ASSERT_GE(before.size(), 6u);
  const std::filesystem::path png = std::filesystem::path(run->DataHome()) / "map_screen.png";
  ASSERT_TRUE(run->WriteFramePng(png.string()));
  int width = 0, height = 0;
  const std::vector<uint8_t> first = test_png::Read(png, &width, &height);

  Hold('D', 10);
  Hold('S', 10);
  EXPECT_GT(ViewX(), 0);
  EXPECT_GT(ViewY(), 0);
  EXPECT_EQ(ScreenPlaces(), before);
  ASSERT_TRUE(run->WriteFramePng(png.string()));
  const std::vector<uint8_t> panned = test_png::Read(png, &width, &height);
  ASSERT_EQ(panned.size(), first.size());
  // The column's buttons on show and the wide bar button: drawn (not the floor's colour); the
  // column's icons the same pixels before and after the pan (the wide button shares its corner
  // with the gold's counter, drawn by others). Each column button's icon is looked at in its
  // middle, where it stands by its origin (beside the caption's panel); the wide button at its
  // corner's left 12 pixels, as its right edge falls on a half pixel.
  const int scale = width / 480;
  const uint8_t* floor = &panned[(size_t(height / 2) * size_t(width) + size_t(width / 2)) * 4];
  const std::pair<double, int32_t> kIcons[] = {{120, 641}, {121, 668}, {155, 1026}, {173, 136}, {185, -1}};
  for (const auto& [type, icon] : kIcons) {
    const Value b = Button(type);
    int sx = int(X(b) - ViewX()) * scale, sy = int(Y(b) - ViewY()) * scale;
    int across = 12 * scale, down = 16 * scale;
    if (icon >= 0) {
      sx += int(4 - game_test::CallBuiltin("sprite_get_xoffset", {icon}).Real()) * scale;
      sy += int(4 - game_test::CallBuiltin("sprite_get_yoffset", {icon}).Real()) * scale;
      across = down = 8 * scale;
    }
    bool drawn = false, same = true;
    for (int y = sy; y < sy + down; ++y) {
      for (int x = sx; x < sx + across; ++x) {
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
        drawn |= panned[at] != floor[0] || panned[at + 1] != floor[1] || panned[at + 2] != floor[2];
        same &= std::equal(&panned[at], &panned[at + 4], &first[at]);
      }
    }
    EXPECT_TRUE(drawn) << type;
    if (type != 185) { EXPECT_TRUE(same) << type; }
  }
  EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
}

// In a window: the map room entered after the start, D held over ten frames; the view's x and the
// column button's screen x reported.
constexpr int32_t kKeyD = 'D';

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
    ksl.Call(f_room_goto, kRoomMap);
  }
  if (frame == 3) {
    // The scroll limits the floor's structures widen as they are placed: the view from (0, 0)
    // to (300, 200).
    ksl.global[v_g_max_scroll_left] = 240;
    ksl.global[v_g_max_scroll_top] = 135;
    ksl.global[v_g_max_scroll_right] = 540;
    ksl.global[v_g_max_scroll_bottom] = 335;
  }
  if (frame == 4) SendKey(host::WM_KEYDOWN, kKeyD, 1);
  if (frame == 14) SendKey(host::WM_KEYUP, kKeyD, int64_t(0xC0000001u));
  if (frame != 16) return;
  const ksl::Value view = ksl.Call(f_camera_get_view_x, ksl.Instances(kObjMap)[v_camera].Get());
  ksl::Value onScreen = -1;
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == ksl::Value(121)) onScreen = ksl.self[v_x].Get() - view - ksl.self[v_xstart].Get();
  });
  const ksl::Value file = ksl.Call(f_file_text_open_write, "map_screen.txt");
  ksl.Call(f_file_text_write_string, file, ksl.Call(f_string, view) + ksl::Value(" ") + ksl.Call(f_string, onScreen));
  ksl.Call(f_file_text_close, file);
}

TEST(MapScreenWindow, TheKeysPanTheViewAndTheBarFollowsOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_map_screen_run");
  EXPECT_EXIT(kvrun_child::RunWithAfterFrame(folder, game_test::DefaultDataFile(), 16, AfterFrame, {"-inawindow"}),
              ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "map_screen.txt");
  const size_t space = report.find(' ');
  ASSERT_NE(space, std::string::npos) << kvrun_child::ReadText(folder.Log());
  EXPECT_GT(std::stod(report.substr(0, space)), 0) << report << ": the view moved right";
  EXPECT_EQ(report.substr(space + 1), "0") << report << ": the button stayed at its screen place";
}

}  // namespace
}  // namespace screen_test
