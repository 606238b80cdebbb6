// change_gamepad_mode after a flip of the input layout: the town's column takes its layout's places
// (however the bar was built and however often it runs) and the bar's toggle moves; on the map the
// open building window closes first, the column moves, the toggle's screen place is stored and the
// gamepad cursor's map state restarts; other rooms leave it to the next map.
#include "tests/game/menus/ScreenTestSupport.h"

namespace screen_test {
namespace {

class ChangeGamepadMode : public ScreenRun {
 protected:
  void Switch(bool pad) const {
    run->SetGlobal("g_gamepad_mode_enabled", pad);
    Call("change_gamepad_mode", {});
  }
  Value Control() const { return Value(run->Instances(kObjControl).at(0)->id); }
};

TEST_F(ChangeGamepadMode, TheTownsColumnTakesItsLayoutsPlacesHoweverItWasBuilt) {
  run->EnterRoom(kRoomTown);
  for (const bool builtOnThePad : {false, true}) {
    for (CInstance* b : run->Instances(kObjBtn)) CallBuiltin("instance_destroy", {b->id});
    run->SetGlobal("g_gamepad_mode_enabled", builtOnThePad);
    const Value toggle = Call("create_bottom_bar_btn", {120});
    const Value tools = Call("create_bottom_bar_btn", {121});
    const Value quests = Call("create_bottom_bar_btn", {134});
    const double right = 480 - Get(toggle, "width").Real() - 26;
    struct Step {
      bool pad, barShown;
      double toolsY, questsY;
      bool toggleShown;
      double toggleX, toggleY;
    } steps[] = {{true, true, 10, 85, false, 125, 234},  {false, true, 35, 110, true, right, 10},
                 {false, false, 35, 110, true, right, 10}, {true, false, 10, 85, true, 125, 234},
                 {true, false, 10, 85, true, 125, 234}};  // again without a flip: nothing drifts
    for (const Step& k : steps) {
      run->SetGlobal("g_bottom_bar_visible", k.barShown);
      Switch(k.pad);
      const std::string what = std::string(builtOnThePad ? "built on the pad, " : "built with the mouse, ") +
                               (k.pad ? "to the pad" : "to the mouse") + (k.barShown ? ", bar shown" : ", bar hidden");
      EXPECT_EQ(Y(tools), k.toolsY) << what;
      EXPECT_EQ(Y(quests), k.questsY) << what;
      EXPECT_EQ(Get(toggle, "visible").Truth(), k.toggleShown) << what;
      EXPECT_EQ(X(toggle), k.toggleX) << what;
      EXPECT_EQ(Y(toggle), k.toggleY) << what;
    }
  }
}

TEST_F(ChangeGamepadMode, OnTheMapTheWindowClosesTheColumnMovesAndTheCursorRestarts) {
  EnterMap();
  SetCamera(300, 100);
  const Value toggle = Button(120);
  const double right = 480 - Get(toggle, "width").Real() - 26;
  const double tools = Y(Button(121)), quests = Y(Button(134)), keys = Y(Button(173)), bar = Y(Button(185));
  // An open building window: its button's click runs first.
  run->SetGlobal("g_town_window", 1);
  const Value window = Call("create_bottom_bar_btn", {129});
  Set(window, "sfx", true);  // a click plays its sound and clears the request
  Set(Control(), "gp_map_started", false);
  Set(Control(), "gp_map_generated", false);
  Set(Control(), "gp_map_centering_countdown", 9);
  run->SetGlobal("g_bottom_bar_visible", false);
  Switch(true);
  EXPECT_FALSE(Get(window, "sfx").Truth()) << "the window's button was clicked";
  EXPECT_EQ(Y(Button(121)), tools - 25);
  EXPECT_EQ(Y(Button(134)), quests - 50);
  EXPECT_EQ(Y(Button(173)), keys - 50);
  EXPECT_EQ(Y(Button(185)), bar);
  EXPECT_EQ(Get(Button(121), "ystart").Real(), 35) << "set_camera applies the lift to the screen place";
  EXPECT_EQ(Get(toggle, "xstart").Real(), 125);
  EXPECT_EQ(Get(toggle, "ystart").Real(), 234);
  EXPECT_EQ(X(toggle), 425);
  EXPECT_EQ(Y(toggle), 334);
  EXPECT_TRUE(Get(toggle, "visible").Truth()) << "the bar is hidden";
  EXPECT_TRUE(Get(Control(), "gp_map_started").Truth());
  EXPECT_TRUE(Get(Control(), "gp_map_generated").Truth());
  EXPECT_EQ(Get(Control(), "gp_map_centering_countdown").Real(), 0);
  // Back to the mouse: the toggle in the top right corner, stored as its screen place.
  run->SetGlobal("g_town_window", -1);
  Switch(false);
  EXPECT_EQ(Y(Button(121)), tools);
  EXPECT_EQ(Get(toggle, "xstart").Real(), right);
  EXPECT_EQ(Get(toggle, "ystart").Real(), 10);
  EXPECT_EQ(X(toggle), 300 + right);
  EXPECT_EQ(Y(toggle), 110);
}

TEST_F(ChangeGamepadMode, ElsewhereTheNextMapAppliesIt) {
  for (const int32_t room : {0, 4}) {
    if (room != 0) run->EnterRoom(room);
    run->SetGlobal("g_gamepad_mode_changed", false);
    std::vector<double> before;
    for (CInstance* b : run->Instances(kObjBtn)) before.push_back(run->Variable(b, "y").Real());
    Switch(true);
    EXPECT_TRUE(run->Global("g_gamepad_mode_changed").Truth()) << room;
    std::vector<double> after;
    for (CInstance* b : run->Instances(kObjBtn)) after.push_back(run->Variable(b, "y").Real());
    EXPECT_EQ(after, before) << room;
  }
}

}  // namespace
}  // namespace screen_test
