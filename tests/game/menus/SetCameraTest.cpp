// set_camera on the map controller: the view floored and kept within the floor's limits, every
// screen element back at its screen place with the pad layout's lifted column, the sliders'
// tracks re-anchored, the elements it leaves alone, the journal freezing it on the pad, and the
// weapon preview's dice row following its slot.
#include "tests/game/menus/ScreenTestSupport.h"

namespace screen_test {
namespace {

class SetCameraOnTheMap : public ScreenRun {
 protected:
  void SetUp() override {
    ScreenRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    EnterMap();
  }
};

TEST_F(SetCameraOnTheMap, TheViewIsFlooredThenKeptWithinTheFloorsLimits) {
  struct Case {
    double x, y, viewX, viewY;
  } cases[] = {{-20.5, 9999, 0, 200}, {10.9, 5.2, 10, 5}, {350, -0.5, 300, 0}, {299.99, 199.5, 299, 199}};
  for (const Case& k : cases) {
    SetCamera(k.x, k.y);
    EXPECT_EQ(ViewX(), k.viewX) << k.x << "," << k.y;
    EXPECT_EQ(ViewY(), k.viewY) << k.x << "," << k.y;
  }
  // The view's middle stays between the floor's first and last structures: a floor whose
  // structures start at (500, 300) keeps the view from (260, 165) on, never off into the black.
  run->SetGlobal("g_max_scroll_left", 500);
  run->SetGlobal("g_max_scroll_top", 300);
  for (const Case& k : {Case{0, 0, 260, 165}, Case{280.5, 170.5, 280, 170}, Case{9999, 9999, 300, 200}}) {
    SetCamera(k.x, k.y);
    EXPECT_EQ(ViewX(), k.viewX) << k.x << "," << k.y;
    EXPECT_EQ(ViewY(), k.viewY) << k.x << "," << k.y;
  }
  // Before a floor's structures have widened the limits the view stays at the corner.
  for (const Value& limit : {Value(-1), Value()}) {
    run->SetGlobal("g_max_scroll_right", limit);
    run->SetGlobal("g_max_scroll_bottom", limit);
    SetCamera(40, 30);
    EXPECT_EQ(ViewX(), 0);
    EXPECT_EQ(ViewY(), 0);
  }
}

TEST_F(SetCameraOnTheMap, EveryScreenElementKeepsItsScreenPlaceWhateverItWasBefore) {
  const Value button = Element(kObjBtn, 280, 74);
  const Value slot = Element(kObjInvBtn, 30, 240);
  Set(slot, "alignment", 2);
  Set(button, "x", -500);  // wherever it stood
  for (const auto& [vx, vy] : {std::pair{100.0, 50.0}, {40.0, 20.0}, {0.0, 0.0}}) {
    SetCamera(vx, vy);
    EXPECT_EQ(X(button), 280 + vx);
    EXPECT_EQ(Y(button), 74 + vy);
    EXPECT_EQ(X(slot), 30 + vx);
    EXPECT_EQ(Y(slot), 240 + vy);
    // The controller's own bar buttons go with them.
    const Value bar = Button(121);
    EXPECT_EQ(X(bar), Get(bar, "xstart").Real() + vx);
    EXPECT_EQ(Y(bar), 35 + vy);
  }
}

TEST_F(SetCameraOnTheMap, TheBubblesElementsStorageSlotsAndSkippedSlidersStayPut) {
  const Value bubbleButton = Element(kObjBtn, 200, 100);
  const Value secondButton = Element(kObjBtn, 260, 100);
  const Value bubbleItem = Element(kObjInvBtn, 220, 120);
  Set(bubbleItem, "alignment", 1);
  const Value control = Value(run->Instances(kObjControl).at(0)->id);
  Set(control, "speech_bubble_button", bubbleButton);
  Set(control, "speech_bubble_second_button", secondButton);
  Set(control, "speech_bubble_item", bubbleItem);
  const Value storage = Element(kObjInvBtn, 50, 60);
  Set(storage, "alignment", 0);
  const Value slider = Element(kObjSlider, 300, 40);
  Set(slider, "type", 130);
  Set(slider, "skip", true);
  SetCamera(120, 80);
  for (const Value& kept : {bubbleButton, secondButton, bubbleItem, storage, slider}) {
    EXPECT_EQ(X(kept), Get(kept, "xstart").Real()) << kept.Real();
    EXPECT_EQ(Y(kept), Get(kept, "ystart").Real()) << kept.Real();
  }
}

TEST_F(SetCameraOnTheMap, OnThePadTheColumnSitsHigher) {
  struct Case {
    double type, mouseY, padY;
  } cases[] = {{134, 110, 60}, {173, 85, 35}, {121, 35, 10}, {155, 60, 60}, {185, 232, 232}};
  for (const bool pad : {false, true}) {
    run->SetGlobal("g_gamepad_mode_enabled", pad);
    SetCamera(30, 70);
    for (const Case& k : cases) {
      EXPECT_EQ(Y(Button(k.type)) - 70, pad ? k.padY : k.mouseY) << k.type << (pad ? " pad" : " mouse");
      EXPECT_EQ(Get(Button(k.type), "ystart").Real(), k.mouseY) << "the screen place itself stays";
    }
    run->Frames(1);  // the bar drawn in this layout, its pad prompts with it
  }
}

TEST_F(SetCameraOnTheMap, AVerticalSlidersTrackFollowsAndItsKnobReturnsToItsValueOnThePad) {
  const Value bar = Element(kObjSlider, 400, 40);
  Set(bar, "type", 130);
  Set(bar, "skip", false);
  Set(bar, "len", 57);
  Set(bar, "value", 0.5);
  const Value volume = Element(kObjSlider, 200, 90);
  Set(volume, "type", 110);
  Set(volume, "skip", false);
  for (const bool pad : {true, false}) {
    run->SetGlobal("g_gamepad_mode_enabled", pad);
    SetCamera(100, 10);
    EXPECT_EQ(Get(bar, "y1").Real(), 50);
    EXPECT_EQ(Get(bar, "y2").Real(), 107);
    EXPECT_EQ(Y(bar), pad ? 78.5 : 50) << (pad ? "pad" : "mouse");
    EXPECT_EQ(Get(bar, "x1").Real(), 500);
    EXPECT_EQ(Get(bar, "x2").Real(), 500);
    EXPECT_EQ(Get(bar, "value").Real(), 0.5);
    EXPECT_EQ(Get(volume, "y1").Real(), 100);
    EXPECT_EQ(Get(volume, "y2").Real(), 100);
  }
}

TEST_F(SetCameraOnTheMap, WithTheJournalOpenOnThePadNothingMoves) {
  const Value button = Element(kObjBtn, 280, 74);
  SetCamera(0, 0);
  Make(kObjJournal);
  run->SetGlobal("g_gamepad_mode_enabled", true);
  SetCamera(100, 50);
  EXPECT_EQ(ViewX(), 0);
  EXPECT_EQ(X(button), 280);
  run->SetGlobal("g_gamepad_mode_enabled", false);
  SetCamera(100, 50);
  EXPECT_EQ(ViewX(), 100) << "with the mouse the journal does not hold the view";
  EXPECT_EQ(X(button), 380);
}

TEST_F(SetCameraOnTheMap, TheDiceRowFollowsTheHoveredWeaponsSlotOnly) {
  run->SetGlobal("g_die_row_xstart", 5);
  run->SetGlobal("weapon_hover", -1);
  SetCamera(60, 40);
  EXPECT_EQ(run->Global("g_die_row_xstart").Real(), 5) << "no weapon previewed";

  const Value weapon = Element(kObjInvBtn, 100, 200);
  Set(weapon, "alignment", 2);
  Set(weapon, "type", 0);
  Set(weapon, "visible", true);
  run->SetGlobal("weapon_hover", weapon);
  SetCamera(20, 30);
  EXPECT_EQ(run->Global("g_die_row_xstart").Real(), 270);
  EXPECT_EQ(run->Global("g_die_row_ystart").Real(), 159);
  EXPECT_EQ(run->Global("g_die_row_xstep").Real(), 61);
}

}  // namespace
}  // namespace screen_test
