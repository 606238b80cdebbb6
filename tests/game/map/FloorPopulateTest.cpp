// Populating a generated floor with the draws a test gives: the contents pass of the map
// controller's build, run on a floor with no rooms, where the structures and enemies that
// occupy_cell would put down are recorded (each answered with a marker instance) together with
// the tier, key and gem the enemy would take.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/map/FloorBuildSupport.h"
#include "tests/game/town/TownTestSupport.h"

KV_GLOBAL(gem);
KV_FUNCTION(instance_create_depth);

namespace floor_test {
namespace {

constexpr int32_t kMarker = 82;  // an object without events: the placed thing's stand-in
constexpr int32_t kBunker = 10, kEnemy = 30, kRare = 7;

// What occupy_cell was asked to place, and what an enemy would take from the build's state.
struct Placement {
  int32_t type;
  double tier = 0;  // an enemy's: enemy_tiers[enemy_current - 1]
  bool key = false, gem = false;
  ksl::Value instance;
};
std::vector<Placement> g_placed;

KV_LAMBDA(RecordedOccupyCell) {
  Placement p{args[0].Int(), 0, false, false, {}};
  if (p.type == kEnemy) {
    const int32_t current = ksl.self[v_enemy_current].Get().Int();
    p.tier = game_test::ArrayAt(ksl.self[v_enemy_tiers].Get(), current - 1).Real();
    // The enemy's drop takes the flags it uses.
    p.key = ksl.global[v_key].Get().Truth();
    p.gem = ksl.global[v_gem].Get().Truth();
    ksl.global[v_key] = false;
    ksl.global[v_gem] = false;
  }
  p.instance = ksl.Call(f_instance_create_depth, 0, 0, 0, kMarker);
  g_placed.push_back(p);
  return p.instance;
}

class FloorPopulate : public FloorBuild {
 protected:
  void SetUp() override {
    FloorBuild::SetUp();
    if (!run) return;
    g_placed.clear();
    run->LogInsteadOf<"save_game">();
    run->LogInsteadOf<"bgm_zone_play">();
    run->LogInsteadOf<"get_gem">();  // no gem asked for by the hero's kit
    run->LogInsteadOf<"generate_bunker_password">();
    run->OverrideScript("ksl_Script_occupy_cell", RecordedOccupyCell);
  }
  void TearDown() override {
    g_placed.clear();
    FloorBuild::TearDown();
  }
  // A challenge floor started, then emptied of rooms and planned cells, its sweep at its end in
  // phase 5 and past its 90 steps: the controller's next step runs the contents pass at once.
  void AtTheContents(int32_t zone, const std::vector<int32_t>& kinds) {
    Enter(ChallengeSetup(zone, 1, 5));
    run->SetGlobal("g_shop_size", 3);
    Generate({true});
    for (CInstance* r : run->Instances(kRoomObject)) CallBuiltin("instance_destroy", {Value(r->id)});
    for (int32_t x = 0; x < 9; ++x) {
      for (int32_t y = 0; y < 9; ++y) {
        CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_rooms"), x), y, -1});
        CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_types"), x), y, -1});
      }
    }
    // Only the test's kinds may stand in the zone.
    const Value allowed = run->Global("g_structure_zone");
    for (int32_t kind = 0; kind < 27; ++kind) {
      const bool in = std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
      CallBuiltin("array_set", {game_test::ArrayAt(allowed, kind), zone, in});
    }
    run->SetGlobal("g_bunker_password", town_test::Array({1, 4, 2}));
    const Value map = Value(Controller()->id);
    CallBuiltin("variable_instance_set", {map, "generate_countdown", 0});
    CallBuiltin("variable_instance_set", {map, "first", true});
    run->SetGlobal("g_generation_x", 8);
    run->SetGlobal("g_generation_y", 8);
    run->SetGlobal("g_fgeneration_phase", 5);
    run->SetGlobal("g_generation_time", 100);
  }
  void SetSpawns(int32_t kind, double n) const { CallBuiltin("array_set", {run->Global("structure_spawns"), kind, n}); }
  double Spawns(int32_t kind) const { return game_test::ArrayAt(run->Global("structure_spawns"), kind).Real(); }
  std::vector<double> Tiers() const {
    std::vector<double> out;
    const Value tiers = run->Variable(Controller(), "enemy_tiers");
    for (int32_t i = 0; i < CallBuiltin("array_length", {tiers}).Int(); ++i) out.push_back(game_test::ArrayAt(tiers, i).Real());
    return out;
  }
  std::vector<const Placement*> Of(int32_t type) const {
    std::vector<const Placement*> out;
    for (const Placement& p : g_placed) {
      if (p.type == type) out.push_back(&p);
    }
    return out;
  }
};

// Three enemies, a key and a bunker: the key's enemy takes tier 3 and leaves two; the bunker
// brings the count back to three with a fourth tier; the regular three take tiers [2], [1] and
// [0], carry the password's words in order, and the second carries the gem. The rare kind at
// its counter of 9 is certain and the counter starts again.
TEST_F(FloorPopulate, AKeyAndABunkerOnThreeEnemiesGiveAFourthTierThePasswordAndTheGemsIndex) {
  AtTheContents(0, {kBunker});
  SetSpawns(kRare, 9);
  run->Random()
      .Choose(3)      // three enemies
      .Choose(2)      // their tiers: 1, 2, 3
      .Irandom(0)     // no switch door
      .Irandom(1)     // a locked door and its key
      .Choose(0)      // one structure
      .Irandom(0)     // the bunker, the pool's only kind
      .Choose(1)      // the bunker's fourth tier
      .Irandom(9)     // a gem on this floor
      .Irandom(1)     // for the second regular enemy
      .Irandom(10);   // the rare kind's roll, its highest
  run->Frames(1);
  EXPECT_EQ(run->Random().Pending(), 0u) << "every scripted draw taken";
  EXPECT_EQ(run->Global("g_fgeneration_phase").Real(), 0) << "the floor handed over";
  const auto enemies = Of(kEnemy);
  ASSERT_EQ(enemies.size(), 4u) << "the key's enemy and three";
  EXPECT_TRUE(enemies[0]->key);
  EXPECT_EQ(enemies[0]->tier, 3) << "the key's enemy takes the last tier";
  ASSERT_EQ(Of(kBunker).size(), 1u);
  EXPECT_EQ(Tiers(), (std::vector<double>{1, 2, 3, 1})) << "the bunker's fourth tier";
  const std::vector<double> password = {1, 4, 2};
  for (int32_t i = 0; i < 3; ++i) {
    const Placement& e = *enemies[size_t(i) + 1];
    SCOPED_TRACE(testing::Message() << "regular enemy " << i);
    EXPECT_EQ(e.tier, 3 - i) << "tiers [2], [1], [0]";
    EXPECT_FALSE(e.key);
    EXPECT_EQ(e.gem, i == 1) << "the gem's index";
    EXPECT_EQ(CallBuiltin("variable_instance_get", {e.instance, "wall_writing"}).Real(), password[size_t(i)]);
  }
  EXPECT_EQ(Logged({"generate_bunker_password"}).size(), 1u);
  EXPECT_EQ(run->Global("g_gem_drop").Real(), 1);
  EXPECT_EQ(Of(kRare).size(), 1u) << "certain at 9";
  EXPECT_EQ(Spawns(kRare), 0);
}

// The rare kind's roll against its counter: below 2 + counter it is placed and the counter
// starts again; otherwise the counter grows by 2. Without a gem the gem index is -1.
TEST_F(FloorPopulate, TheRareKindsChanceGrowsByTwoUntilItsRollSucceeds) {
  struct Case {
    double counter, roll;
    bool placed;
    double after;
  };
  for (const Case& c : {Case{8, 10, false, 10}, Case{0, 1, true, 0}, Case{0, 2, false, 2}, Case{9, 10, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "counter " << c.counter << " roll " << c.roll);
    g_placed.clear();
    AtTheContents(0, {});
    SetSpawns(kRare, c.counter);
    run->Random().Choose(4).Choose(1).Choose(2).Choose(3).Irandom(0).Irandom(0).Choose(0).Irandom(0).Irandom(c.roll);
    run->Frames(1);
    EXPECT_EQ(run->Random().Pending(), 0u);
    EXPECT_EQ(Tiers(), (std::vector<double>{1, 1, 2, 3}));
    EXPECT_EQ(Of(kEnemy).size(), 4u);
    EXPECT_EQ(run->Global("g_gem_drop").Real(), -1) << "no gem";
    EXPECT_EQ(Of(kRare).size(), c.placed ? 1u : 0u);
    EXPECT_EQ(Spawns(kRare), c.after);
  }
}

}  // namespace
}  // namespace floor_test
