// The map overview: opening pauses the map, plays its sound and lifts the map button; each draw
// dims the view by the animation's clock and draws the panel's frame of it, its texts and the
// explored share; folded up it gives the buttons their depths back (only the map button's while
// the pause menu is open) and unpauses the map unless that menu is open.
#include <cmath>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/map/MapInteractionSupport.h"


// with (instance) event_perform(ev_draw, 0).
KV_LAMBDA(MapOverlayDraw) {
  ksl.With(args[0], [&] { ksl.Call(f_event_perform, 8, 0); });
  return ksl::Value();
}

namespace floor_test {
namespace {

constexpr int32_t kObjMapUi = 75, kObjBtn = 84, kObjInvBtn = 90, kObjIngameMenu = 91;
constexpr int32_t kSprBack = 47;

// Fixture with three buttons at distinct starting depths (-30, -40 and -20), so a test can tell
// whose depth was changed or given back. Draw is the one way these tests advance the animation,
// since they never run whole frames.
class MapOverlay : public MapInteraction {
 protected:
  void SetUp() override {
    MapInteraction::SetUp();
    // The base set-up can return early with no run, and everything below dereferences it.
    if (!run) return;
    // The dimming rectangle is logged with its arguments instead of drawn, which is where Draw
    // reads the alpha from.
    run->LogInsteadOf<"draw_rect_ext">();
    run->SetGlobal("g_bottom_bar_visible", false);
    run->SetGlobal("g_right_border", 8);
    run->SetGlobal("g_bottom_border", 8);
    mapButton = Button(173, -30);
    other = Button(120, -40);
    bag = Make(kObjInvBtn, 0, 0);
    Set(bag, "alignment", 0);
    CallBuiltin("variable_instance_set", {bag, "depth", -20});
  }
  Value Button(int32_t type, int32_t depth) {
    const Value b = Make(kObjBtn, 0, 0);
    Set(b, "type", type);
    CallBuiltin("variable_instance_set", {b, "depth", depth});
    return b;
  }
  // Answers -1 when no overview exists. A draw that ends the folding destroys the instance, so
  // fetch it before that draw.
  Value Overlay() const {
    const auto all = run->Instances(kObjMapUi);
    return all.empty() ? Value(-1) : Value(all.front()->id);
  }
  bool Exists() const { return CallBuiltin("instance_exists", {kObjMapUi}).Truth(); }
  // One draw of the overview; answers the backdrop's alpha and the panel frame drawn.
  std::pair<double, int32_t> Draw() {
    // Restarts the log so that the count of rectangles below covers this draw alone.
    Mark();
    const size_t before = run->Draws().size();
    game_test::CallScript(MapOverlayDraw, {Overlay()});
    const Lines rect = Logged({"draw_rect_ext"});
    double alpha = -1;
    // The alpha is the rectangle's last argument: the text after the last comma, where stod stops
    // at the closing bracket. Without exactly one rectangle it stays -1, which matches no expected
    // alpha.
    if (rect.size() == 1) alpha = std::stod(rect[0].substr(rect[0].rfind(',') + 1));
    int32_t frame = -1;
    // Looks only at draws added since the call; the frame stays -1 if the panel's sprite is not
    // among them.
    for (size_t i = before; i < run->Draws().size(); ++i) {
      if (run->Draws()[i].record.sprite == kSprBack) frame = run->Draws()[i].record.frame;
    }
    return {alpha, frame};
  }
  double Depth(const Value& i) const { return Get(i, "depth").Real(); }
  Value mapButton, other, bag;
};

TEST_F(MapOverlay, OpeningPausesLiftsTheMapButtonAndUnfoldsInFiveFramesOverFourteenDraws) {
  SetOwn("camera_pan", 0.5);
  Mark();
  Call("instance_create", {100, 50, kObjMapUi});
  EXPECT_TRUE(run->Global("g_paused").Truth());
  EXPECT_EQ(Logged({"sound_play"}), (Lines{"sound_play(32)"}));
  EXPECT_EQ(Own("camera_pan").Real(), 0);
  EXPECT_EQ(Depth(mapButton), -10000001);
  EXPECT_EQ(Get(mapButton, "og_depth").Real(), -30);
  // Two draws more than the clock's 14 steps, to show that it stops there.
  for (int32_t draw = 1; draw <= 16; ++draw) {
    SCOPED_TRACE(draw);
    const auto [alpha, frame] = Draw();
    // The dimming uses the clock before its step and the panel's frame the clock after it. Draw 8
    // dims by 0.5 * 7 / 14 = 0.25 and shows frame 8 / 3 = 2.
    EXPECT_NEAR(alpha, 0.5 * std::min(draw - 1, 14) / 14, 1e-5) << "the dimming grows with the clock";
    const int32_t time = std::min(draw, 14);
    EXPECT_EQ(frame, std::min(time / 3, 4));
  }
  EXPECT_EQ(Get(Overlay(), "anim_time").Real(), 14);
}

TEST_F(MapOverlay, InGamepadModeWithTheBarShownTheViewStaysDimmedButNotInTheLastClosingDraw) {
  run->SetGlobal("g_gamepad_mode_enabled", true);
  run->SetGlobal("g_bottom_bar_visible", true);
  Call("instance_create", {0, 0, kObjMapUi});
  EXPECT_NEAR(Draw().first, 0.15, 1e-5) << "even the first draw";
  Draw();
  const Value overlay = Overlay();
  Set(overlay, "anim_dir", -1);
  // One step from the end: the next draw brings the clock to 0 and removes the overview.
  Set(overlay, "anim_time", 1);
  EXPECT_EQ(Draw().first, 0) << "the last draw";
  EXPECT_FALSE(Exists());
}

TEST_F(MapOverlay, FoldedUpTheButtonsComeBackAndTheMapUnpausesUnlessThePauseMenuIsOpen) {
  for (bool menu : {false, true}) {
    SCOPED_TRACE(menu);
    // As the map button opens it.
    for (const Value& b : {mapButton, other}) Set(b, "og_depth", Depth(b)), CallBuiltin("variable_instance_set", {b, "depth", 2});
    Set(bag, "og_depth", -20), CallBuiltin("variable_instance_set", {bag, "depth", -16});
    // Opening saves the map button's current depth, now 2, as its og_depth, replacing the -30 set
    // above.
    Call("instance_create", {0, 0, kObjMapUi});
    for (int32_t i = 0; i < 14; ++i) Draw();
    Value pauseMenu;
    if (menu) pauseMenu = Call("instance_create", {0, 0, kObjIngameMenu});
    const Value overlay = Overlay();
    Set(overlay, "anim_dir", -1);
    Set(overlay, "anim_time", 13);  // the map button's press
    // The limit of 20 ends the loop if the overview never goes away.
    int32_t draws = 0;
    while (Exists() && draws < 20) Draw(), ++draws;
    EXPECT_EQ(draws, 13) << "one draw a step back to nothing";
    EXPECT_EQ(Depth(mapButton), 2) << "the map button had stepped behind before it was lifted";
    EXPECT_EQ(Depth(other), menu ? 2 : -40) << "under the pause menu the others stay behind";
    // The bag's button gets its depth back in both passes, unlike the other button.
    EXPECT_EQ(Depth(bag), -20);
    EXPECT_EQ(run->Global("g_paused").Truth(), menu);
    if (menu) CallBuiltin("instance_destroy", {pauseMenu});
    CallBuiltin("variable_instance_set", {other, "depth", -40});
  }
}

TEST_F(MapOverlay, TheExploredShareIsOfAllTheFloorsRoomsFlooredFromNoneToAll) {
  std::vector<Value> rooms;
  for (int32_t i = 0; i < 3; ++i) rooms.push_back(Node(i, 0));
  // Borders 2 and 0 fit the three rooms at columns 0 to 2 of row 0.
  run->SetGlobal("g_right_border", 2);
  run->SetGlobal("g_bottom_border", 0);
  Call("instance_create", {0, 0, kObjMapUi});
  // Two of three is 66.67, so 66 tells flooring from rounding. The same overview serves all four
  // cases, so the share must be worked out again after opening.
  for (auto [visited, share] : {std::pair{0, 0}, {1, 33}, {2, 66}, {3, 100}}) {
    for (int32_t i = 0; i < 3; ++i) Set(rooms[i], "visited", i < visited);
    Draw();
    EXPECT_EQ(Get(Overlay(), "explored").Real(), share) << visited;
  }
}

}  // namespace
}  // namespace floor_test
