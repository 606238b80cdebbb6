// Challenge floors of the default data built through the filling phase as far as it is built:
// in every zone, for a set of seeds, each room ends with one hero spot that tells the room where
// the hero stands, structures never overlap, the start and stairs (or the boss) stand in the
// cells that claim them, and the hero is put into the hero's own room once.
#include <map>

#include "tests/game/map/FloorBuildSupport.h"

namespace floor_test {
namespace {

constexpr int32_t kStructure = 54;

class FloorFillingRun : public FloorBuild, public ::testing::WithParamInterface<int32_t> {
 protected:
  Built Filled(int32_t zone, int32_t floor, uint32_t seed) {
    Enter(ChallengeSetup(zone, floor, seed));
    run->LogInsteadOf<"place_hero">();  // counted, not carried out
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
};

TEST_P(FloorFillingRun, EveryRoomGetsOneHeroSpotAndNoStructuresOverlap) {
  const int32_t zone = GetParam();
  for (int32_t floor : {1, 2, 5}) {
    for (uint32_t seed : {11u, 12u}) {
      const std::string what = "zone " + std::to_string(zone) + " floor " + std::to_string(floor) + " seed " +
                               std::to_string(seed);
      ASSERT_TRUE(Filled(zone, floor, seed).done) << what;
      std::map<double, int32_t> spots;  // room id -> hero spots in it
      std::map<double, int32_t> types;  // structure type -> count
      const auto structures = Structures();
      for (CInstance* s : structures) {
        ++types[Of(s, "type")];
        if (Of(s, "type") != 33) continue;
        const double room = Of(s, "parent_room");
        ++spots[room];
        EXPECT_EQ(Field(room, "hero_xpos").Real(), s->x) << what;
        EXPECT_EQ(Field(room, "hero_ypos").Real(), s->y) << what;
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
        if (Of(s, "type") == 33) continue;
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
      EXPECT_EQ(Logged({"place_hero"}).size(), 1u) << what << ": the hero's own room";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, FloorFillingRun, ::testing::Range(0, 6));

}  // namespace
}  // namespace floor_test
