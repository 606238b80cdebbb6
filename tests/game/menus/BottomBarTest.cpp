// The bottom bar: each button type at its place for the room and layout, one button per type,
// the grey wide button; toggle_bottom_bar's bump and the pad's map cursor; mouse_over_inventory's
// three parts, exclusive at their edges, following the view on the map and silent while hidden.
#include "tests/game/menus/ScreenTestSupport.h"

namespace screen_test {
namespace {

// A marker and not a coordinate: ExpectPlace swaps it for a place worked out from the button's own
// width, so a button 54 wide would be expected at 400.
constexpr double kRight = -1;  // right-aligned: 480 - width - 26

class BottomBar : public ScreenRun {
 protected:
  Value Create(double type) const { return Call("create_bottom_bar_btn", {type}); }
  // An empty list calls the script with no argument, which flips the bar; one value sets it open
  // or closed.
  void Toggle(std::initializer_list<Value> open) const { Call("toggle_bottom_bar", open); }
  double Over() const { return Call("mouse_over_inventory", {}).Real(); }
  Value Control() const { return Value(run->Instances(kObjControl).at(0)->id); }
  // The screen place a button must have.
  static void ExpectPlace(const Value& button, double x, double y, const std::string& what) {
    // The place is compared with xstart and ystart, which hold the screen place even when the view
    // has moved; x and y include the view's offset.
    const double wantX = x == kRight ? 480 - Get(button, "width").Real() - 26 : x;
    EXPECT_EQ(Get(button, "xstart").Real(), wantX) << what;
    EXPECT_EQ(Get(button, "ystart").Real(), y) << what;
  }
};

TEST_F(BottomBar, EachTypeTakesItsPlaceOnTheMapFollowingTheView) {
  EnterMap();
  SetCamera(0, 0);
  struct Case {
    double type, x, y;
  } made[] = {{120, kRight, 10}, {121, kRight, 35}, {155, kRight, 60}, {173, kRight, 85},
              {134, kRight, 110}, {185, 427, 232}};
  for (const Case& k : made) {
    const Value b = Button(k.type);
    // Stops the test here, since the checks that follow read fields of the button and -1 means
    // there is none.
    ASSERT_NE(b.Real(), -1) << k.type << " made by the map controller";
    ExpectPlace(b, k.x, k.y, std::to_string(k.type));
    EXPECT_EQ(Get(b, "depth").Real(), -3);
    EXPECT_EQ(Get(b, "text_xoffset").Real(), 7);
    EXPECT_EQ(Get(b, "text_yoffset").Real(), 4);
    EXPECT_EQ(Get(b, "height").Real(), k.type == 185 ? 26 : 22) << k.type;
  }
  EXPECT_EQ(Get(Button(185), "color").Real(), 0x666666);
  // Made with the view moved: the room place is the screen place plus the view.
  SetCamera(100, 50);
  // These are created by the test itself after the camera moved. Type 132 keeps xstart 192 and
  // ystart 234 but stands at x 292 and y 284 in the room.
  Case more[] = {{132, 192, 234}, {497, 61, 234}, {178, 237, 135}, {116, 300, 135}, {179, kRight, 10}, {196, kRight, 234}};
  for (const Case& k : more) {
    const Value b = Create(k.type);
    ExpectPlace(b, k.x, k.y, std::to_string(k.type));
    EXPECT_EQ(X(b), Get(b, "xstart").Real() + 100) << k.type;
    EXPECT_EQ(Y(b), k.y + 50) << k.type;
  }
}

TEST_F(BottomBar, OneButtonPerTypeLeftWhereItStands) {
  EnterMap();
  const Value first = Button(121);
  const size_t buttons = run->Instances(kObjBtn).size();
  // A place no layout gives this button, so a second creation that placed it again would show as a
  // changed y. The switch to the pad layout must not move it either.
  Set(first, "y", 7);
  run->SetGlobal("g_gamepad_mode_enabled", true);
  EXPECT_EQ(Create(121).Real(), first.Real());
  EXPECT_EQ(Y(first), 7);
  EXPECT_EQ(run->Instances(kObjBtn).size(), buttons);
}

TEST_F(BottomBar, ThePadLayoutMovesTheTogglesPlaceInTheTownAndOnTheMap) {
  // Set before the map is entered because the map controller makes its buttons then, and a button
  // already made isn't placed again when the mode changes.
  run->SetGlobal("g_gamepad_mode_enabled", true);
  EnterMap();
  ExpectPlace(Button(120), 125, 234, "map 120");
  ExpectPlace(Button(121), kRight, 35, "map 121 keeps its screen place; set_camera lifts it");
  run->EnterRoom(kRoomTown);
  // The pad layout sends 120 to the bottom of the screen in both rooms, but 121 moves up from 35
  // to 10 only in the town.
  const Value toggle = Create(120), tools = Create(121);
  ExpectPlace(toggle, 125, 234, "town 120");
  ExpectPlace(tools, kRight, 10, "town 121 in the slot 120 left");
  EXPECT_EQ(X(tools), Get(tools, "xstart").Real()) << "the town's view does not move";
  // A freshly made plain button supplies the default depth to compare with, so the test doesn't
  // depend on its number.
  EXPECT_EQ(Get(tools, "depth").Real(), Get(Make(kObjBtn), "depth").Real()) << "depth -3 only on the map";
}

TEST_F(BottomBar, TheSkipButtonStandsUnderTheBattlesNamePlate) {
  constexpr int32_t kRoomBattle = 4;
  run->EnterRoom(kRoomBattle);
  // The enemy's name plate covers the screen's rows 0 to 15 at the top right.
  ExpectPlace(Create(179), kRight, 20, "battle 179");
}

TEST_F(BottomBar, AChangeStartsTheBumpAndOpeningOnThePadMapBringsTheCursorHome) {
  EnterMap();
  run->SetGlobal("g_bottom_bar_visible", false);
  // Starting hidden, the first toggle shows the bar and the second hides it. The bump is cleared
  // before each one so that the 4 can only come from that toggle.
  for (const bool expected : {true, false}) {
    run->SetGlobal("g_bottom_bar_bump", 0);
    Toggle({});
    EXPECT_EQ(run->Global("g_bottom_bar_visible").Truth(), expected);
    EXPECT_EQ(run->Global("g_bottom_bar_bump").Real(), 4);
  }
  run->SetGlobal("g_gamepad_mode_enabled", true);
  Set(Control(), "gp_map_yshift", 10);
  Set(Control(), "gp_cursor_cooldown_def", 12);
  struct Case {
    // The bump follows a change of visibility, while the cursor goes home on every request to
    // open, changed or not. Opening a bar already shown therefore gives no bump but still moves
    // the cursor; closing never moves it.
    Value open;
    bool visibleBefore, bump, home;
  } cases[] = {{false, true, true, false}, {true, true, false, true}, {true, false, true, true}, {false, false, false, false}};
  for (const Case& k : cases) {
    run->SetGlobal("g_bottom_bar_visible", k.visibleBefore);
    run->SetGlobal("g_bottom_bar_bump", 0);
    // The 5 and the 0 differ from the home values 241 and 12, so a cursor that was left alone can
    // be told from one brought home.
    Set(Control(), "gp_map_x_onscreen", 5);
    Set(Control(), "gp_cursor_cooldown", 0);
    Toggle({k.open});
    const std::string what = std::string(k.open.Truth() ? "open" : "close") + (k.visibleBefore ? " shown" : " hidden");
    EXPECT_EQ(run->Global("g_bottom_bar_visible").Truth(), k.open.Truth()) << what;
    EXPECT_EQ(run->Global("g_bottom_bar_bump").Real(), k.bump ? 4 : 0) << what;
    EXPECT_EQ(Get(Control(), "gp_map_x_onscreen").Real(), k.home ? 241 : 5) << what;
    if (k.home) {
      EXPECT_EQ(Get(Control(), "gp_map_y_onscreen").Real(), 135 + 7 + 1) << what;
      EXPECT_EQ(Get(Control(), "gp_cursor_cooldown").Real(), 12) << what;
    }
  }
}

TEST_F(BottomBar, ThePointerIsOverTheBarInsideItsPartsWhileItIsShown) {
  EnterMap();
  SetCamera(100, 50);
  // Points are in screen coordinates and come in pairs around the edges. The middle part takes x
  // 127 to 399 but not 126 or 400, and y 257 but not 258; the left part starts at 15, not 14. The
  // points at 110 and 464 fall outside the side parts, and the last one is the middle of the
  // screen.
  struct Case {
    double x, y;
    double over;
  } cases[] = {{126, 240, 0}, {127, 240, 1}, {399, 257, 1}, {400, 240, 0}, {250, 231, 0}, {250, 258, 0},
               {15, 236, 1},  {14, 236, 0},  {105, 253, 1}, {110, 240, 0}, {430, 235, 1}, {464, 240, 0},
               {240, 135, 0}};
  for (const bool shown : {true, false}) {
    run->SetGlobal("g_bottom_bar_visible", shown);
    for (const Case& k : cases) {
      // The pointer is given in room coordinates, so the view's 100 and 50 are added: screen point
      // (127, 240) becomes (227, 290). The camera has to be back at (100, 50) before Over is
      // asked, or the point would no longer match its screen place.
      run->MouseMove(k.x + 100, k.y + 50);
      run->Frames(1);
      SetCamera(100, 50);  // wherever the frame's edge scrolling took it
      EXPECT_EQ(Over(), shown ? k.over : 0) << k.x << "," << k.y << (shown ? " shown" : " hidden");
    }
  }
  // Outside the map the parts are not offset.
  run->EnterRoom(kRoomTown);
  run->SetGlobal("g_bottom_bar_visible", true);
  // The first x inside the middle part again, this time without adding any view offset.
  run->MouseMove(127, 240);
  run->Frames(1);
  EXPECT_EQ(Over(), 1);
}

}  // namespace
}  // namespace screen_test
