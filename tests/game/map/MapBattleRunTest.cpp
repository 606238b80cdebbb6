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
#include "tests/game/map/SeededFloorRun.h"
#include "tests/game/map/TileTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

namespace {

namespace fs = std::filesystem;
using namespace map_run;

constexpr int32_t kObjInvBtn = 90;
constexpr int32_t kSmokeBomb = 97;
constexpr int32_t kObjLightning = 7;
constexpr int32_t kObjSaver = 58;

// What the floor is made of: its room records and the cells of its wall and floor tilemaps.
struct FloorState {
  std::vector<std::string> rooms;  // "id x,y" per room record
  std::vector<double> walls, floors;
  bool operator==(const FloorState&) const = default;
};

// A fight the hero wins as the battle player plays it (the dazed burst of the first attack draws
// from the generator too).
constexpr uint32_t kWonFightSeed = 3;

class MapBattleRun : public map_run::SeededFloorRun {
 protected:
  // The walk and the fight read only the last frame's draws.
  MapBattleRun() : SeededFloorRun("kv_map_battle") { drawFramesKept = 1; }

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
    const fs::path path = dir / name;
    EXPECT_TRUE(run->WriteFramePng(path.string())) << name;
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> rgba = test_png::Read(path, &width, &height);
    if (width <= 0) return 0;
    const double scale = width / 480.0;
    int32_t other = 0, all = 0;
    for (int32_t y = 135 - 10; y < 135 + 10; ++y) {
      for (int32_t x = 240 - 10; x < 240 + 10; ++x) {
        const uint8_t* p = &rgba[(size_t(y * scale) * size_t(width) + size_t(x * scale)) * 4];
        other += (p[0] != 48 || p[1] != 29 || p[2] != 25) ? 1 : 0;
        ++all;
      }
    }
    return double(other) / all;
  }

  // Plays the fight by the mouse until the battle room is left.
  void PlayTheFight() {
    for (int32_t frame = 0; frame < 4000 && run->Running() && run->Room() == kBattleRoom; ++frame) {
      if (!PlayOneMove()) Watch(1);
    }
  }
  fs::path Snapshot() const { return fs::path(LoadSave_SaveArea()) / "map.hlm"; }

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

  run->Seed(kWonFightSeed);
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
    if (game_test::screen::DraftRolled(*run) && !StandsStill()) {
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
