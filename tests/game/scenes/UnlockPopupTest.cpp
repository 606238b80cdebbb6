// The unlock popup on the default data, opened as the game's callers open it and closed by the
// player: the scene's four phases and their lengths, the panel's room per kind of unlock, the one
// continue button, Space and the button's click closing every popup, `after_action` once per
// popup with the shared surface given back first, and the screen's buttons acting again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/scenes/UnlockPopupSupport.h"

void ksl_Object_obj_new_unlock_Other_10(KVObjectBase* self, KVObjectBase* other);

namespace game_test {
namespace {

constexpr double kSoundClose = 19;
constexpr double kSoundUnlock = 84;
constexpr int32_t kRoomTown = 2;
constexpr double kBottomBarSwitch = 120;

// What the popups' `after_action` saw: how often it ran, and whether the shared surface was
// still there when it did.
struct AfterActions {
  int32_t calls = 0;
  int32_t surfaceLive = 0;  // calls that found `g_unlock_surface` not yet given back (-1)
  bool chain = false;  // the first call opens the next popup, as the spoils room's callers do
};
AfterActions g_After;
GameRun* g_Run = nullptr;

bool UnlockSurfaceLive() {
  const ksl::Value s = g_Run->Global("g_unlock_surface");
  return !s.IsUndefined() && CallBuiltin("surface_exists", {s}).Truth();
}

RValue* CountAfterAction(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  ++g_After.calls;
  g_After.surfaceLive += g_Run->Global("g_unlock_surface").Real() != -1 ? 1 : 0;
  if (g_After.chain && g_After.calls == 1) {
    CallScript(ScriptNamed("show_unlocked_popup"), {"Next", "The next unlock", false, 2});
  }
  return ksl::Return(result, ksl::Value());
}

class UnlockPopup : public UnlockPopupRun {
 protected:
  void SetUp() override {
    UnlockPopupRun::SetUp();
    if (run == nullptr) return;
    g_After = {};
    g_Run = run.get();
    run->EnterRoom(kRoomTown);
    // A button of the screen, made as the game makes its buttons: the bottom bar's switch.
    CallScript(ScriptNamed("create_btn"), {40, 240, kBottomBarSwitch});
    run->Frames(2);
    ASSERT_EQ(Buttons(kBottomBarSwitch).size(), 1u);
    ASSERT_TRUE(ScreenButtonActive(true));
  }
  bool ScreenButtonActive(bool active) const { return Truth(Buttons(kBottomBarSwitch).front(), "active") == active; }
  void CountAfterActions(CInstance* popup) {
    ksl::Value method;
    KVC_MakeMethod(method.Raw(), CountAfterAction, popup);
    Variable_SetOnObject(popup, Variable_GetSlotForName("after_action"), ARRAY_NO_INDEX, method.Raw());
  }
  // A click of the mouse on a button's middle.
  void Click(CInstance* b) {
    const double x = (Real(b, "bbox_left") + Real(b, "bbox_right")) / 2;
    const double y = (Real(b, "bbox_top") + Real(b, "bbox_bottom")) / 2;
    run->MouseMove(int32_t(std::lround(x)), int32_t(std::lround(y)));
    run->Frames(2);
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    run->Frames(2);
  }
  // Frames until the popup's panel has zoomed in whole.
  void UntilShown(CInstance* popup) {
    for (int32_t i = 0; i < 400 && Real(popup, "appear_time") < 1; ++i) run->Frames(1);
    ASSERT_GE(Real(popup, "appear_time"), 1);
  }
};

// Frames per phase at 60 steps a second: the slide-in's 20, the alarm's 24 and the lock's 8
// frames at 0.3 a step, the second 24 and the slide to a quarter of the screen at 12 px a step,
// then the zoom's 17. The unlock sound plays once, on the frame the lock shows its frame 3.
TEST_F(UnlockPopup, ItsScenePlaysPhaseByPhase) {
  Mark();
  Open({"New!", "A text", false, false, 2});
  CInstance* p = Popup();
  ASSERT_NE(p, nullptr);
  int32_t frames[4] = {0, 0, 0, 0};
  int32_t zoom = 0;
  double slideFrom = 0;  // where the lock stands when it starts its slide aside
  for (int32_t i = 0; i < 300 && Real(p, "appear_time") < 1; ++i) {
    const int32_t phase = int32_t(Real(p, "phase"));
    ASSERT_GE(phase, 0);
    ASSERT_LE(phase, 3);
    if (phase == 2 && frames[2] == 0) slideFrom = Real(p, "lock_xx");
    ++frames[phase];
    run->Frames(1);
    if (phase == 3) ++zoom;
  }
  const double lastLockFrame = CallBuiltin("sprite_get_number", {521}).Real() - 1;
  const double lockSteps = std::ceil(lastLockFrame / 0.3 - 1e-9);
  const double gui = CallBuiltin("display_get_gui_width", {}).Real();
  EXPECT_EQ(frames[0], 20);
  EXPECT_EQ(frames[1], 24 + lockSteps) << "the alarm's 24, then " << lockSteps << " steps of the lock";
  EXPECT_GT(slideFrom, gui / 2 - 0.1 * (gui / 2 + 100)) << "the slide-in's last step is near the middle";
  EXPECT_EQ(frames[2], 24 + std::ceil((slideFrom - gui / 4) / 12)) << "the alarm's 24, then the slide";
  EXPECT_EQ(zoom, 17);
  EXPECT_EQ(SoundsPlayed(kSoundUnlock), 1u);
  EXPECT_DOUBLE_EQ(Real(p, "bg_alpha"), 0.6);
  EXPECT_LE(Real(p, "lock_xx"), gui / 4);
  EXPECT_GT(Real(p, "lock_xx"), gui / 4 - 12);
  // The panel is drawn into the shared surface and shown at full size.
  EXPECT_TRUE(UnlockSurfaceLive());
}

// The main panel keeps 55 + `inside_height` free below its text: the shard's picture (70 for
// shards 0, 1 and 3, else 50), the hero's picture less 55, the attack's own panel, and nothing
// for a building alone.
TEST_F(UnlockPopup, ThePanelKeepsRoomForWhatWasUnlocked) {
  struct Case {
    const char* what;
    std::initializer_list<ksl::Value> arguments;
    double inside;  // NAN: measured from a panel
  };
  const double hero2 = CallBuiltin("sprite_get_height", {178}).Real() - 55;
  const double hero1 = CallBuiltin("sprite_get_height", {672}).Real() - 55;
  const Case cases[] = {
      {"shard 0", {"S", "t", false, false, -1, 0}, 70},  {"shard 1", {"S", "t", false, false, -1, 1}, 70},
      {"shard 3", {"S", "t", false, false, -1, 3}, 70},  {"shard 2", {"S", "t", false, false, -1, 2}, 50},
      {"shard 5", {"S", "t", false, false, -1, 5}, 50},  {"hero 2", {"H", "t", false, 2}, hero2},
      {"hero 1", {"H", "t", false, 1}, hero1},           {"building", {"B", "t", false, false, 3}, 0},
      {"attack 13", {"A", "t", 13}, NAN},
  };
  for (const Case& c : cases) {
    const ksl::Value made = Open(c.arguments);
    CInstance* p = nullptr;
    for (CInstance* i : run->Instances(kObjUnlockPopup)) p = i->id == made.Int() ? i : p;
    ASSERT_NE(p, nullptr) << c.what;
    if (std::isnan(c.inside)) {
      EXPECT_GT(Real(p, "inside_height"), 0) << c.what;
      EXPECT_STRNE(Get(p, "attack_name").Text(), "") << c.what;
    } else {
      EXPECT_EQ(Real(p, "inside_height"), c.inside) << c.what;
    }
    const double height = Real(p, "total_height");
    EXPECT_GE(height, 55 + Real(p, "inside_height")) << c.what;
    EXPECT_EQ(Real(p, "popup_y"), std::trunc(std::trunc(270 - height) / 2)) << c.what;
    CallBuiltin("instance_destroy", {made});
  }
  run->Frames(1);
  EXPECT_TRUE(Buttons(162).empty()) << "each popup takes its own button with it";
}

// User event 0 again measures the panel anew but makes no second button.
TEST_F(UnlockPopup, ASecondLayoutMakesNoSecondButton) {
  Open({"New!", "A text", false, false, -1, 1});
  CInstance* p = Popup();
  ASSERT_EQ(Buttons(162).size(), 1u);
  CInstance* button = Buttons(162).front();
  EXPECT_TRUE(Truth(button, "is_unlock_continue"));
  EXPECT_EQ(Real(button, "depth"), -9999);
  EXPECT_EQ(Real(button, "x"), Real(p, "popup_x") + Real(p, "total_width") - 65);
  EXPECT_EQ(Real(button, "y"), Real(p, "popup_y") + Real(p, "total_height") - 14);
  CallBuiltin("variable_instance_set", {p->id, "shard_unlocked", 2});
  ksl_Object_obj_new_unlock_Other_10(p, p);
  EXPECT_EQ(Real(p, "inside_height"), 50) << "measured anew";
  ASSERT_EQ(Buttons(162).size(), 1u);
  EXPECT_EQ(Buttons(162).front(), button);
}

// While the popups are open no other button acts; Space closes both, with their buttons and one
// sound, and runs each one's `after_action` once, after the shared surface is gone.
TEST_F(UnlockPopup, SpaceClosesEveryPopupAndTheScreenActsAgain) {
  Open({"First", "The first unlock", 13});
  CountAfterActions(Popup());
  Open({"Second", "The second unlock", false, false, -1, 1});
  for (CInstance* p : run->Instances(kObjUnlockPopup)) {
    if (Real(p, "shard_unlocked") == 1) CountAfterActions(p);
  }
  ASSERT_EQ(run->Instances(kObjUnlockPopup).size(), 2u);
  ASSERT_EQ(Buttons(162).size(), 2u);
  UntilShown(Popup());
  EXPECT_TRUE(ScreenButtonActive(false));
  EXPECT_TRUE(UnlockSurfaceLive());
  Mark();
  Press(kKeySpace);
  EXPECT_TRUE(run->Instances(kObjUnlockPopup).empty());
  EXPECT_TRUE(Buttons(162).empty());
  EXPECT_EQ(SoundsPlayed(kSoundClose), 1u);
  EXPECT_EQ(g_After.calls, 2);
  EXPECT_EQ(g_After.surfaceLive, 0) << "the surface goes before the caller's action";
  EXPECT_FALSE(UnlockSurfaceLive());
  run->Frames(2);
  EXPECT_TRUE(ScreenButtonActive(true));
}

// The continue button takes a click once the panel has zoomed in; a popup that the first one's
// `after_action` opens then plays and closes in its turn, and no surface is left.
TEST_F(UnlockPopup, AClickOnContinueClosesItAndAChainedPopupFollows) {
  Open({"First", "The first unlock", false, false, -1, 0});
  CInstance* first = Popup();
  CountAfterActions(first);
  g_After.chain = true;
  ASSERT_EQ(Buttons(162).size(), 1u);
  CInstance* button = Buttons(162).front();
  Click(button);
  EXPECT_EQ(run->Instances(kObjUnlockPopup).size(), 1u) << "no click before the panel is shown";
  UntilShown(first);
  Click(button);
  ASSERT_EQ(g_After.calls, 1);
  ASSERT_EQ(run->Instances(kObjUnlockPopup).size(), 1u) << "the next popup opened";
  CInstance* next = Popup();
  EXPECT_EQ(Real(next, "char_unlocked"), 2);
  ASSERT_EQ(Buttons(162).size(), 1u) << "its own button only";
  EXPECT_TRUE(ScreenButtonActive(false));
  UntilShown(next);
  Click(Buttons(162).front());
  EXPECT_TRUE(run->Instances(kObjUnlockPopup).empty());
  EXPECT_TRUE(Buttons(162).empty());
  EXPECT_FALSE(UnlockSurfaceLive()) << "no surface left after a chained pair";
  run->Frames(2);
  EXPECT_TRUE(ScreenButtonActive(true));
}

// A click on one of two open popups' buttons closes both popups, and neither leaves its button.
TEST_F(UnlockPopup, AClickOnOneOfTwoPopupsLeavesNoButtonBehind) {
  Open({"First", "The first unlock", false, false, -1, 0});
  Open({"Second", "The second unlock", false, 1});
  ASSERT_EQ(Buttons(162).size(), 2u);
  UntilShown(Popup());
  for (CInstance* p : run->Instances(kObjUnlockPopup)) UntilShown(p);
  Click(Buttons(162).front());
  EXPECT_TRUE(run->Instances(kObjUnlockPopup).empty());
  EXPECT_TRUE(Buttons(162).empty());
  run->Frames(2);
  EXPECT_TRUE(ScreenButtonActive(true));
}

}  // namespace
}  // namespace game_test
