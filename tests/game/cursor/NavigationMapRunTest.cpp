// The dungeon map played with a pad alone on a generated floor: the left stick flies the reticle
// onto a room beside the hero's and A walks the hero there; Y and the d-pad reach each button of
// the bottom bar; the right shoulder, select and X press the journal's, the overview's and the
// keys' buttons. The frame shows the reticle over the room it hovers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestPng.h"

namespace {

using ksl::Value;
using game_test::CallBuiltin;

constexpr int32_t kMapRoom = 3, kObjMap = 78, kObjRoom = 66, kObjFloor = 61, kObjControl = 76, kObjBtn = 84;
constexpr int32_t kObjJournalNew = 22, kObjMapUi = 75, kObjInvBtn = 90;
constexpr int32_t kPadA = 0x8001, kPadB = 0x8002, kPadX = 0x8003, kPadY = 0x8004, kPadSelect = 0x8009;
constexpr int32_t kPadRightShoulder = 0x8006;
constexpr int32_t kPadUp = 0x800D, kPadDown = 0x800E, kPadLeft = 0x800F, kPadRight = 0x8010;
constexpr int32_t kStickX = 0x8011, kStickY = 0x8012;
constexpr uint32_t kHeroSeed = 4, kFloorSeed = 7;

Value Field(const Value& instance, const char* name) { return CallBuiltin("variable_instance_get", {instance, name}); }

class NavigationMapRun : public battle_test::PlayedFight {
 protected:
  NavigationMapRun() : PlayedFight("kv_navigation_map") {}
  CInstance* Control() const { return run->Instances(kObjControl).front(); }
  Value Current() const { return run->Variable(Control(), "gp_current_btn"); }
  double Type(const Value& i) const {
    return i.Real() >= 0 && CallBuiltin("instance_exists", {i}).Truth() ? Field(i, "type").Real() : -1;
  }
  void Tap(int32_t button) {
    run->PadButton(0, button, true);
    run->Frames(3);
    run->PadButton(0, button, false);
    run->Frames(4);
  }
  // The first challenge floor of the oasis, built by the map controller's own steps.
  bool BuildTheFloor() {
    run->SetGlobal("g_challenge_mode", true);
    run->SetGlobal("g_dungeon_floor", 1);
    run->SetGlobal("g_current_zone", 0);
    run->SetGlobal("g_current_seed", 1234);
    run->SetGlobal("g_quick_save", false);
    run->Random().RandomizeSeed(kFloorSeed);
    run->EnterRoom(kMapRoom);
    run->SetGlobal("g_shop_size", 3);
    game_test::CallScript(game_test::ScriptNamed("generate_floor"), {true},
                          static_cast<KVObjectBase*>(run->Instances(kObjMap).back()));
    for (int32_t f = 0; f < 4000 && run->Global("g_fgeneration_phase").Real() != 0; ++f) run->Frames(1);
    run->Frames(120);
    return run->Global("g_fgeneration_phase").Real() == 0;
  }
  // A lit room beside the hero's; -1 for none.
  Value RoomBeside() const {
    const int32_t hx = run->Global("g_hero_x").Int(), hy = run->Global("g_hero_y").Int();
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int32_t x = hx + dx, y = hy + dy;
      if (x < 0 || y < 0 || x > 8 || y > 8) continue;
      const Value room = CallBuiltin("instance_position", {x * 24, y * 24, kObjRoom});
      if (room.Real() >= 0 && Field(room, "lit").Truth()) return room;
    }
    return -1;
  }
  // The valid targets of the screen, of the objects given.
  std::set<double> Seen(std::initializer_list<int32_t> objects) const {
    std::set<double> ids;
    for (int32_t object : objects) {
      for (CInstance* b : run->Instances(object)) {
        if (b->object_index != object) continue;
        if (game_test::CallScript(game_test::ScriptNamed("gp_is_valid_btn"), {b->id}, Control()).Truth()) ids.insert(b->id);
      }
    }
    return ids;
  }
  std::set<double> Sweep() {
    std::set<double> stood = {Current().Real()};
    for (int32_t button : {kPadRight, kPadUp, kPadLeft, kPadDown, kPadRight, kPadRight}) {
      for (int32_t i = 0; i < 8; ++i) {
        Tap(button);
        stood.insert(Current().Real());
      }
    }
    return stood;
  }
  // The left stick pushed toward the room point until the map hovers the room.
  bool FlyOnto(const Value& room, double tx, double ty) {
    for (int32_t f = 0; f < 300 && run->Global("room_hover") != room; ++f) {
      const double dx = tx - run->Global("gp_x_real").Real(), dy = ty - run->Global("gp_y_real").Real();
      const double d = std::max(1.0, std::hypot(dx, dy));
      run->PadAxis(0, kStickX, std::clamp(dx / d, -1.0, 1.0));
      run->PadAxis(0, kStickY, std::clamp(dy / d, -1.0, 1.0));
      run->Frames(1);
    }
    run->PadAxis(0, kStickX, 0);
    run->PadAxis(0, kStickY, 0);
    return run->Global("room_hover") == room;
  }
  bool Until(const std::function<bool()>& done, int32_t frames) {
    for (int32_t i = 0; i < frames && !done(); ++i) run->Frames(1);
    return done();
  }
};

TEST_F(NavigationMapRun, TheStickFliesTheReticleAWalksYAndTheDpadReachTheBarAndTheShortcutsPress) {
  StartWithANewHero(kHeroSeed, 1);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(BuildTheFloor()) << "the floor is built";
  ASSERT_TRUE(run->Global("g_gamepad_mode_enabled").Truth()) << "a pad at the start turns gamepad mode on";
  CInstance* map = run->Instances(kObjMap).back();

  // The stick flies the reticle onto a room beside the hero's; A walks the hero there.
  const Value room = RoomBeside();
  ASSERT_GE(room.Real(), 0) << "a lit room beside the hero's";
  CInstance* tile = nullptr;
  for (CInstance* t : run->Instances(kObjFloor)) {
    if (tile == nullptr && t->object_index == kObjFloor && run->Variable(t, "parent_room") == room &&
        run->Variable(t, "can_hover").Truth()) {
      tile = t;
    }
  }
  ASSERT_NE(tile, nullptr);
  ASSERT_TRUE(FlyOnto(room, tile->x + 12, tile->y + 12)) << "the stick never brought the reticle onto the room";
  const std::string png = (dir / "map.png").string();
  ASSERT_TRUE(run->WriteFramePng(png));
  int w = 0, h = 0;
  const std::vector<uint8_t> rgba = test_png::Read(png, &w, &h);
  ASSERT_GT(w, 0);
  const double vx = CallBuiltin("camera_get_view_x", {run->Variable(map, "camera")}).Real();
  const double vy = CallBuiltin("camera_get_view_y", {run->Variable(map, "camera")}).Real();
  // On the map the reticle is the free cursor drawn at the pointer: bright strokes round its point.
  const double px = run->Global("gp_x").Real() - vx, py = run->Global("gp_y").Real() - vy;
  const double scale = w / 480.0;
  int32_t bright = 0;
  for (int32_t y = int32_t((py - 6) * scale); y <= int32_t((py + 6) * scale); ++y) {
    for (int32_t x = int32_t((px - 6) * scale); x <= int32_t((px + 6) * scale); ++x) {
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const uint8_t* c = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      bright += c[0] > 220 && c[1] > 220 && c[2] > 220;
    }
  }
  EXPECT_GT(bright, 4) << "the reticle at its point over the hovered room";
  Tap(kPadA);
  ASSERT_TRUE(Until([&] { return CallBuiltin("instance_position", {run->Global("g_hero_x").Int() * 24,
                                                                    run->Global("g_hero_y").Int() * 24, kObjRoom}) == room; },
                    240)) << "A did not walk the hero there";

  // Y brings the bar up and the cursor onto it; the d-pad reaches each of its buttons.
  run->Frames(60);
  Tap(kPadY);
  ASSERT_TRUE(Until([&] { return run->Global("g_bottom_bar_visible").Truth(); }, 60)) << "Y brought no bar";
  run->Frames(20);
  const std::set<double> bar = Seen({kObjBtn, kObjInvBtn});
  ASSERT_FALSE(bar.empty());
  const std::set<double> stood = Sweep();
  for (double id : bar) EXPECT_TRUE(stood.count(id)) << "the bar's target of type " << Type(id) << " not reached";
  Tap(kPadY);
  ASSERT_TRUE(Until([&] { return !run->Global("g_bottom_bar_visible").Truth(); }, 60)) << "Y left the bar up";
  run->Frames(30);

  // The shortcuts: select the overview (173), the right shoulder the journal (134), X the keys (185).
  Tap(kPadSelect);
  EXPECT_TRUE(Until([&] { return !run->Instances(kObjMapUi).empty(); }, 60)) << "select opened no overview";
  Tap(kPadSelect);
  ASSERT_TRUE(Until([&] { return run->Instances(kObjMapUi).empty(); }, 120)) << "select left the overview open";
  run->Frames(30);
  Tap(kPadRightShoulder);
  EXPECT_TRUE(Until([&] { return !run->Instances(kObjJournalNew).empty(); }, 60)) << "the shoulder opened no journal";
  Tap(kPadB);
  ASSERT_TRUE(Until([&] { return run->Instances(kObjJournalNew).empty(); }, 180)) << "B left the journal open";
  run->Frames(30);
  // The keys' button is pressed only while the hero holds a key for a locked door here.
  bool keys = false;
  for (CInstance* k : run->Instances(kObjBtn)) keys |= run->Variable(k, "type").Real() == 185 && run->Variable(k, "active").Truth();
  if (keys) {
    const int32_t count = run->Global("g_key_count").Int();
    Tap(kPadX);
    EXPECT_TRUE(Until([&] { return run->Global("g_key_count").Int() < count; }, 60)) << "X used no key";
  }
}

}  // namespace
