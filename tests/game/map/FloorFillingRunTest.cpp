// Challenge floors of the default data built through the filling phase: in every zone, for a set
// of seeds, each room ends with one hero spot that tells the room where the hero stands,
// structures never overlap, the start and stairs (or the boss) and every other kind stand in the
// cells that claim them, enemies' loot rows are hidden, the hero is put into the hero's own room
// once, and the structures of floor 1 equal their goldens.
#include <cmath>
#include <map>
#include <sstream>

#include "tests/game/map/FloorBuildSupport.h"

namespace floor_test {
namespace {

KV_LAMBDA(FloorBuildFilled) { return BuildFilledFloor(ksl, args[0].Int()); }

constexpr int32_t kStructure = 54;
constexpr int32_t kInvBtn = 90;

bool IsOneOf(double v, std::initializer_list<double> values) {
  for (double x : values) {
    if (v == x) return true;
  }
  return false;
}

class FloorFillingRun : public FloorBuild, public ::testing::WithParamInterface<int32_t> {
 protected:
  Built Filled(int32_t zone, int32_t floor, uint32_t seed) {
    Enter(ChallengeSetup(zone, floor, seed));
    run->LogInsteadOf<"place_hero">();  // counted, not carried out
    run->SetGlobal("g_shop_size", 3);  // the town's shop size, which a trader's stock takes
    Mark();
    const int32_t attempts = game_test::CallScript(FloorBuildFilled, {50}, AsObject(Controller())).Int();
    return {attempts > 0, attempts > 0 ? attempts : -attempts};
  }
  std::vector<CInstance*> Structures() const {
    std::vector<CInstance*> out;
    for (CInstance* i : run->Instances(kStructure)) {
      if (i->object_index == kStructure) out.push_back(i);
    }
    return out;
  }
  double Of(CInstance* i, const char* field) const { return run->Variable(i, field).Real(); }
  // Each structure as: type, cell, tile, footprint, an enemy's name and loot slots.
  std::string StructureDump() const {
    std::ostringstream out;
    for (CInstance* s : Structures()) {
      const Value room = Of(s, "parent_room");
      out << Of(s, "type") << " cell " << Field(room, "xpos").Int() << "," << Field(room, "ypos").Int() << " at "
          << s->x / 24 << "," << s->y / 24 << " size " << Of(s, "image_xscale") / 1.5 << "x"
          << Of(s, "image_yscale") / 1.5;
      if (Of(s, "type") == 30) {
        out << " " << run->Variable(s, "name").Text() << " loot " << Of(s, "inv_start") << ".." << Of(s, "inv_end");
      }
      out << "\n";
    }
    return out.str();
  }
};

TEST_P(FloorFillingRun, EveryRoomGetsOneHeroSpotAndNoStructuresOverlap) {
  const int32_t zone = GetParam();
  for (int32_t floor : {1, 2, 5}) {
    for (uint32_t seed : {11u, 12u}) {
      const std::string what = "zone " + std::to_string(zone) + " floor " + std::to_string(floor) + " seed " +
                               std::to_string(seed);
      const Built built = Filled(zone, floor, seed);
      ASSERT_TRUE(built.done) << what;
      std::map<double, int32_t> spots;  // room id -> hero spots in it
      std::map<double, int32_t> types;  // structure type -> count
      const auto structures = Structures();
      for (CInstance* s : structures) {
        ++types[Of(s, "type")];
        if (Of(s, "type") != 33) continue;
        const double room = Of(s, "parent_room");
        ++spots[room];
        // A volcano's hero spot steps half a tile towards the lava after telling its room.
        const Value cell = GridAt("g_types", Field(room, "xpos").Int(), Field(room, "ypos").Int());
        const double shift = cell.Real() == 23 ? 12 : 0;
        EXPECT_EQ(std::abs(Field(room, "hero_xpos").Real() - s->x), shift) << what;
        EXPECT_EQ(std::abs(Field(room, "hero_ypos").Real() - s->y), shift) << what;
      }
      for (CInstance* r : run->Instances(kRoomObject)) {
        EXPECT_EQ(spots[double(r->id)], 1) << what << ": the room at " << r->x / 24 << "," << r->y / 24;
      }
      if (floor == 2) {
        EXPECT_EQ(types[34], 1) << what << ": the boss";
        EXPECT_EQ(types[14], 1) << what;
      } else {
        EXPECT_EQ(types[31], 1) << what << ": the start";
        EXPECT_EQ(types[32], 1) << what << ": the stairs";
      }
      for (CInstance* s : structures) {
        if (IsOneOf(Of(s, "type"), {33, 17, 26})) continue;  // a hero spot or a quest structure claims nothing
        const Value room = Of(s, "parent_room");
        EXPECT_EQ(GridAt("g_types", Field(room, "xpos").Int(), Field(room, "ypos").Int()).Real(), Of(s, "type"))
            << what << ": the structure's cell is claimed by its type";
      }
      for (CInstance* a : structures) {
        for (CInstance* b : structures) {
          if (a >= b || Of(a, "type") == 33 || Of(b, "type") == 33) continue;  // a hero spot may take over
          const bool apart = a->x + Of(a, "image_xscale") * 16 <= b->x || b->x + Of(b, "image_xscale") * 16 <= a->x ||
                             a->y + Of(a, "image_yscale") * 16 <= b->y || b->y + Of(b, "image_yscale") * 16 <= a->y;
          EXPECT_TRUE(apart) << what << ": structures overlap";
        }
      }
      for (CInstance* slot : run->Instances(kInvBtn)) {
        const Value owner = run->Variable(slot, "owner");
        if (owner.Real() >= 0 && Field(owner, "type").Real() == 30) {
          EXPECT_FALSE(run->Variable(slot, "visible").Truth()) << what << ": an enemy's loot stays hidden";
        }
      }
      // Once in the hero's own room on every attempt that got as far.
      EXPECT_GE(Logged({"place_hero"}).size(), 1u) << what;
      EXPECT_LE(Logged({"place_hero"}).size(), size_t(built.attempts)) << what;
      if (floor == 1 && seed == 11) ExpectGolden("filled_z" + std::to_string(zone) + "_f1", Dump() + StructureDump());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, FloorFillingRun, ::testing::Range(0, 6));

}  // namespace
}  // namespace floor_test
