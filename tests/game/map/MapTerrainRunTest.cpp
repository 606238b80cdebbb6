// Seeded floors of the default data built through the real start-up and the map controller's own
// steps, in the oasis, the lava zone and the crypts: every deep floor, deep abyss, abyss, water
// and lava cell holds what its rule gives, recomputed here from where the cells stand. On the
// lava floor the hero's moves by clicks bring a volcano back to its first stage and its lava
// erupts; a whirlpool's spin, made as the controller's whirlpool exit makes it, holds the map's
// input until it lands. The frames show the terrain; in a window too.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/map/terrain/LavaFrame.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/harness/MapReading.h"
#include "tests/game/map/MapByMouse.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

namespace {

namespace fs = std::filesystem;
using ksl::Value;
using game_test::CallBuiltin;
using Spot = std::pair<int32_t, int32_t>;
using CellSet = std::set<Spot>;

constexpr int32_t kObjWater = 9, kObjLava = 25, kObjAbyss = 27, kObjSpin = 28, kObjDeepFloor = 48;
constexpr int32_t kObjDeepAbyss = 49, kObjStructure = 54, kObjDoor = 55, kObjRoom = 66, kObjWall = 68;
constexpr int32_t kObjFloor = 61, kObjDeepCorner = 70;
constexpr int32_t kVolcano = 23;
constexpr uint32_t kHeroSeed = 4;

Value Field(const Value& instance, const char* name) { return CallBuiltin("variable_instance_get", {instance, name}); }

// Where each kind of terrain stands on the built floor, by cell, with the values the rules read.
struct Terrain {
  std::map<Spot, CInstance*> deepFloors, deepAbysses, abysses, water, lava, floors;
  CellSet walls, doors;
};

int32_t Mask(const CellSet& present, Spot c) {  // the sides present: above 1, left 2, right 4, below 8
  const auto at = [&](int32_t dx, int32_t dy) { return present.count({c.first + dx, c.second + dy}) ? 1 : 0; };
  return at(0, -1) + 2 * at(-1, 0) + 4 * at(1, 0) + 8 * at(0, 1);
}
template <class Map>
CellSet CellsOf(const Map& m) {
  CellSet out;
  for (const auto& [cell, _] : m) out.insert(cell);
  return out;
}

class MapTerrainRun : public battle_test::PlayedFight {
 protected:
  MapTerrainRun() : PlayedFight("kv_map_terrain") {}

  // `volcanoes`: the floor's structures draw a volcano (the lava zone's volcanoes come from the
  // fixed floors' layouts; the generated floors' spawn table gives them no chance of their own).
  bool Build(int32_t zone, uint32_t seed, bool volcanoes = false) {
    StartWithANewHero(kHeroSeed);
    if (HasFatalFailure()) return false;
    if (volcanoes) CallBuiltin("array_set", {run->Global("g_structure_chance"), kVolcano, 100});
    return map_mouse::BuildAFloor(*run, zone, seed);
  }
  double Var(CInstance* i, const char* name) const { return run->Variable(i, name).Real(); }
  Terrain Read() const {
    Terrain t;
    const auto cells = [&](int32_t object, std::map<Spot, CInstance*>* into) {
      for (CInstance* i : run->Instances(object)) {
        if (i->object_index == object) (*into)[{int32_t(i->x) / 24, int32_t(i->y) / 24}] = i;
      }
    };
    cells(kObjDeepFloor, &t.deepFloors);
    cells(kObjDeepAbyss, &t.deepAbysses);
    cells(kObjAbyss, &t.abysses);
    cells(kObjWater, &t.water);
    cells(kObjLava, &t.lava);
    cells(kObjFloor, &t.floors);
    for (CInstance* i : run->Instances(kObjWall)) t.walls.insert({int32_t(i->x) / 24, int32_t(i->y) / 24});
    for (CInstance* i : run->Instances(kObjDoor)) t.doors.insert({int32_t(i->x) / 24, int32_t(i->y) / 24});
    return t;
  }

  void ExpectDeepFloors(const Terrain& t, int32_t zone) const {
    const CellSet deep = CellsOf(t.deepFloors);
    const Value tilemap = run->Global("g_deep_floor_tilemap");
    std::set<std::tuple<int32_t, int32_t, int32_t>> corners;  // x, y, img
    const auto open = [&](int32_t cx, int32_t cy) { return deep.count({cx, cy}) == 0; };
    for (const auto& floor : t.deepFloors) {
      // Not a structured binding: the corner lambda below captures it, and clang 14 cannot.
      const Spot& c = floor.first;
      CInstance* const i = floor.second;
      const int32_t present = Mask(deep, c);
      EXPECT_EQ(CallBuiltin("tilemap_get", {tilemap, c.first, c.second}).Real(), 96 + present) << c.first << "," << c.second;
      const int32_t tile = 16 + (15 - present);
      EXPECT_EQ(Var(i, "tile"), tile);
      if (zone != 2 && zone != 4 && zone != 5) continue;
      const auto piece = [&](int32_t dx, int32_t dy, int32_t px, int32_t py, int32_t img) {
        if (open(c.first + dx, c.second + dy) && !open(c.first + dx, c.second)) corners.insert({c.first * 24 + px, c.second * 24 + py, img});
      };
      if (tile == 16 || tile == 18 || tile == 20 || tile == 24 || tile == 28) piece(-1, -1, 0, 0, 0), piece(1, -1, 12, 0, 1);
      if (tile == 16 || tile == 17 || tile == 18 || tile == 20 || tile == 21) piece(-1, 1, 0, 12, 2), piece(1, 1, 12, 12, 3);
    }
    std::set<std::tuple<int32_t, int32_t, int32_t>> made;
    for (CInstance* p : run->Instances(kObjDeepCorner)) made.insert({int32_t(p->x), int32_t(p->y), int32_t(Var(p, "img"))});
    EXPECT_EQ(made, corners) << "the deep floor's inner corners";
  }

  void ExpectAbysses(const Terrain& t) const {
    const CellSet deep = CellsOf(t.deepAbysses);
    for (const auto& [c, i] : t.deepAbysses) EXPECT_EQ(Var(i, "tile"), 48 + (15 - Mask(deep, c))) << "deep abyss";
    const auto wall = [&](int32_t cx, int32_t cy) { return t.walls.count({cx, cy}) || t.doors.count({cx, cy}); };
    for (const auto& [c, i] : t.abysses) {
      const auto [x, y] = c;
      int32_t want = t.deepAbysses.count(c) ? int32_t(Var(t.deepAbysses.at(c), "tile")) : 64;
      if (wall(x, y - 1)) {
        const bool l = wall(x - 1, y), r = wall(x + 1, y), ul = wall(x - 1, y - 1), ur = wall(x + 1, y - 1);
        want = l && r ? 71 : l ? (ur ? 75 : 67) : r ? (ul ? 77 : 69) : ur ? (ul ? 65 : 68) : (ul ? 66 : 70);
      }
      EXPECT_EQ(Var(i, "tile"), want) << "abyss " << x << "," << y;
    }
  }

  void ExpectWater(const Terrain& t) const {
    const std::map<int32_t, Spot> crops = {{83, {1, 1}}, {85, {0, 1}}, {86, {0, 2}}, {89, {1, 2}}, {90, {1, 0}}, {92, {0, 0}}};
    for (const auto& [c, i] : t.water) {
      const auto it = crops.find(int32_t(Var(i, "tile")));
      const Spot want = it == crops.end() ? Spot{0, 0} : it->second;
      EXPECT_EQ(Spot(int32_t(Var(i, "crop_x")), int32_t(Var(i, "crop_y"))), want) << "water " << c.first << "," << c.second;
    }
  }

  // Each volcano's block again: made column by column from its corner, kept on its room's
  // floors, then the tile pass from the newest cell, cells thin at their turn going.
  void ExpectLava(const Terrain& t) const {
    std::map<Spot, int32_t> want;
    for (CInstance* v : run->Instances(kObjStructure)) {
      if (Var(v, "type") != kVolcano) continue;
      const int32_t vx = int32_t(v->x) / 24, vy = int32_t(v->y) / 24;
      std::vector<Spot> made;
      for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 4; ++j) {
          const auto f = t.floors.find({vx + i, vy + j});
          if (f != t.floors.end() && run->Variable(f->second, "parent_room") == run->Variable(v, "parent_room")) made.push_back({vx + i, vy + j});
        }
      }
      CellSet alive(made.begin(), made.end());
      for (auto it = made.rbegin(); it != made.rend(); ++it) {
        const int32_t missing = 15 - Mask(alive, *it);
        if (missing == 6 || missing == 7 || missing == 9 || missing == 11 || missing > 12) {
          alive.erase(*it);
          continue;
        }
        int32_t tile = missing;
        if (tile == 0) {
          const auto open = [&](int32_t dx, int32_t dy) { return !alive.count({it->first + dx, it->second + dy}); };
          if (open(-1, -1)) tile = 16;
          if (open(1, -1)) tile = 17;
          if (open(-1, 1)) tile = 18;
          if (open(1, 1)) tile = 19;
          if (open(-1, -1) && open(1, 1)) tile = 20;
          if (open(1, -1) && open(-1, 1)) tile = 21;
        }
        want[*it] = tile;
      }
    }
    std::map<Spot, int32_t> got;
    for (const auto& [c, i] : t.lava) got[c] = int32_t(Var(i, "tile"));
    EXPECT_EQ(got, want) << "the lava cells and their tiles";
  }

  // A lit room next to the hero's, as the screen shows him, that holds nothing, not `last`; -1
  // for none.
  Value EmptyRoomBeside(const Value& last) const {
    const game_test::screen::Cell hero = game_test::screen::HeroCell(*run);
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      CInstance* room = game_test::screen::RoomAt(*run, {hero.x + dx, hero.y + dy});
      if (room == nullptr || !game_test::screen::RoomEmpty(*run, room)) continue;
      if (Value(room->id) != last && run->Variable(room, "lit").Truth()) return room->id;
    }
    return -1;
  }
};

struct ZoneFloor {
  int32_t zone;
  uint32_t seed;
};

class TerrainOfAZone : public MapTerrainRun, public ::testing::WithParamInterface<ZoneFloor> {};

TEST_P(TerrainOfAZone, EveryTerrainCellHoldsWhatItsRuleGives) {
  const ZoneFloor f = GetParam();
  ASSERT_TRUE(Build(f.zone, f.seed)) << "the floor is built";
  // The camera may scroll as far as the farthest structure (and the tiles the placement tried).
  double right = -1, bottom = -1;
  for (CInstance* s : run->Instances(kObjStructure)) {
    right = std::max(right, double(s->x));
    bottom = std::max(bottom, double(s->y));
  }
  EXPECT_GT(right, 0);
  EXPECT_GE(run->Global("g_max_scroll_right").Real(), right);
  EXPECT_GE(run->Global("g_max_scroll_bottom").Real(), bottom);
  const Terrain t = Read();
  EXPECT_FALSE(t.deepFloors.empty());
  if (f.zone == 1) {
    EXPECT_FALSE(t.water.empty()) << "the oasis floor's river";
  }
  if (f.zone == 4) {
    EXPECT_FALSE(run->Instances(kObjDeepCorner).empty()) << "the crypts' deep corners";
  }
  ExpectDeepFloors(t, f.zone);
  ExpectAbysses(t);
  ExpectWater(t);
  ExpectLava(t);
}

INSTANTIATE_TEST_SUITE_P(Zones, TerrainOfAZone, ::testing::Values(ZoneFloor{1, 3}, ZoneFloor{4, 11}),
                         [](const auto& info) { return "zone" + std::to_string(info.param.zone); });

// A floor of the lava zone that holds a volcano.
class LavaFloor : public MapTerrainRun {
 protected:
  static constexpr uint32_t kLavaSeed = 16;
  bool BuildLavaFloor() {
    if (!Build(2, kLavaSeed, true)) return false;
    CInstance* volcano = TheVolcano();
    if (volcano == nullptr) return false;
    volcanoRoom = run->Variable(volcano, "parent_room");
    return true;
  }
  CInstance* TheVolcano() const {
    for (CInstance* v : run->Instances(kObjStructure)) {
      if (Var(v, "type") == kVolcano) return v;
    }
    return nullptr;
  }
  std::vector<CInstance*> LavaOf(CInstance* volcano) const {
    std::vector<CInstance*> out;
    for (CInstance* l : run->Instances(kObjLava)) {
      if (run->Variable(l, "source").Real() == volcano->id) out.push_back(l);
    }
    return out;
  }
  // The lava cells of the volcano drawn in the frames just run, per frame.
  int32_t LavaDraws(size_t from, int32_t frame) const {
    int32_t n = 0;
    for (size_t i = from; i < run->Draws().size(); ++i) {
      const game_test::RecordedDraw& d = run->Draws()[i];
      n += d.frame == frame && d.record.sprite == 785 && std::string(d.record.call) == "draw_sprite_part" ? 1 : 0;
    }
    return n;
  }
  // The share of the lava cells in the view whose middle shows lava's colours.
  double LavaShown(const char* name) const {
    map_mouse::ViewFrame frame;
    EXPECT_TRUE(frame.Write(*run, (dir / name).string())) << name;
    if (frame.width <= 0) return 0;
    const Value camera = run->Variable(map_mouse::MapController(*run), "camera");
    const double vx = CallBuiltin("camera_get_view_x", {camera}).Real(), vy = CallBuiltin("camera_get_view_y", {camera}).Real();
    int32_t warm = 0, all = 0;
    for (CInstance* l : run->Instances(kObjLava)) {
      for (const auto& [ox, oy] : {std::pair{4, 4}, {19, 4}, {4, 19}, {19, 19}}) {
        const double sx = l->x + ox - vx, sy = l->y + oy - vy;
        if (sx < 0 || sy < 0 || sx >= 480 || sy >= 270) continue;
        const uint8_t* p = frame.At(sx, sy);
        warm += p[0] > 100 && p[0] > p[1] + 30 && p[1] > p[2] ? 1 : 0;
        ++all;
      }
    }
    return all == 0 ? 0 : double(warm) / all;
  }

  // The player holds W, A, S or D until the volcano stands in the view's middle part.
  bool PanToTheVolcano() {
    CInstance* v = TheVolcano();
    return floor_test::PanTheViewTo(*run, v->x + 48, v->y + 48);
  }
  Value volcanoRoom;
};

TEST_F(LavaFloor, ItsLavaFollowsItsRulesAndErupts53DrawsWhenTheHerosMovesBringItsVolcanoBackToOne) {
  ASSERT_TRUE(BuildLavaFloor()) << "the floor is built, a volcano beside the hero";
  const Terrain t = Read();
  ExpectDeepFloors(t, 2);
  ExpectAbysses(t);
  ExpectWater(t);
  ExpectLava(t);
  CInstance* volcano = TheVolcano();
  ASSERT_NE(volcano, nullptr);
  const std::vector<CInstance*> lava = LavaOf(volcano);
  ASSERT_FALSE(lava.empty());
  // The player walks from room to empty room until a move brings the volcano to stage 1.
  bool erupting = false;
  for (int32_t move = 0; move < 3 && !erupting; ++move) {
    const double before = Var(volcano, "volcano_stage");
    const Value room = EmptyRoomBeside(-1);
    ASSERT_GE(room.Real(), 0) << "a room to walk to";
    ASSERT_TRUE(map_mouse::PointAt(*run, room));
    const size_t from = run->Draws().size();
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    const double stage = Var(volcano, "volcano_stage");
    EXPECT_EQ(stage, before >= 3 ? 1 : before + 1) << "one stage a move";
    if (stage != 1) {
      for (CInstance* l : lava) EXPECT_EQ(Var(l, "trigger_time"), 0);
      run->Frames(60);
      continue;
    }
    erupting = true;
    // From the move on, each frame draws every lava cell; the eruption runs 53 draws.
    int32_t frame = run->Draws()[run->Draws().size() - 1].frame, draws = 1;
    EXPECT_EQ(LavaDraws(from, frame), int32_t(lava.size()));
    for (CInstance* l : lava) EXPECT_GE(Var(l, "trigger_time"), 1);
    while (Var(lava.front(), "trigger_time") != 0 && draws < 100) {
      const size_t at = run->Draws().size();
      run->Frames(1);
      ++frame;
      ++draws;
      EXPECT_EQ(LavaDraws(at, frame), int32_t(lava.size())) << draws;
      const int32_t trigger = int32_t(Var(lava.front(), "trigger_time"));
      if (trigger != 0) {
        EXPECT_EQ(trigger, draws + 1) << "one eruption row step a draw";
      }
    }
    EXPECT_EQ(draws, 53);
    EXPECT_EQ(Var(lava.front(), "time"), 0) << "the stage loop starts again";
  }
  EXPECT_TRUE(erupting) << "three moves bring the volcano round to stage 1";
  // The view taken over to the volcano shows its lava.
  ASSERT_TRUE(PanToTheVolcano());
  run->Frames(2);
  EXPECT_GT(LavaShown("lava.png"), 0.5) << "the lava shows";
}

TEST_F(MapTerrainRun, AWhirlpoolsSpinHoldsTheMapUntilItLandsOnTheHero) {
  ASSERT_TRUE(Build(2, 15));
  CInstance* map = map_mouse::MapController(*run);
  CInstance* shown = game_test::screen::HeroFigureSeen(*run);
  ASSERT_NE(shown, nullptr) << "the hero's figure on the floor";
  const Value figure = shown->id;
  const int32_t hx = run->Global("g_hero_x").Int(), hy = run->Global("g_hero_y").Int();  // the checks' own cell
  const Value room = EmptyRoomBeside(-1);
  ASSERT_GE(room.Real(), 0);
  CInstance* tile = nullptr;
  for (CInstance* f : run->Instances(kObjFloor)) {
    if (tile == nullptr && f->object_index == kObjFloor && run->Variable(f, "parent_room") == room) tile = f;
  }
  ASSERT_NE(tile, nullptr);
  // As the whirlpool exit makes it: the dive under way, the spin at the exit, flying to the hero.
  CallBuiltin("variable_instance_set", {Value(map->id), "spinning", true});
  const Value spin = game_test::CallScript(game_test::ScriptNamed("instance_create"),
                                           {Field(figure, "x") - 96, Field(figure, "y") - 48, kObjSpin});
  CallBuiltin("variable_instance_set", {spin, "target_x", Field(figure, "x")});
  CallBuiltin("variable_instance_set", {spin, "target_y", Field(figure, "y")});
  // While it flies, clicks on the room beside move nobody (the game's cell checks it).
  int32_t steps = 0;
  for (; steps < 60 && CallBuiltin("instance_exists", {spin}).Truth(); ++steps) {
    run->MouseMove(int32_t(tile->x) + 12, int32_t(tile->y) + 12);
    if (steps % 2 == 0) run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    EXPECT_EQ(run->Global("g_hero_x").Int() * 10 + run->Global("g_hero_y").Int(), hx * 10 + hy) << steps;
  }
  EXPECT_EQ(steps, 40) << "it lands after forty steps";
  EXPECT_FALSE(run->Variable(map, "spinning").Truth());
  ASSERT_TRUE(map_mouse::ClickTheRoom(*run, room)) << "the map takes the pointer again";
  run->Frames(60);
  // The game's cell checks where the figure went.
  EXPECT_EQ(CallBuiltin("instance_position", {run->Global("g_hero_x").Int() * 24, run->Global("g_hero_y").Int() * 24, kObjRoom}),
            room) << "and a click moves the hero";
}

TEST_F(LavaFloor, TheVolcanosLavaShowsInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(BuildLavaFloor());
  ASSERT_TRUE(map_mouse::ClickTheRoom(*run, EmptyRoomBeside(-1))) << "a move: the volcano has a stage";
  run->Frames(60);
  ASSERT_TRUE(PanToTheVolcano());
  run->Frames(2);
  EXPECT_GT(LavaShown("window_lava.png"), 0.5) << "the lava shows";
}

}  // namespace
