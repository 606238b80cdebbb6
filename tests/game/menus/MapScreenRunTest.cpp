// The map screen on the default data through the real start-up: a challenge run's map room, where
// W/A/S/D pan the view while the bar's buttons and the item slots keep their places on the screen;
// the frame shows the bar's buttons where they stood. In a window on a display, the keys reach
// the map's view and its buttons follow.
#include <algorithm>
#include <filesystem>

#include "tests/game/menus/ScreenTestSupport.h"
#include "tests/support/TestPng.h"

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
  // The scroll limits the floor's structures widen as they are placed.
  run->SetGlobal("g_max_scroll_right", 300);
  run->SetGlobal("g_max_scroll_bottom", 200);
  run->Frames(1);
  run->MouseMove(240, 135);
  run->Frames(1);
  Hold(' ', 1);  // Space shows the bar
  run->Frames(4);  // its bump runs out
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
  // The column's buttons on show and the wide bar button: drawn (not the floor's colour) and the
  // same pixels before and after the pan.
  const int scale = width / 480;
  const uint8_t* floor = &panned[(size_t(height / 2) * size_t(width) + size_t(width / 2)) * 4];
  for (const double type : {120, 121, 155, 173, 185}) {
    const Value b = Button(type);
    const int sx = int(X(b) - ViewX()) * scale, sy = int(Y(b) - ViewY()) * scale;
    bool drawn = false, same = true;
    for (int y = sy; y < sy + 16 * scale; ++y) {
      for (int x = sx; x < sx + 16 * scale; ++x) {
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
        drawn |= panned[at] != floor[0] || panned[at + 1] != floor[1] || panned[at + 2] != floor[2];
        same &= std::equal(&panned[at], &panned[at + 4], &first[at]);
      }
    }
    EXPECT_TRUE(drawn) << type;
    EXPECT_TRUE(same) << type;
  }
  EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
}

}  // namespace
}  // namespace screen_test
