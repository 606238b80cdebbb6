// Moving the hero on the map: the history of the cells left, the room and its dark neighbours
// lit, a skeleton let out of a breakable object left standing, the camera's pan and the step
// sound, the locked-door warning, the bridge collapsing behind the hero, and the volcanoes.
#include <algorithm>
#include <cmath>

#include "tests/game/map/MapPlaySupport.h"

// Drives place_hero over small hand-built maps and checks what a single move changes around the
// hero. A test makes rooms, tiles and structures, puts the hero on a cell with SetHero and then
// moves him with Place. The order matters, because the cell he stands on at the call is the one he
// leaves, and each Place is the starting point of the next. Results are read from instance
// variables and globals, and sounds, effects and interface calls from the call log since the last
// mark.
KV_VARIABLE(alarm);

namespace floor_test {
namespace {

// Alarm 0 of an instance.
KV_LAMBDA(AlarmZero) {
  // Reads the alarm from inside the instance, which lets a test pass the Value it got from Tile
  // instead of an instance pointer. The result stays undefined when no instance matches.
  ksl::Value value;
  ksl.With(args[0], [&] { value = ksl.self[v_alarm][0].Get(); });
  return value;
}

class HeroMovement : public MapPlay {
 protected:
  // The flags are, in order, whether the move is animated and whether the checks on the rooms are
  // made. Flags left out are really not passed, so place_hero's own defaults are tested too; those
  // animate and check. At most two flags may be given, since a longer list matches none of the
  // calls below.
  void Place(const Value& room, std::initializer_list<Value> flags = {}) {
    std::vector<Value> a{room};
    a.insert(a.end(), flags);
    if (a.size() == 1) Script("place_hero", {a[0]});
    if (a.size() == 2) Script("place_hero", {a[0], a[1]});
    if (a.size() == 3) Script("place_hero", {a[0], a[1], a[2]});
  }
  // Slot 0 is the cell just left and slot 1 the one before it.
  double History(const char* grid, int32_t i) const { return game_test::ArrayAt(run->Global(grid), i).Real(); }
  static int32_t Alarm(const Value& instance) { return game_test::CallScript(AlarmZero, {instance}).Int(); }
  std::vector<std::string> Sounds() const { return Logged({"sound_play"}); }
  static std::string Sound(int32_t n) { return "sound_play(" + std::to_string(n) + ")"; }
};

TEST_F(HeroMovement, TheHistoryKeepsTheLastTwoCellsAndTheFirstRealMoveClosesTheMapTip) {
  const Value a = Node(1, 1), b = Node(2, 1), c = Node(3, 1);
  SetHero(1, 1);
  run->SetGlobal("g_map_tutorial", true);
  Place(a, {false, false});
  EXPECT_TRUE(Logged({"tooltip_clear"}).empty()) << "the floor's first placement leaves the tip open";
  EXPECT_TRUE(run->Global("g_map_tutorial").Truth());
  EXPECT_EQ(History("g_last_hero_x", 0), 1);
  EXPECT_EQ(History("g_last_hero_x", 1), -100);
  Place(b);
  EXPECT_EQ(Logged({"tooltip_clear"}).size(), 1u);
  EXPECT_FALSE(run->Global("g_map_tutorial").Truth());
  Place(c);
  EXPECT_EQ(run->Global("g_hero_x").Real(), 3);
  // After the moves to b and c, slot 0 holds 2 for cell b and slot 1 holds 1 for cell a, so the
  // -100 of the start has been pushed out.
  EXPECT_EQ(History("g_last_hero_x", 0), 2);
  EXPECT_EQ(History("g_last_hero_x", 1), 1);
  EXPECT_EQ(History("g_last_hero_y", 1), 1);
}

TEST_F(HeroMovement, TheEnteredRoomAndItsDarkNeighboursAreLitALitOneIsLeftAlone) {
  const Value here = Node(2, 2), dark = Node(3, 2), lit = Node(2, 3), far = Node(6, 6);
  Link(here, dark);
  Link(here, lit);
  Set(lit, "lit", true);
  const Value litLight = Light(lit, 40), darkLight = Light(dark, 40);
  // The hero comes from the far room, which has no link to the entered one. It must stay dark even
  // though he was just there.
  SetHero(6, 6);
  Place(here);
  EXPECT_TRUE(Get(here, "lit").Truth());
  EXPECT_TRUE(Get(here, "visited").Truth());
  EXPECT_TRUE(Get(dark, "lit").Truth());
  EXPECT_FALSE(Get(dark, "visited").Truth());
  // The dark room's light drops from 40 to -20 while the lit room's stays at 40, so a lit
  // neighbour doesn't start its fade again.
  EXPECT_EQ(Get(darkLight, "radius").Real(), -20) << "lit through light_room";
  EXPECT_EQ(Get(litLight, "radius").Real(), 40);
  EXPECT_FALSE(Get(far, "lit").Truth());
  EXPECT_EQ(Get(here, "next_room").Real(), -1) << "not a bridge room";
}

TEST_F(HeroMovement, ABreakableObjectLeftUnclearedLetsOutASkeletonOnlyWithChecks) {
  for (const bool checks : {false, true}) {
    SCOPED_TRACE(checks);
    // The round before leaves a box and a skeleton; they would spoil the counts of this one.
    for (CInstance* i : run->Instances(kStructure)) CallBuiltin("instance_destroy", {Value(i->id)});
    const Value left = Room({1, 1, 10, 10, 7, 7, 15});
    const Value next = Node(2, 1);
    // Positions are tile numbers times 24, so the box stands at 288, inside the room that starts
    // at tile 10.
    const Value box = Structure(15, left, 12 * 24, 12 * 24);
    Set(box, "cleared", false);
    SetHero(1, 1);
    Place(next, {true, checks});
    EXPECT_EQ(Get(box, "cleared").Truth(), checks);
    EXPECT_EQ(Get(box, "breaking").Truth(), checks);
    EXPECT_EQ(GridAt("g_types", 1, 1).Real(), checks ? 30 : 15);
    int32_t skeletons = 0;
    for (CInstance* i : run->Instances(kStructure)) {
      if (run->Variable(i, "type").Real() != 30) continue;
      ++skeletons;
      EXPECT_EQ(i->x, 12 * 24) << "on the breakable object";
      EXPECT_EQ(i->y, 12 * 24);
      EXPECT_EQ(run->Variable(i, "parent_room").Real(), left.Real());
    }
    EXPECT_EQ(skeletons, checks ? 1 : 0);
    // Left again with the checks: a cleared one lets out nothing more, one left standing does.
    SetHero(1, 1);
    // Both rounds end with two structures. Without checks the box was still whole and lets its
    // skeleton out now; with checks it was cleared in the first move and adds nothing.
    Place(next);
    EXPECT_EQ(Count(kStructure), 2);
    EXPECT_TRUE(Get(box, "cleared").Truth());
    CallBuiltin("instance_destroy", {left});
  }
  // A room with no floor left for a skeleton (its one floor tile under the box): the box
  // breaks, the cell stays what it was.
  const Value bare = Room({4, 4, 40, 40, 3, 3, 15}), on = Node(5, 4);
  const Value box = Structure(15, bare, 41 * 24, 41 * 24);
  Set(box, "cleared", false);
  SetHero(4, 4);
  Place(on);
  EXPECT_TRUE(Get(box, "cleared").Truth());
  EXPECT_EQ(GridAt("g_types", 4, 4).Real(), 15) << "no enemy cell without its enemy";
}

TEST_F(HeroMovement, TheCameraPansToTheHeroSpotWithTheStepSoundOfTheRoom) {
  const Value plain = Node(1, 1), river = Node(2, 1, 7), whirl = Node(3, 1, 20);
  const Value spot = Structure(33, plain);
  Set(spot, "time", 5);
  CallBuiltin("camera_set_view_pos", {Own("camera"), 0, 0});
  SetHero(0, 0);
  // The queued number picks the variant of the step sound: 1 here leads to the first map step, and
  // 2 below to the second water step.
  run->Random().Irandom(1);
  Place(plain);
  EXPECT_EQ(Get(spot, "time").Real(), 0) << "the hero spots' animation restarts";
  EXPECT_EQ(Own("camera_pan_start_x").Real(), 0);
  // The target is the view's corner, so 240 and 135 are taken off the hero spot at (340,320) to
  // bring it to the middle of the view.
  EXPECT_EQ(Own("camera_pan_target_x").Real(), 340 - 240);
  EXPECT_EQ(Own("camera_pan_target_y").Real(), 320 - 135);
  const double distance = std::hypot(100.0, 185.0);
  // The pan runs as a fraction from 0 to 1 at 10 pixels a step. The way is hypot(100,185), about
  // 210.3, so a step is about 0.048, and the first one is already taken when Place returns.
  EXPECT_DOUBLE_EQ(Own("camera_pan_speed").Real(), 10 / distance);
  EXPECT_DOUBLE_EQ(Own("camera_pan").Real(), 10 / distance);
  const double step1 = CallBuiltin("asset_get_index", {"snd_map_step_1"}).Real();
  // A name that isn't found gives -1, which would otherwise only show up as a puzzling sound
  // number in the comparison.
  ASSERT_GE(step1, 0) << "the step sounds have their slots";
  EXPECT_EQ(Sounds(), (std::vector<std::string>{Sound(int32_t(step1))}));

  Mark();
  run->Random().Irandom(2);
  Place(river);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{Sound(CallBuiltin("asset_get_index", {"snd_step_water_2"}).Int())}));
  Mark();
  Place(whirl);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{Sound(133)}));

  Mark();
  Place(plain, {false});
  EXPECT_TRUE(Sounds().empty()) << "not animated: no sound";
  EXPECT_EQ(Own("camera_pan").Real(), 1) << "the camera jumps";

  // A pan to where the view stands already ends at once, its numbers finite.
  CallBuiltin("camera_set_view_pos", {Own("camera"), 340 - 240, 320 - 135});
  Place(plain);
  EXPECT_EQ(Own("camera_pan").Real(), 1);
  EXPECT_TRUE(std::isfinite(Own("camera_pan_speed").Real()));
  run->Frames(2);
  EXPECT_TRUE(std::isfinite(CallBuiltin("camera_get_view_x", {Own("camera")}).Real()));
  EXPECT_EQ(Own("camera_pan").Real(), 0) << "the pan has ended";
}

TEST_F(HeroMovement, LockedDoorsOfTheEnteredRoomWarnWithTheirSoundEachAndOneBubble) {
  const Value here = Node(2, 2), beside = Node(3, 2), far = Node(6, 6);
  const auto door = [&](int32_t cx, const Value& a, const Value& b, bool locked, bool opening) {
    const Value d = Tile(kDoor, cx, 30, a);
    Set(d, "second_parent_room", b);
    Set(d, "locked", locked);
    Set(d, "lock_opening", opening);
    return d;
  };
  // Of the five doors only the first two count. The third is unlocked, the fourth is already
  // opening and the fifth belongs to other rooms, so two sounds are expected.
  door(10, here, beside, true, false);
  door(11, beside, here, true, false);  // its second room
  door(12, here, beside, false, false);
  door(13, here, beside, true, true);  // opening already
  door(14, far, beside, true, false);
  SetHero(3, 2);
  Mark();
  Place(here);
  std::vector<std::string> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Sound(83)), 2);
  EXPECT_EQ(Count(kBubble), 1) << "one bubble remains";
  EXPECT_TRUE(Own("near_locked_door").Truth());
  const Value bubble = CallBuiltin("instance_find", {kBubble, 0});
  EXPECT_EQ(Get(bubble, "x").Real(), 448);
  EXPECT_STREQ(Get(bubble, "text").Text(), Call("gtxt", {1001, Call("gtxt", {998})}).Text()) << "no keys, the caves";
  EXPECT_GT(Get(bubble, "speech_bubble_width").Real(), 20);
  EXPECT_EQ(Logged({"toggle_bottom_bar"}).size(), 2u);

  run->SetGlobal("g_key_count", 1);
  run->SetGlobal("g_current_zone", 2);
  // The hero is placed in the room he already stands in, and the warning is made again with the
  // text for a key in hand and another zone.
  Place(here);
  EXPECT_STREQ(Get(CallBuiltin("instance_find", {kBubble, 0}), "text").Text(),
               Call("gtxt", {1002, Call("gtxt", {999})}).Text());
  Mark();
  Place(beside, {true, false});
  EXPECT_FALSE(Own("near_locked_door").Truth()) << "no checks: no warning";
  EXPECT_TRUE(Logged({"toggle_bottom_bar"}).empty());
}

TEST_F(HeroMovement, ABridgeCollapsesBehindTheHeroTowardsTheFarRoomOnlyAndAnIslandEitherWay) {
  const Value near = Node(1, 4), bridge = Node(2, 4, 8), far = Node(3, 4);
  Link(bridge, near);
  Link(bridge, far);
  // The near room is lit beforehand so that far is the only dark neighbour, which is how the first
  // entry finds the direction of the bridge.
  Set(near, "lit", true);
  const Value close = Tile(kBridge, 12, 40, bridge), distant = Tile(kBridge, 6, 40, bridge);
  SetHero(1, 4);
  Place(bridge);
  EXPECT_EQ(Get(bridge, "next_room").Real(), far.Real()) << "the neighbour lit now lies across";
  Place(near);
  EXPECT_FALSE(Get(bridge, "collapsed").Truth()) << "back the way the hero came";
  // The first entry has lit the far room as well, so light no longer tells the two sides apart.
  // The direction found then has to hold for this and the later entries.
  Place(bridge);
  run->SetGlobal("g_quick_save", true);
  Place(far);
  EXPECT_FALSE(Get(bridge, "collapsed").Truth()) << "never while a quick save is restored";
  run->SetGlobal("g_quick_save", false);
  // The hero now steps back from the far side, so the collapse that follows depends on the room he
  // goes to and not on the one he came from.
  Place(bridge);
  Place(far);
  EXPECT_TRUE(Get(bridge, "collapsed").Truth());
  EXPECT_LT(Alarm(close), Alarm(distant)) << "the tiles nearest the destination fall first";
  // An alarm that is off reads -1 and would pass the comparison above, so the near tile must be
  // shown to be really counting down.
  EXPECT_GT(Alarm(close), 0);
  EXPECT_FALSE(Get(near, "collapsed").Truth());

  // An island: its crystal bridges and the loose item fall whichever way the hero leaves.
  const Value island = Node(5, 4, 25), shore = Node(6, 4);
  const Value crystal = Tile(kBridge, 60, 40, island);
  Set(crystal, "crystal", true);
  const Value item = Structure(25, island);
  // SetHero puts the hero on the island without a Place onto it, so no direction was worked out
  // there, and the collapse must not need one.
  SetHero(5, 4);
  Place(shore);
  EXPECT_TRUE(Get(island, "collapsed").Truth());
  EXPECT_TRUE(Get(item, "fall").Truth());
}

TEST_F(HeroMovement, VolcanoesCycleThroughThreeStagesAndFlowAtTheFirst) {
  const Value a = Node(1, 1), b = Node(2, 1);
  const Value volcano = Structure(23, a, 100, 100);
  Set(volcano, "volcano_stage", 2);
  const Value onIt = Structure(30, a, 100, 100);
  // Lava stays on a floor of its volcano's room; the other cell's source is then taken away.
  Tile(kFloor, 20, 20, a);
  Tile(kFloor, 21, 20, a);
  // The lava lies at 480 and 504, which are tiles 20 and 21 times 24, so each piece rests on one
  // of the two floors just made.
  const Value lava = Script("instance_create_v", {480, 480, kLava, volcano});
  const Value other = Script("instance_create_v", {504, 480, kLava, volcano});
  Set(other, "source", -1);
  SetHero(1, 1);
  // The stage starts at 2, so the moves bring 3, 1, 2, 3 and 1 in turn, and lava is set off on the
  // second and fifth.
  Place(b, {false, false});  // a placement without checks steps it too
  EXPECT_EQ(Get(volcano, "volcano_stage").Real(), 3);
  EXPECT_EQ(Get(lava, "trigger_time").Real(), 0);
  Mark();
  Place(a);
  EXPECT_EQ(Get(volcano, "volcano_stage").Real(), 1);
  EXPECT_EQ(Get(lava, "trigger_time").Real(), 1);
  // The lava without a source is left alone, so the volcano reaches its lava through that link and
  // not through the room they share.
  EXPECT_EQ(Get(other, "trigger_time").Real(), 0);
  EXPECT_EQ(Logged({"vfx_create"}), (std::vector<std::string>{"vfx_create(100,100,511,6)"}));
  // The trigger is cleared by hand because no frames run here; otherwise the old value would hide
  // whether the next moves set it again.
  Set(lava, "trigger_time", 0);
  Place(b);
  Place(a);
  EXPECT_EQ(Get(lava, "trigger_time").Real(), 0);
  Place(b);
  EXPECT_EQ(Get(lava, "trigger_time").Real(), 1) << "again three moves later";
  (void)onIt;
}

}  // namespace
}  // namespace floor_test
