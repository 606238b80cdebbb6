// The input actions and the pointer wrappers: the shoulders' trigger fallback (one way, not
// against "greed"), the pad's A and B exchanged by swap_ab, and in gamepad mode the reticle as
// the pointer, the confirm press as a drop while something is dragged and the forced release.
#include <gtest/gtest.h>

#include "tests/game/cursor/CursorTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

class InputActions : public CursorRun {
 public:
  // Sets one state (0 held, 1 pressed, 2 released) of an action in obj_gp's table.
  void State(int32_t action, int32_t state, bool on) {
    CallBuiltin("array_set", {ArrayAt(Get(Gp(), "inputs"), action), state, on});
  }
  void Clear() {
    for (int32_t a = 0; a < 18; ++a) {
      for (int32_t s = 0; s < 3; ++s) State(a, s, false);
    }
  }
  bool Is(const char* script, int32_t argument) { return Call(script, {argument}).Truth(); }
};

TEST_F(InputActions, TheShouldersAnswerForTheTriggersOneWayExceptAgainstGreed) {
  Clear();
  State(16, 0, true);
  EXPECT_TRUE(Is("input", 10)) << "the left trigger holds the left shoulder";
  EXPECT_TRUE(Is("input", 16));
  Clear();
  State(10, 0, true);
  EXPECT_FALSE(Is("input", 16)) << "one way only";
  Clear();
  State(17, 2, true);
  EXPECT_TRUE(Is("input_released", 11));
  EXPECT_FALSE(Is("input_pressed", 11));
  run->EnterRoom(4);
  SetGlobal("g_character_name", Array({"fleet", "greed"}));
  EXPECT_FALSE(Is("input_released", 11)) << "against greed in battle the triggers are their own";
  State(16, 0, true);
  EXPECT_FALSE(Is("input", 10));
  State(10, 0, true);
  EXPECT_TRUE(Is("input", 10)) << "the shoulder itself still answers";
  SetGlobal("g_character_name", Array({"fleet", "weasel"}));
  State(10, 0, false);
  EXPECT_TRUE(Is("input", 10));
}

TEST_F(InputActions, OutsideGamepadModeThePointerIsTheMouse) {
  SetGlobal("g_gamepad_mode_enabled", false);
  Clear();
  State(4, 1, true);
  SetGlobal("gp_x", 77);
  EXPECT_FALSE(Is("mouse_btn_pressed", 1)) << "the confirm action is no click";
  EXPECT_NE(Call("get_mouse_x").Real(), 77);
}

TEST_F(InputActions, InGamepadModeThePointerIsTheReticleAndTheButtonsTheActions) {
  SetGlobal("g_gamepad_mode_enabled", true);
  SetGlobal("any_dragged", false);
  SetGlobal("gp_x", 77);
  SetGlobal("gp_y", 55);
  Clear();
  EXPECT_EQ(Call("get_mouse_x").Real(), 77);
  EXPECT_EQ(Call("get_mouse_y").Real(), 55);
  State(4, 0, true);
  State(4, 1, true);
  State(8, 2, true);
  EXPECT_TRUE(Is("mouse_btn", 1));
  EXPECT_TRUE(Is("mouse_btn_pressed", 1));
  EXPECT_TRUE(Is("mouse_btn_released", 2));
  EXPECT_FALSE(Is("mouse_btn", 3)) << "the middle button stays the mouse's";
  // While something is dragged the confirm press is the drop, and no new press.
  SetGlobal("any_dragged", true);
  EXPECT_FALSE(Is("mouse_btn_pressed", 1)) << "the real mouse";
  EXPECT_TRUE(Is("mouse_btn_released", 1)) << "the press of action 4 lets go";
  SetGlobal("any_dragged", false);
  EXPECT_FALSE(Is("mouse_btn_released", 1));
  // A forced release answers once.
  CallBuiltin("array_set", {Get(Gp(), "force_release"), 4, true});
  EXPECT_TRUE(Is("mouse_btn_released", 1));
  EXPECT_FALSE(Is("mouse_btn_released", 1));
  EXPECT_FALSE(ArrayAt(Get(Gp(), "force_release"), 4).Truth());
  SetGlobal("g_gamepad_mode_enabled", false);
}

class PadActions : public CursorRun {
 public:
  void SetUp() override { Start(-1, 1); }
};

TEST_F(PadActions, SwapABExchangesConfirmAndBackButNotTheFaceButtonsAsSuch) {
  ASSERT_TRUE(run->Global("g_gamepad_mode_enabled").Truth());
  run->Frames(2);
  Set(Gp(), "swap_ab", true);
  run->PadButton(0, 0x8002, true);  // B
  run->Frames(1);
  EXPECT_TRUE(Call("input_pressed", {4}).Truth()) << "B confirms";
  EXPECT_FALSE(Call("input_pressed", {6}).Truth()) << "action 6 is A itself";
  EXPECT_TRUE(Call("input_pressed", {7}).Truth());
  run->PadButton(0, 0x8002, false);
  Set(Gp(), "swap_ab", false);
  run->Frames(1);
  run->PadButton(0, 0x8001, true);  // A
  run->Frames(1);
  EXPECT_TRUE(Call("input_pressed", {4}).Truth());
  EXPECT_TRUE(Call("input_pressed", {6}).Truth());
  EXPECT_TRUE(Call("mouse_btn_pressed", {1}).Truth()) << "the pad's A is the left button";
}

}  // namespace
}  // namespace game_test
