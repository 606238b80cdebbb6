// The map controller's own floor build, frame by frame on the default data: the countdown, the
// build in millisecond slices, the wait to the build's 90th step and the hand-over (the zone's
// music, the checkpoint), and what the populating and the dressing leave on the floors of a set
// of seeds.
#include <map>
#include <set>

#include "tests/game/map/FloorBuildSupport.h"

namespace floor_test {
namespace {

constexpr int32_t kStructure = 54;
constexpr int32_t kDecoration = 51;

class FloorDriver : public FloorBuild {
 protected:
  void SetUp() override {
    FloorBuild::SetUp();
    if (!run) return;
    run->LogInsteadOf<"save_game">();
    run->LogInsteadOf<"bgm_zone_play">();
    run->LogInsteadOf<"activate_cell">();
  }
  // A challenge floor started as its callers start it; the steps are the test's to run.
  void Start(int32_t zone, int32_t floor, uint32_t seed) {
    Enter(ChallengeSetup(zone, floor, seed));
    run->SetGlobal("g_shop_size", 3);  // the town's shop size, which a trader's stock takes
    Mark();
    Generate({true});
  }
  // What the dressing leaves: every tile of the map covered, deep floor but in zone 3, half the
  // fishing spots (the first) yielding nothing, props inside their rooms, one picture each, at
  // most two a room in zones 4 and 5.
  void Dressed(int32_t zone, const std::string& what) const {
    std::set<std::pair<int32_t, int32_t>> covered;
    for (CInstance* t : run->Instances(kMapObject)) covered.insert({int32_t(t->x) / 24, int32_t(t->y) / 24});
    const int32_t width = run->Global("g_tilemap_width").Int(), height = run->Global("g_tilemap_height").Int();
    EXPECT_EQ(int32_t(covered.size()), width * height) << what << ": a wall on every tile left";
    if (zone == 3) EXPECT_EQ(CallBuiltin("instance_number", {kDeepFloorObject}).Real(), 0) << what;
    int32_t spots = 0, empty = 0;
    for (CInstance* s : Structures()) {
      if (run->Variable(s, "type").Real() != 18) continue;
      ++spots;
      empty += run->Variable(s, "fishing_result").Real() == 0 ? 1 : 0;
    }
    EXPECT_EQ(empty, (spots + 1) / 2) << what;
    std::map<double, std::set<double>> pictures;  // room -> the pictures its props show
    std::map<double, int32_t> props;
    for (CInstance* d : run->Instances(kDecoration)) {
      if (d->object_index != kDecoration) continue;
      const Value room = run->Variable(d, "parent_room");
      if (!room.IsNumber() || room.Real() < 0) continue;  // a blacksmith's prop
      ++props[room.Real()];
      EXPECT_TRUE(pictures[room.Real()].insert(run->Variable(d, "image_index").Real()).second) << what;
      const double w = CallBuiltin("sprite_get_width", {run->Variable(d, "sprite_index")}).Real();
      const double left = d->x - (run->Variable(d, "image_xscale").Real() == -1 ? w : 0);
      EXPECT_GE(left, (Field(room, "tile_x").Real() + 1) * 24) << what << ": inside its room";
      EXPECT_LE(left, (Field(room, "tile_x").Real() + Field(room, "width").Real() - 1) * 24) << what;
    }
    for (const auto& [room, n] : props) {
      if (zone >= 4) EXPECT_LE(n, 2) << what;
    }
  }
  double Phase() const { return run->Global("g_fgeneration_phase").Real(); }
  double Time() const { return run->Global("g_generation_time").Real(); }
  std::vector<CInstance*> Structures() const {
    std::vector<CInstance*> out;
    for (CInstance* i : run->Instances(kStructure)) {
      if (i->object_index == kStructure) out.push_back(i);
    }
    return out;
  }
};

TEST_F(FloorDriver, ABuildCountsDownBuildsAndWaitsOutItsNinetyStepsThenHandsTheFloorOver) {
  run->SetGlobal("checkpoint_save", true);
  Start(0, 1, 21);
  run->Frames(60);
  EXPECT_EQ(Phase(), 1) << "the countdown's steps only count";
  EXPECT_EQ(Time(), 60);
  EXPECT_TRUE(Structures().empty());
  // Then a millisecond of work a step, until the contents stand and the wait begins.
  int32_t steps = 0;
  while (Phase() != 7 && steps < 200) {
    run->Frames(1);
    ++steps;
    EXPECT_NE(Phase(), 0) << "a quick build waits";
  }
  ASSERT_EQ(Phase(), 7);
  ASSERT_LT(Time(), 90);
  EXPECT_FALSE(Structures().empty());
  EXPECT_TRUE(Logged({"bgm_zone_play", "save_game"}).empty());
  double before = Time();
  while (Phase() == 7) {
    before = Time();
    run->Frames(1);
  }
  EXPECT_EQ(before, 89) << "handed over in the build's 90th step";
  EXPECT_EQ(Phase(), 0);
  EXPECT_EQ(Time(), 0);
  EXPECT_EQ(Logged({"bgm_zone_play", "save_game", "activate_cell"}),
            (std::vector<std::string>{"bgm_zone_play(1)", "save_game(true)"}));
  EXPECT_TRUE(run->Global("checkpoint_save").Truth());
}

TEST_F(FloorDriver, PopulatedFloorsHoldEachKindOnceASwitchOrALockTheirEnemiesAndTheirDressing) {
  for (int32_t zone = 0; zone < 6; ++zone) {
    for (int32_t floor : {1, 2, 3}) {
      const std::string what = "zone " + std::to_string(zone) + " floor " + std::to_string(floor);
      Start(zone, floor, 30 + zone * 10 + floor);
      for (int32_t f = 0; f < 200 && Phase() != 0; ++f) run->Frames(1);
      ASSERT_EQ(Phase(), 0) << what;
      std::map<double, int32_t> kinds;
      for (CInstance* s : Structures()) ++kinds[run->Variable(s, "type").Real()];
      int32_t rooms = 0;
      for (CInstance* r : run->Instances(kRoomObject)) rooms += r->object_index == kRoomObject ? 1 : 0;
      EXPECT_EQ(kinds[33], rooms) << what << ": a hero spot in every room";
      Dressed(zone, what);
      if (floor == 2) {
        for (const auto& [kind, n] : kinds) EXPECT_TRUE(kind == 34 || kind == 14 || kind == 33) << what << " " << kind;
        EXPECT_EQ(kinds[34], 1) << what;
        EXPECT_EQ(kinds[14], 1) << what;
        continue;
      }
      EXPECT_EQ(kinds[31], 1) << what;
      EXPECT_EQ(kinds[32], 1) << what;
      EXPECT_GE(kinds[30], 3) << what << ": the regular enemies";
      int32_t locks = 0;
      for (CInstance* d : run->Instances(kDoorObject)) {
        
        locks += run->Variable(d, "locked").Truth() ? 1 : 0;
      }
      EXPECT_LE(kinds[22], 1) << what;
      if (kinds[22] == 1) EXPECT_EQ(locks, 0) << what << ": a switch and a key never together";
      if (kinds[22] == 1 || locks > 0) EXPECT_EQ(kinds[8], 0) << what << ": no bridge room beside either";
      for (const auto& [kind, n] : kinds) {
        if (kind != 30 && kind != 33 && kind != 20 && kind != 7) EXPECT_LE(n, 1) << what << ": kind " << kind;
      }
      EXPECT_LE(kinds[20], 2) << what << ": whirlpools in a pair";
      EXPECT_NE(kinds[20], 1) << what;
    }
  }
}

}  // namespace
}  // namespace floor_test
