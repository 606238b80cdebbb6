// From the map into a battle and back, on the default data through the real start-up, played by
// the mouse: a new game's hero on a caves floor that the generation scripts build, a weasel put
// beside the hero's room as the floor's enemy placement puts one, the pointer on its room (one
// autosave) and a click that sends the hero there, the shutters closing into the battle room
// against that weasel, the fight won by dice drags and wound clicks, and the map entered again as
// the spoils room's leave button enters it: the same floor, the hero in the weasel's cell, the
// weasel gone and counted, the snapshot written. The frames show the hero's room on the map
// before and after; in a window too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/map/MapByMouse.h"
#include "tests/game/map/TileTestSupport.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

namespace {

namespace fs = std::filesystem;
using ksl::Value;
using game_test::CallBuiltin;

constexpr int32_t kMapRoom = 3, kBattleRoom = 4, kVictoryRoom = 5;
constexpr int32_t kObjMap = 78, kObjRoom = 66, kObjStructure = 54;
constexpr int32_t kObjDoor = 55, kObjWall = 68, kObjFloor = 61, kObjInvBtn = 90;
constexpr int32_t kSmokeBomb = 97;
constexpr int32_t kObjLightning = 7;
constexpr int32_t kObjSaver = 58;
constexpr uint32_t kFloorSeed = 11;
constexpr uint32_t kFightSeed = 4;

Value Script(const char* name, std::initializer_list<Value> arguments, CInstance* self = nullptr) {
  return game_test::CallScript(game_test::ScriptNamed(name), arguments, static_cast<KVObjectBase*>(self));
}
Value Field(const Value& instance, const char* name) { return CallBuiltin("variable_instance_get", {instance, name}); }

// What the floor is made of: its room records and the cells of its wall and floor tilemaps.
struct FloorState {
  std::vector<std::string> rooms;  // "id x,y" per room record
  std::vector<double> walls, floors;
  bool operator==(const FloorState&) const = default;
};

class MapBattleRun : public battle_test::PlayedFight {
 protected:
  MapBattleRun() : PlayedFight("kv_map_battle") {}
  // The enemy's values go before the game that holds what they refer to.
  void TearDown() override {
    weasel = Value();
    stats = Value();
    PlayedFight::TearDown();
  }

  CInstance* Controller() const { return run->Instances(kObjMap).back(); }
  CInstance* InstanceOf(const Value& id) const {
    for (CInstance* i : run->Instances(kObjStructure)) {
      if (i->id == id.Int()) return i;
    }
    return nullptr;
  }
  Value Cell(const char* grid, int32_t x, int32_t y) const {
    return game_test::ArrayAt(game_test::ArrayAt(run->Global(grid), x), y);
  }
  Value RoomAt(int32_t x, int32_t y) const { return CallBuiltin("instance_position", {x * 24, y * 24, kObjRoom}); }

  // A new game's hero on the first challenge floor of the caves; the floor
  // built through the generation scripts as the map controller runs them.
  void StartOnAFloor() {
    StartWithANewHero(kFightSeed);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(map_mouse::BuildAFloor(*run, 0, kFloorSeed)) << "the floor is built";
  }

  // A lit room beside the hero's (one his room opens onto) that holds an enemy the floor's
  // placement put down; -1 for none. Sets `weasel`, `stats` and `name` to that enemy's.
  Value EnemyBeside() {
    const int32_t hx = run->Global("g_hero_x").Int(), hy = run->Global("g_hero_y").Int();
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int32_t x = hx + dx, y = hy + dy;
      if (x < 0 || y < 0 || x > 8 || y > 8 || Cell("g_types", x, y).Real() != 30) continue;
      const Value room = RoomAt(x, y);
      const Value enemy = Script("find_current_room", {30, x, y});
      if (room.Real() < 0 || enemy.Real() < 0 || !Field(room, "lit").Truth()) continue;
      weasel = enemy;
      stats = Field(enemy, "stats");
      name = Field(enemy, "name").Text();
      return room;
    }
    return -1;
  }
  // The hero walks by clicks through empty lit rooms, each one not yet visited, until an enemy
  // stands beside him. Answers the enemy's room, or -1.
  Value WalkToAnEnemy() {
    std::vector<int32_t> visited{run->Global("g_hero_x").Int() * 10 + run->Global("g_hero_y").Int()};
    for (int32_t step = 0; step < 30; ++step) {
      if (const Value room = EnemyBeside(); room.Real() >= 0) return room;
      const int32_t hx = run->Global("g_hero_x").Int(), hy = run->Global("g_hero_y").Int();
      Value next = -1;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int32_t x = hx + dx, y = hy + dy;
        if (x < 0 || y < 0 || x > 8 || y > 8 || Cell("g_types", x, y).Real() != -1) continue;
        if (std::find(visited.begin(), visited.end(), x * 10 + y) != visited.end()) continue;
        const Value room = RoomAt(x, y);
        if (room.Real() >= 0 && Field(room, "lit").Truth() && next.Real() < 0) next = room;
      }
      if (next.Real() < 0) return -1;
      ClickTheRoom(next);
      run->Frames(60);  // the figure teleports and the camera follows
      visited.push_back(run->Global("g_hero_x").Int() * 10 + run->Global("g_hero_y").Int());
    }
    return -1;
  }

  FloorState Floor() const {
    FloorState f;
    for (CInstance* r : run->Instances(kObjRoom)) {
      f.rooms.push_back(std::to_string(r->id) + " " + std::to_string(int32_t(r->x)) + "," + std::to_string(int32_t(r->y)));
    }
    for (int32_t x = 0; x < 80; ++x) {
      for (int32_t y = 0; y < 67; ++y) {
        f.walls.push_back(CallBuiltin("tilemap_get", {run->Global("g_wall_tilemap"), x, y}).Real());
        f.floors.push_back(CallBuiltin("tilemap_get", {run->Global("g_floor_tilemap"), x, y}).Real());
      }
    }
    return f;
  }

  // The share of the view's middle (where the hero's spot stands) that shows something else than
  // the caves' background: the tiles of the hero's room.
  double MiddleShown(const char* name) const {
    map_mouse::ViewFrame frame;
    EXPECT_TRUE(frame.Write(*run, (dir / name).string())) << name;
    if (frame.width <= 0) return 0;
    int32_t other = 0, all = 0;
    for (int32_t y = 135 - 10; y < 135 + 10; ++y) {
      for (int32_t x = 240 - 10; x < 240 + 10; ++x) {
        const uint8_t* p = frame.At(x, y);
        other += (p[0] != 48 || p[1] != 29 || p[2] != 25) ? 1 : 0;
        ++all;
      }
    }
    return double(other) / all;
  }


  bool PointAt(const Value& room) { return map_mouse::PointAt(*run, room); }
  // The player points at the room and clicks it.
  void ClickTheRoom(const Value& room) { ASSERT_TRUE(map_mouse::ClickTheRoom(*run, room)) << "the room is hovered"; }
  bool FramesUntilRoom(int32_t room, int32_t limit) {
    for (int32_t i = 0; i < limit && run->Running() && run->Room() != room; ++i) run->Frames(1);
    return run->Room() == room;
  }
  // Plays the fight by the mouse until the battle room is left.
  void PlayTheFight() {
    for (int32_t frame = 0; frame < 4000 && run->Running() && run->Room() == kBattleRoom; ++frame) {
      if (!PlayOneMove()) Watch(1);
    }
  }
  fs::path Snapshot() const { return fs::path(LoadSave_SaveArea()) / "map.hlm"; }

  Value weasel, stats;
  std::string name;  // the enemy's
};

TEST_F(MapBattleRun, TheHeroMeetsTheWeaselWinsAndComesBackToTheSameFloor) {
  StartOnAFloor();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(MiddleShown("map_before.png"), 0.5) << "the hero's room shows";
  const Value room = WalkToAnEnemy();
  ASSERT_GE(room.Real(), 0);
  EXPECT_EQ(run->Instances(kObjLightning).size(), 1u) << "the map room's lighting object";
  const FloorState before = Floor();
  const int32_t ex = Field(room, "xpos").Int(), ey = Field(room, "ypos").Int();
  fs::remove(Snapshot());

  run->Seed(kFightSeed);
  const double beaten = run->Global("g_total_enemies").Real();
  ASSERT_TRUE(PointAt(room)) << "the lit room beside the hero is hovered";
  EXPECT_EQ(run->Global("room_hover_saved_on"), room) << "the hover before a fight asks for a save";
  EXPECT_TRUE(CallBuiltin("instance_exists", {kObjSaver}).Truth()) << "the autosave runs";
  run->Frames(30);
  EXPECT_FALSE(CallBuiltin("instance_exists", {kObjSaver}).Truth()) << "one save, not one per frame";
  run->MousePress();
  run->Frames(1);
  run->MouseRelease();
  EXPECT_TRUE(run->Variable(Controller(), "teleporting").Truth()) << "the figure teleports";
  EXPECT_EQ(run->Global("room_hover_saved_on").Real(), -1) << "the entry forgets the save";
  EXPECT_TRUE(Field(room, "lit").Truth());
  EXPECT_FALSE(Cell("g_fog", ex, ey).Truth()) << "the fog lifts from the weasel's cell";
  EXPECT_TRUE(fs::exists(Snapshot())) << "the map snapshot is written as the battle starts";
  ASSERT_TRUE(FramesUntilRoom(kBattleRoom, 300)) << "the shutters close into the battle room";
  EXPECT_EQ(std::string(game_test::ArrayAt(run->Global("g_character_name"), 1).Text()), name);
  EXPECT_EQ(game_test::ArrayAt(run->Global("g_life"), 1).Real(), game_test::ArrayAt(stats, 5).Real())
      << "the weasel's lives";
  for (int32_t stat = 0; stat < 4; ++stat) {
    EXPECT_EQ(battle::At(run->Global("g_base_value"), stat, 1).Real(), game_test::ArrayAt(stats, stat).Real()) << stat;
  }

  PlayTheFight();
  ASSERT_EQ(run->Room(), kVictoryRoom) << "the weasel falls";
  EXPECT_GT(tally.heroHits, 0);
  run->Frames(60);

  // The spoils room's leave button: to the map, the spoils left behind.
  CallBuiltin("room_goto", {kMapRoom});
  Script("inv_init", {1});
  ASSERT_TRUE(FramesUntilRoom(kMapRoom, 10));
  EXPECT_EQ(ksl::Member(static_cast<KVObjectBase*>(Controller()), Variable_GetSlotForName("alarm"), 6).Get().Real(), 1)
      << "the map's checks after a battle are due";
  run->Frames(60);
  EXPECT_TRUE(Floor() == before) << "the same floor: its rooms and tiles";
  EXPECT_EQ(run->Global("g_hero_x").Real(), ex);
  EXPECT_EQ(run->Global("g_hero_y").Real(), ey);
  EXPECT_GT(MiddleShown("map_after.png"), 0.5) << "the weasel's room shows round the hero";
  EXPECT_FALSE(CallBuiltin("instance_exists", {weasel}).Truth()) << "the beaten weasel is gone";
  EXPECT_EQ(Cell("g_types", ex, ey).Real(), -1) << "its cell is empty";
  EXPECT_EQ(run->Global("g_total_enemies").Real(), beaten + 1) << "and counted";
  EXPECT_EQ(run->Instances(kObjLightning).size(), 1u) << "made once: the map room is kept";
}

// A second run flees: a smoke bomb from the hero's bag, used by two clicks on its slot in the
// fight, and the game controller's fade brings the hero back onto the same floor.
TEST_F(MapBattleRun, ASmokeBombFleesTheBattleBackToTheSameFloor) {
  StartOnAFloor();
  ASSERT_FALSE(HasFatalFailure());
  Script("inv_push", {2, kSmokeBomb});  // the first class's bag
  const Value room = WalkToAnEnemy();
  ASSERT_GE(room.Real(), 0);
  const FloorState before = Floor();
  run->Seed(kFightSeed);
  ClickTheRoom(room);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(FramesUntilRoom(kBattleRoom, 300));
  CInstance* bomb = nullptr;
  for (int32_t frame = 0; frame < 2000 && run->Running() && run->Room() == kBattleRoom && bomb == nullptr; ++frame) {
    if (Flag("draft") && !Flag("g_paused")) {
      for (CInstance* b : run->Instances(kObjInvBtn)) {
        if (run->Variable(b, "alignment").Real() == 2 && run->Variable(b, "ind").Real() == kSmokeBomb &&
            run->Variable(b, "active").Truth()) {
          bomb = b;
        }
      }
    }
    if (bomb == nullptr) Watch(1);
  }
  ASSERT_NE(bomb, nullptr) << "the smoke bomb's slot shows in the fight";
  const Point at = Middle(bomb);
  Drag(at, at);  // the item's menu
  Drag(at, at);  // used
  EXPECT_TRUE(run->Global("smoke_bomb_used").Truth());
  ASSERT_TRUE(FramesUntilRoom(kMapRoom, 600)) << "the fade leads back to the map";
  run->Frames(30);
  EXPECT_TRUE(Floor() == before) << "the same floor: its rooms and tiles";
  EXPECT_EQ(run->Global("g_hero_x").Real(), Field(room, "xpos").Real());
  ASSERT_TRUE(CallBuiltin("instance_exists", {weasel}).Truth()) << "the weasel fled from stays";
  EXPECT_TRUE(Field(weasel, "visible").Truth());
  EXPECT_EQ(game_test::ArrayAt(Field(weasel, "stats"), 4).Real(), battle::At(run->Global("g_stat_value"), 4, 1).Real());
  EXPECT_EQ(Field(weasel, "wounded").Real(), game_test::ArrayAt(run->Global("g_wounds"), 1).Real()) << "with its wounds";
  EXPECT_EQ(Cell("g_types", Field(room, "xpos").Int(), Field(room, "ypos").Int()).Real(), 30);
  EXPECT_FALSE(run->Global("smoke_bomb_used").Truth()) << "the flight is settled";
}

// In a real window: the map shows the hero's room, and the hero's entry into the weasel's room
// closes the shutters into the battle room.
TEST_F(MapBattleRun, TheShuttersCloseFromTheMapIntoTheBattleInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  StartOnAFloor();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(MiddleShown("window_map.png"), 0.5) << "the hero's room shows";
  const Value room = WalkToAnEnemy();
  ASSERT_GE(room.Real(), 0);
  ClickTheRoom(room);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(FramesUntilRoom(kBattleRoom, 300));
}

}  // namespace
