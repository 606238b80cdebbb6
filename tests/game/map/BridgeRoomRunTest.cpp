// A bridge room played by the mouse on the default data through the real start-up: a test layout
// of a start, a bridge room and the stairs built by the map's own step; the player points at the
// bridge room and clicks it, then the room beyond; the bridge room collapses behind the hero, its
// bridges fall one after another, the nearest to the hero first, with a sound each, and the
// room no longer hovers. The frame shows the fallen bridges; in a window too.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "tests/game/map/FloorBuildSupport.h"
#include "tests/game/map/MapPointer.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

namespace floor_test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kBridge = 37, kStructure = 54;
constexpr const char* kLayout = "1\n@aE\n#\n───\n";

class BridgeRoomRun : public FloorBuild {
 protected:
  void SetUp() override {
    FloorBuild::SetUp();
    if (!run) return;
    run->LogInsteadOf<"save_game">();
    run->LogInsteadOf<"bgm_zone_play">();
  }
  // The layout's floor built by the map's step, the pointer resting and the camera settled.
  void BuildTheFloor() {
    WriteSaveFile("Q5F1.txt", kLayout);
    FloorSetup setup;
    setup.quest = 5;
    setup.progression = 1000;
    ASSERT_TRUE(BuildByFrames(setup));
    run->MouseMove(240, 135);
    run->Frames(60);
  }
  Value Camera() const { return run->Variable(Controller(), "camera"); }
  bool PointAt(const Value& room) { return PointAtRoom(*run, room); }
  void Click() { ClickMouse(*run); }
  std::vector<CInstance*> Bridges() const {
    std::vector<CInstance*> out;
    for (CInstance* b : run->Instances(kBridge)) out.push_back(b);
    return out;
  }
  // The share of the cell's pixels that differ between two frames read back.
  double Changed(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int32_t width, double sx,
                 double sy) const {
    const double scale = width / 480.0;
    int32_t changed = 0, all = 0;
    for (int32_t y = 2; y < 22; ++y) {
      for (int32_t x = 2; x < 22; ++x) {
        const size_t at = (size_t((sy + y) * scale) * size_t(width) + size_t((sx + x) * scale)) * 4;
        if (at + 3 >= before.size() || at + 3 >= after.size()) continue;
        changed += std::equal(&before[at], &before[at] + 3, &after[at]) ? 0 : 1;
        ++all;
      }
    }
    return all ? double(changed) / all : 0;
  }
  std::vector<uint8_t> Frame(const char* name, int32_t* width) const {
    const fs::path png = fs::path(run->DataHome()) / name;
    EXPECT_TRUE(run->WriteFramePng(png.string()));
    int32_t height = 0;
    return test_png::Read(png, width, &height);
  }

  // The hero clicks into the bridge room and then into the room beyond; what the player saw of
  // the bridge nearest the room beyond (not on a door) before and after.
  void CrossTheBridgeRoom() {
    BuildTheFloor();
    ASSERT_FALSE(HasFatalFailure());
    bridgeRoom = RoomAt(1, 0);
    beyond = RoomAt(2, 0);
    ASSERT_TRUE(Is(bridgeRoom) && Is(beyond));
    ASSERT_EQ(GridAt("g_types", 1, 0).Real(), 8) << "the bridge room";
    for (CInstance* b : Bridges()) {
      if (run->Variable(b, "parent_room") == bridgeRoom) bridges.push_back(b);
    }
    ASSERT_GE(bridges.size(), 2u) << "the crossing's bridges";
    ASSERT_TRUE(PointAt(bridgeRoom)) << "the bridge room is hovered";
    Click();
    run->Frames(60);
    ASSERT_EQ(run->Global("g_hero_x").Real(), 1) << "the hero stands on the bridges";
    for (CInstance* b : bridges) EXPECT_EQ(run->Variable(b, "fall").Real(), 0) << "standing while he is on them";

    run->LogInsteadOf<"sound_play">();
    Mark();
    ASSERT_TRUE(PointAt(beyond)) << "the room beyond is hovered";
    const double hx = Field(beyond, "hero_xpos").Real(), hy = Field(beyond, "hero_ypos").Real();
    for (CInstance* b : bridges) {
      if (Is(CallBuiltin("instance_position", {b->x + 12, b->y + 12, kDoorObject}))) continue;
      if (watched == nullptr || std::hypot(b->x - hx, b->y - hy) < std::hypot(watched->x - hx, watched->y - hy)) watched = b;
    }
    ASSERT_NE(watched, nullptr);
    Click();
    for (int32_t frame = 1; frame <= 200; ++frame) {
      run->Frames(1);
      for (CInstance* b : bridges) {
        if (!fellAt.count(b) && run->Variable(b, "fall").Truth()) fellAt[b] = frame;
      }
    }
  }
  // The watched bridge's cell on the screen: the share of it that its picture covers (the frame
  // read with the bridge and again with it hidden), and the sub-image it was last drawn with.
  double WatchedCellShown(int32_t* subImage) {
    const double vx = CallBuiltin("camera_get_view_x", {Camera()}).Real();
    const double vy = CallBuiltin("camera_get_view_y", {Camera()}).Real();
    *subImage = -1;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (std::string(d.record.call) == "draw_sprite_part" && d.record.x == watched->x && d.record.y == watched->y) {
        *subImage = d.record.frame;
      }
    }
    int32_t width = 0;
    const std::vector<uint8_t> shown = Frame("fallen.png", &width);
    const Value id = CallBuiltin("real", {Value(watched->id)});
    CallBuiltin("variable_instance_set", {id, "visible", false});
    run->Frames(1);
    const std::vector<uint8_t> hidden = Frame("hidden.png", &width);
    CallBuiltin("variable_instance_set", {id, "visible", true});
    run->Frames(1);
    return width > 0 ? Changed(hidden, shown, width, watched->x - vx, watched->y - vy) : 0;
  }

  Value bridgeRoom, beyond;
  std::vector<CInstance*> bridges;
  CInstance* watched = nullptr;
  std::map<CInstance*, int32_t> fellAt;  // the frame each bridge started to fall
};


TEST_F(BridgeRoomRun, CrossingTheBridgeRoomCollapsesItBehindTheHeroNearestBridgeFirst) {
  CrossTheBridgeRoom();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(run->Global("g_hero_x").Real(), 2);
  EXPECT_TRUE(Field(bridgeRoom, "collapsed").Truth()) << "the room collapsed behind him";
  ASSERT_EQ(fellAt.size(), bridges.size()) << "every bridge fell";
  const double hx = Field(beyond, "hero_xpos").Real(), hy = Field(beyond, "hero_ypos").Real();
  for (CInstance* a : bridges) {
    for (CInstance* b : bridges) {
      const double da = std::hypot(a->x - hx, a->y - hy), db = std::hypot(b->x - hx, b->y - hy);
      if (da + 24 < db) { EXPECT_LE(fellAt[a], fellAt[b]) << "the nearer falls first"; }
    }
    // A bridge on a door's cell is a picture of the floor tilemap: it draws, and so counts, nothing.
    const bool onDoor = Is(CallBuiltin("instance_position", {a->x + 12, a->y + 12, kDoorObject}));
    EXPECT_EQ(run->Variable(a, "fall").Real(), onDoor ? 1 : 21) << "fallen and held";
  }
  size_t sounds = 0;
  for (const std::string& c : Logged({"sound_play"})) sounds += c == "sound_play(37)" ? 1 : 0;
  EXPECT_GE(sounds, bridges.size()) << "each bridge sounds as it falls";

  // The fallen room is hovered no more.
  run->MouseMove(int32_t(watched->x) + 12, int32_t(watched->y) + 12);
  run->Frames(2);
  EXPECT_NE(run->Global("room_hover"), bridgeRoom);
  int32_t subImage = -1;
  EXPECT_GT(WatchedCellShown(&subImage), 0.2) << "the player sees the fallen bridge where it stood";
  EXPECT_EQ(subImage, 7) << "its last picture";
  EXPECT_TRUE(run->ScriptErrors().empty());
}

// In a real window: the same crossing, and the fallen bridge seen where it stood.
class BridgeRoomWindow : public BridgeRoomRun {
 protected:
  void SetUp() override {
    display = std::make_unique<TestDisplay>();
    if (!display->Available()) GTEST_SKIP() << "no display";
    BridgeRoomRun::SetUp();
  }
  std::unique_ptr<TestDisplay> display;
};

TEST_F(BridgeRoomWindow, TheBridgeRoomFallsBehindTheHeroInAWindowOnADisplay) {
  CrossTheBridgeRoom();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(Field(bridgeRoom, "collapsed").Truth());
  EXPECT_EQ(fellAt.size(), bridges.size());
  int32_t subImage = -1;
  EXPECT_GT(WatchedCellShown(&subImage), 0.2);
  EXPECT_EQ(subImage, 7);
}

}  // namespace
}  // namespace floor_test
