// Lighting the map: a dark room lit once (its lights start growing from nothing, and with a
// torch the enemy's carried items start to show), the lights of lit rooms drawn as filled
// circles in view coordinates, the torch request kept outside the map, and the clam shut.
#include "tests/game/map/MapPlaySupport.h"

KV_DECLARE_SCRIPT(draw_light);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_getpixel);
KV_FUNCTION(surface_free);
KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_set_colour);

namespace floor_test {
namespace {

constexpr int32_t kTorch = 95;

// draw_light(grow) onto a black surface in white; whether each of the view points came out lit.
std::vector<std::pair<int32_t, int32_t>> g_points;
// Returns one character for each entry of g_points, in order, '#' for lit and '.' for dark, so a
// whole picture compares as one string. The points come through the global because the call's only
// argument is the grow value.
KV_LAMBDA(DrawnLight) {
  const ksl::Value surface = ksl.Call(f_surface_create, 480, 270);
  ksl.Call(f_surface_set_target, surface);
  ksl.Call(f_draw_clear, 0);
  ksl.Call(f_draw_set_colour, 0xFFFFFF);
  ksl.Call(ksl_Script_draw_light, args[0]);
  ksl.Call(f_surface_reset_target);
  std::string lit;
  // White on black makes one colour channel enough: the low byte is 255 inside a circle and 0
  // outside, and 128 parts the two.
  for (const auto& [x, y] : g_points) lit += (uint32_t(ksl.Call(f_surface_getpixel, surface, x, y).Real()) & 0xFF) > 128 ? '#' : '.';
  // Surfaces are not freed by themselves, so each call gives back the one it made.
  ksl.Call(f_surface_free, surface);
  return ksl::Value(lit.c_str());
}

// Stands in for inv_count: one torch, and none of any other item.
KV_LAMBDA(TorchHeld) { return args[0] == ksl::Value(kTorch) ? 1 : 0; }

class RoomLighting : public MapPlay {
 protected:
  // A structure of type 30 with its item display set by hand: time 0 is hidden, and one step of
  // 0.05 upwards would bring it to 0.05. The tests read that first step to tell whether the
  // display was started.
  Value Enemy(const Value& room) {
    const Value enemy = Structure(30, room);
    Set(enemy, "items_surf_appear_time", 0);
    Set(enemy, "items_surf_appear_speed", 0.05);
    Set(enemy, "items_surf_appear_dir", 1);
    return enemy;
  }
  // The current character's torch, as its equipment's slot buttons count it.
  void GiveTorch() { run->OverrideScript("ksl_Script_inv_count", TorchHeld); }
  // The points have to be stored before the script runs, as DrawnLight reads them while it draws.
  std::string Drawn(double grow, std::vector<std::pair<int32_t, int32_t>> points) {
    g_points = std::move(points);
    return game_test::CallScript(DrawnLight, {grow}).Text();
  }
};

// The order matters: the room is first lit without a torch, then asked again, and only then is the
// torch given. The first enemy can therefore show that a torch gained later does not start the
// display in a room already lit.
TEST_F(RoomLighting, ADarkRoomIsLitOnceItsLightsRestartAndATorchShowsItsEnemysItems) {
  const Value dark = Node(2, 2), other = Node(3, 2);
  const Value mine = Light(dark, 40), again = Light(dark, 25), theirs = Light(other, 40);
  const Value enemy = Enemy(dark);
  EXPECT_EQ(Call("light_room", {dark}).Real(), dark.Real());
  EXPECT_TRUE(Get(dark, "lit").Truth());
  for (const Value& light : {mine, again}) {
    // Both lights restart at -20 whatever radius they had, 40 or 25, so they begin below nothing
    // and grow from there.
    EXPECT_EQ(Get(light, "radius").Real(), -20);
    EXPECT_EQ(Get(light, "appear_time").Real(), 0.03) << "the animation's first step";
  }
  EXPECT_EQ(Get(theirs, "radius").Real(), 40);
  EXPECT_EQ(Get(theirs, "appear_time").Real(), 0);
  EXPECT_EQ(Get(enemy, "items_surf_appear_time").Real(), 0) << "no torch: the items stay hidden";

  // Put back to 40 so that a second restart would show as -20.
  Set(mine, "radius", 40);
  EXPECT_TRUE(Call("light_room", {dark}).IsUndefined()) << "lit already";
  EXPECT_EQ(Get(mine, "radius").Real(), 40);

  GiveTorch();
  const Value torchRoom = Node(5, 5);
  const Value carrier = Enemy(torchRoom);
  Set(enemy, "items_surf_appear_time", 0);
  Call("light_room", {dark});
  EXPECT_EQ(Get(enemy, "items_surf_appear_time").Real(), 0) << "a lit room is not lit again";
  Call("light_room", {torchRoom});
  EXPECT_EQ(Get(carrier, "items_surf_appear_time").Real(), 0.05) << "the display starts one step in";
  EXPECT_EQ(Get(carrier, "items_surf_appear_dir").Real(), 1) << "its direction unchanged";
}

// With the camera at (100, 50), a light at (200, 150) is drawn at (100, 100). Two lights have no
// lit room, one in a dark room and one with parent -1, and both must leave their centres black.
TEST_F(RoomLighting, DrawLightFillsTheCirclesOfLitRoomsInViewCoordinatesGrownAndNeverNegative) {
  const Value lit = Node(1, 1), dark = Node(2, 1);
  Set(lit, "lit", true);
  CallBuiltin("camera_set_view_pos", {Own("camera"), 100, 50});
  Light(lit, 30, 200, 150);  // view (100, 100)
  Light(lit, 10, 400, 150);  // view (300, 100): gone with grow -20
  Light(dark, 30, 200, 250); // view (100, 200): its room is dark
  Light(-1, 30, 400, 250);   // view (300, 200): no room
  // Around the circle of radius 30, (125, 100) is 25 from the centre and inside, while (135, 100)
  // is 35 away and outside. (305, 100) is 5 from the centre of the circle of radius 10.
  const std::vector<std::pair<int32_t, int32_t>> points = {{100, 100}, {125, 100}, {135, 100}, {300, 100},
                                                           {305, 100}, {100, 200}, {300, 200}};
  EXPECT_EQ(Drawn(0, points), "##.##..") << "full radius";
  // The 30 becomes 10, which no longer reaches the point 25 away. The 10 becomes -10 and must draw
  // nothing, so even its own centre stays dark.
  EXPECT_EQ(Drawn(-20, points), "#......") << "grown by -20: the 30 shrinks to 10, the 10 to nothing";
}

TEST_F(RoomLighting, TheTorchRequestWaitsOutsideTheMapAndShowsOrHidesTheItemsOfLitRoomsOnly) {
  const Value lit = Node(1, 1), dark = Node(2, 1);
  Set(lit, "lit", true);
  const Value shown = Enemy(lit), hidden = Enemy(dark);
  // A structure of another type in the lit room, whose display fields are never set: the time
  // staying undefined shows that the request writes to enemies only.
  const Value shop = Structure(3, lit);
  Call("toggle_torch", {true});
  EXPECT_EQ(Get(shown, "items_surf_appear_time").Real(), 0.05);
  EXPECT_EQ(Get(shown, "items_surf_appear_dir").Real(), 1);
  EXPECT_EQ(Get(hidden, "items_surf_appear_time").Real(), 0) << "a dark room's enemy waits for its lighting";
  EXPECT_TRUE(Get(shop, "items_surf_appear_time").IsUndefined());
  Call("toggle_torch", {false});
  // Hiding starts from fully shown, not from the 0.05 the enemy had reached: 1 - 0.05 = 0.95, with
  // the direction turned to -1.
  EXPECT_EQ(Get(shown, "items_surf_appear_time").Real(), 0.95) << "one step below 1, fading out";
  EXPECT_EQ(Get(shown, "items_surf_appear_dir").Real(), -1);
  // Showing leaves 0.05 and hiding leaves 0.95, so 0.5 survives only if neither ran. The same
  // value is used again for the return to the map at the end.
  Set(shown, "items_surf_appear_time", 0.5);
  Call("toggle_torch", {-1});
  EXPECT_EQ(Get(shown, "items_surf_appear_time").Real(), 0.5) << "-1 in the map changes nothing";
  EXPECT_EQ(run->Global("toggle_torch").Real(), -1);

  run->EnterRoom(7);  // a room without the map
  for (const Value& request : {Value(true), Value(false)}) {
    Call("toggle_torch", {request});
    EXPECT_EQ(run->Global("toggle_torch"), request) << "kept for the map's return; the last one wins";
  }
  // The waiting false has to be cleared before the map is entered again, or it could be carried
  // out there and move the 0.5.
  Call("toggle_torch", {-1});
  EXPECT_EQ(run->Global("toggle_torch").Real(), -1) << "-1 clears a waiting request";
  SetHero(4, 4);  // on the floor, away from the enemies, as the map is returned to
  run->EnterRoom(3);
  EXPECT_EQ(Get(shown, "items_surf_appear_time").Real(), 0.5) << "nothing on the map changed meanwhile";
}

// Both clams start with open false, and the call turns it to true for the clam in the hero's room.
// The first call is made from (3, 3), where neither node stands, so a script that ignored the room
// would show there. The time of 1 and cleared must come through unchanged.
TEST_F(RoomLighting, ClamCloseShutsTheClamOfTheHerosRoomOnly) {
  const Value here = Node(1, 1), there = Node(2, 1);
  const Value clam = Structure(19, here), far = Structure(19, there);
  for (const Value& c : {clam, far}) {
    Set(c, "open", false);
    Set(c, "time", 1);
    Set(c, "cleared", false);
  }
  SetHero(3, 3);
  Call("clam_close", {});
  EXPECT_FALSE(Get(clam, "open").Truth()) << "no clam in the hero's room";
  SetHero(1, 1);
  Call("clam_close", {});
  EXPECT_TRUE(Get(clam, "open").Truth());
  EXPECT_FALSE(Get(far, "open").Truth());
  EXPECT_EQ(Get(clam, "time").Real(), 1);
  EXPECT_FALSE(Get(clam, "cleared").Truth());
}

}  // namespace
}  // namespace floor_test
