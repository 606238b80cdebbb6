// The dungeon map played with a pad alone on a generated floor: the left stick flies the reticle
// onto a room beside the hero's and A walks the hero there; Y and the d-pad reach each button of
// the bottom bar; the right shoulder, select and X press the journal's, the overview's and the
// keys' buttons. The frame shows the reticle over the room it hovers. On a floor where a locked
// door stands by the room the hero walks into, X opens it with the hero's key.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>

#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/harness/MapReading.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestPng.h"

namespace {

using ksl::Value;
using game_test::CallBuiltin;
namespace screen = game_test::screen;

constexpr int32_t kMapRoom = 3, kObjMap = 78, kObjRoom = 66, kObjFloor = 61, kObjControl = 76, kObjBtn = 84;
constexpr int32_t kObjJournalNew = 22, kObjMapUi = 75, kObjInvBtn = 90, kObjDoor = 55;
constexpr int32_t kPadA = 0x8001, kPadB = 0x8002, kPadX = 0x8003, kPadY = 0x8004, kPadSelect = 0x8009;
constexpr int32_t kPadRightShoulder = 0x8006;
constexpr int32_t kPadUp = 0x800D, kPadDown = 0x800E, kPadLeft = 0x800F, kPadRight = 0x8010;
constexpr int32_t kStickX = 0x8011, kStickY = 0x8012;
constexpr uint32_t kHeroSeed = 4, kFloorSeed = 7;
// Three rooms in a row, each with its passages: the hero's, a plain room, and the stairs; the
// last section marks the two rooms whose door between them is locked.
constexpr const char* kLockedDoorLayout = "1\n@xE\n#\n──┘\n#\n#\n#\n#\n#\n#\n.xx\n";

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
  // A challenge floor.
  bool BuildTheFloor() {
    run->SetGlobal("g_challenge_mode", true);
    return Generate();
  }
  // A story floor of a layout of the test's own, in the run's save area where the game looks
  // first: the hero's room, a plain room east of it and, behind a locked door, the stairs.
  bool BuildTheLockedDoorFloor() {
    const std::filesystem::path folder = LoadSave_SaveArea();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Q5F1.txt", std::ios::binary) << kLockedDoorLayout;
    run->SetGlobal("g_challenge_mode", false);
    run->SetGlobal("g_current_quest", CallBuiltin("int64", {5}));
    run->SetGlobal("g_quest_progression", 1000);
    return Generate();
  }
  // The oasis's first floor built by the map controller's own steps.
  bool Generate() {
    run->SetGlobal("g_dungeon_floor", 1);
    run->SetGlobal("g_current_zone", 0);
    run->SetGlobal("g_current_seed", 1234);
    run->SetGlobal("g_quick_save", false);
    run->Random().RandomizeSeed(kFloorSeed);
    run->EnterRoom(kMapRoom);
    run->SetGlobal("g_shop_size", 3);
    game_test::CallScript(game_test::ScriptNamed("generate_floor"), {true},
                          static_cast<KVObjectBase*>(run->Instances(kObjMap).back()));
    // Built when the floor shows with the hero's figure on it and the build's screen gone (the
    // game's build phase only checks it).
    const bool built = Until([&] { return screen::FloorReady(*run); }, 4000);
    run->Frames(120);
    EXPECT_EQ(run->Global("g_fgeneration_phase").Real(), 0) << "the floor shows before it is built";
    return built;
  }
  Value RoomAt(int32_t x, int32_t y) const { return CallBuiltin("instance_position", {x * 24, y * 24, kObjRoom}); }
  // A lit room beside the hero's, as the screen shows them (the hero's room by his figure); -1
  // for none.
  Value RoomBeside() const {
    const screen::Cell hero = screen::HeroCell(*run);
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      CInstance* room = screen::RoomAt(*run, {hero.x + dx, hero.y + dy});
      if (room != nullptr && run->Variable(room, "lit").Truth()) return room->id;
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
  // The map lights the room as hovered with the pad's cursor, at (x, y), over one of its floor
  // tiles (the map lights only the room under the cursor).
  bool HoveredAt(const Value& room, double x, double y) const {
    bool over = false;
    for (CInstance* t : run->Instances(kObjFloor)) {
      over = over || (t->object_index == kObjFloor && run->Variable(t, "parent_room") == room && x >= t->x &&
                      x < t->x + 24 && y >= t->y && y < t->y + 24);
    }
    return over && screen::RoomHighlighted(*run, room);
  }
  // The left stick pushed from the pad's cursor drawn toward the room point until the map lights
  // the room as hovered under it.
  bool FlyOnto(const Value& room, double tx, double ty) {
    double x = 0, y = 0;
    bool seen = screen::PadCursorSeen(*run, &x, &y);
    bool hovered = seen && HoveredAt(room, x, y);
    for (int32_t f = 0; f < 300 && !hovered; ++f) {
      if (seen) {
        const double dx = tx - x, dy = ty - y;
        const double d = std::max(1.0, std::hypot(dx, dy));
        run->PadAxis(0, kStickX, std::clamp(dx / d, -1.0, 1.0));
        run->PadAxis(0, kStickY, std::clamp(dy / d, -1.0, 1.0));
      }
      run->Frames(1);
      seen = screen::PadCursorSeen(*run, &x, &y);
      hovered = seen && HoveredAt(room, x, y);
    }
    run->PadAxis(0, kStickX, 0);
    run->PadAxis(0, kStickY, 0);
    // The game's own hover only checks what the screen shows.
    if (hovered) {
      EXPECT_TRUE(run->Global("room_hover") == room) << "the map lights another room than it hovers";
    }
    return hovered;
  }
  bool Until(const std::function<bool()>& done, int32_t frames) {
    for (int32_t i = 0; i < frames && !done(); ++i) run->Frames(1);
    return done();
  }
  // The room of the hero's figure drawn; -1 while it does not show.
  Value HeroRoom() const {
    CInstance* room = screen::RoomAt(*run, screen::HeroCell(*run));
    return room != nullptr ? Value(room->id) : Value(-1);
  }
  // The stick flies the reticle onto one of the room's tiles (the frame, kept as `png`, shows the
  // reticle at its point there) and A walks the hero in.
  void WalkInto(const Value& room, const char* png) {
    CInstance* tile = nullptr;
    for (CInstance* t : run->Instances(kObjFloor)) {
      if (tile == nullptr && t->object_index == kObjFloor && run->Variable(t, "parent_room") == room &&
          run->Variable(t, "can_hover").Truth()) {
        tile = t;
      }
    }
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(FlyOnto(room, tile->x + 12, tile->y + 12)) << "the stick never brought the reticle onto the room";
    ExpectTheReticleAtItsPoint((dir / png).string());
    Tap(kPadA);
    ASSERT_TRUE(Until([&] { return HeroRoom() == room; }, 240)) << "A did not walk the hero there";
  }
  // On the map the reticle is the free cursor drawn at the pointer: bright strokes round its point.
  void ExpectTheReticleAtItsPoint(const std::string& png) {
    ASSERT_TRUE(run->WriteFramePng(png));
    int w = 0, h = 0;
    const std::vector<uint8_t> rgba = test_png::Read(png, &w, &h);
    ASSERT_GT(w, 0);
    CInstance* map = run->Instances(kObjMap).back();
    const double vx = CallBuiltin("camera_get_view_x", {run->Variable(map, "camera")}).Real();
    const double vy = CallBuiltin("camera_get_view_y", {run->Variable(map, "camera")}).Real();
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
  }
};

TEST_F(NavigationMapRun, TheStickFliesTheReticleAWalksYAndTheDpadReachTheBarAndTheShortcutsPress) {
  StartWithANewHero(kHeroSeed, 1);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(BuildTheFloor()) << "the floor is built";
  ASSERT_TRUE(run->Global("g_gamepad_mode_enabled").Truth()) << "a pad at the start turns gamepad mode on";

  // The stick flies the reticle onto a room beside the hero's; A walks the hero there.
  const Value room = RoomBeside();
  ASSERT_GE(room.Real(), 0) << "a lit room beside the hero's";
  WalkInto(room, "map.png");
  ASSERT_FALSE(HasFatalFailure());

  // Y brings the bar up and the cursor onto it; the d-pad reaches each of its buttons.
  run->Frames(60);
  Tap(kPadY);
  ASSERT_TRUE(Until([&] { return screen::BottomBarShown(*run); }, 60)) << "Y brought no bar";
  EXPECT_TRUE(run->Global("g_bottom_bar_visible").Truth()) << "the game's own bar is up";
  run->Frames(20);
  const std::set<double> bar = Seen({kObjBtn, kObjInvBtn});
  ASSERT_FALSE(bar.empty());
  const std::set<double> stood = Sweep();
  for (double id : bar) EXPECT_TRUE(stood.count(id)) << "the bar's target of type " << Type(id) << " not reached";
  Tap(kPadY);
  ASSERT_TRUE(Until([&] { return !screen::BottomBarShown(*run); }, 60)) << "Y left the bar up";
  EXPECT_FALSE(run->Global("g_bottom_bar_visible").Truth()) << "the game's own bar is down";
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

// On a floor where the hero, with a key, walks into a room with a locked door, X presses the
// keys' button: the key is spent and the door opens, joining the rooms on its two sides, and the
// hero walks through it.
TEST_F(NavigationMapRun, XOpensTheLockedDoorBesideTheHeroWithAKey) {
  StartWithANewHero(kHeroSeed, 1);
  ASSERT_FALSE(HasFatalFailure());
  run->SetGlobal("g_key_count", 1);  // the hero carries a key from an earlier floor
  ASSERT_TRUE(BuildTheLockedDoorFloor()) << "the floor is built";
  const Value beside = RoomAt(1, 0), beyond = RoomAt(2, 0);
  ASSERT_GE(beside.Real(), 0);
  ASSERT_GE(beyond.Real(), 0);
  CInstance* door = nullptr;
  for (CInstance* d : run->Instances(kObjDoor)) door = run->Variable(d, "locked").Truth() ? d : door;
  ASSERT_NE(door, nullptr) << "the layout's locked door";
  const auto joined = [&] {
    return CallBuiltin("ds_list_find_index", {Field(beside, "neighbours"), beyond}).Real() >= 0;
  };
  ASSERT_FALSE(joined()) << "the locked door keeps the rooms apart";

  WalkInto(beside, "door.png");
  ASSERT_FALSE(HasFatalFailure());
  CInstance* keys = nullptr;
  for (CInstance* b : run->Instances(kObjBtn)) keys = run->Variable(b, "type").Real() == 185 ? b : keys;
  ASSERT_NE(keys, nullptr) << "the keys' button";
  ASSERT_TRUE(Until([&] { return run->Variable(keys, "active").Truth(); }, 120)) << "the keys' button is not active";
  Tap(kPadX);
  EXPECT_TRUE(Until([&] { return run->Global("g_key_count").Int() == 0; }, 60)) << "X used no key";
  EXPECT_TRUE(run->Variable(door, "lock_opening").Truth()) << "the lock does not open";
  ASSERT_TRUE(joined()) << "the opened door joins the rooms";
  // The stick and A walk the hero through it.
  run->Frames(30);
  WalkInto(beyond, "through.png");
}

}  // namespace
