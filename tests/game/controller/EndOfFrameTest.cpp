// The controller's end-of-frame layer: the save icon and its checkpoint line, the title plate's
// tween, and the gamepad reticle's pulse and hidden count, its Draw End raised directly.
#include "tests/game/controller/ControllerTestSupport.h"

void ksl_Object_obj_control_Draw_73(KVObjectBase* self, KVObjectBase* other);
KV_DECLARE_SCRIPT(gtxt);

namespace game_test {
namespace {

constexpr int32_t kSprSaveIcon = 309;

class EndOfFrame : public ControllerRun {
 protected:
  // One call stands for one drawn frame: the tests call it in a loop and count the calls, with no
  // run->Frames in between.
  std::vector<RecordedDraw> DrawOnce() { return RaiseAndRecord(ksl_Object_obj_control_Draw_73); }
  // The order is left, right, top, bottom, so index 0, which the reticle test reads back, is the
  // left edge.
  ksl::Value Bounds(const char* field, double l, double r, double t, double b) {
    ksl::Value a = CallBuiltin("array_create", {4, 0});
    const double v[] = {l, r, t, b};
    for (int32_t i = 0; i < 4; ++i) CallBuiltin("array_set", {a, i, v[i]});
    Set(field, a);
    return a;
  }
};

TEST_F(EndOfFrame, SaveIconRisesForFiftyFramesHoldsToNinetyAndFadesInFifty) {
  run->EnterRoom(2);
  SetGlobal("g_game_is_saving", true);
  SetGlobal("DIP_checkpoints_enabled", true);
  Set("save_icon_checkpoint", true);
  const std::string line = std::string(CallScript(ksl_Script_gtxt, {5812}).Text());
  std::vector<double> alpha;
  std::string lastText;
  for (int32_t f = 1; f <= 150; ++f) {
    for (const RecordedDraw& d : DrawOnce()) {
      if (d.record.call == std::string("draw_text")) lastText = d.text;
    }
    alpha.push_back(Get("save_icon_alpha").Real());
  }
  // alpha[i] is the value after frame i + 1: frame 49 gives 49/50 = 0.98, the hold ends with frame
  // 90 at index 89, and the fade ends with frame 90 + 50 = 140 at index 139.
  EXPECT_NEAR(alpha[48], 0.98, 1e-9);
  EXPECT_DOUBLE_EQ(alpha[49], 1);
  EXPECT_DOUBLE_EQ(alpha[89], 1);
  EXPECT_LT(alpha[90], 1);
  EXPECT_GT(alpha[138], 0);
  EXPECT_DOUBLE_EQ(alpha[139], 0);
  EXPECT_FALSE(Get("save_icon_active").Truth());
  EXPECT_EQ(lastText, line.substr(0, 90));
}

TEST_F(EndOfFrame, ANewTitleSlidesTheOldPlateOutInTenFramesAndTheNewInInTen) {
  run->EnterRoom(1);
  Set("menu_nameplate_str", "OLD");
  Set("menu_nameplate_tween", 1);
  SetGlobal("g_menu_current", 202);
  const std::string title = CallScript(ksl_Script_gtxt, {102}).Text();
  int32_t out = 0;
  // The name changes once the old plate is out, so waiting for it measures the slide out. The cap
  // of 40 ends the loop if the title never comes, and the count check then fails.
  while (std::string(Get("menu_nameplate_str").Text()) != title && out < 40) {
    DrawOnce();
    ++out;
  }
  EXPECT_EQ(out, 10);
  int32_t in = 0;
  // The margin allows for rounding: ten steps of 0.1 can add up to just under 1, and an exact
  // comparison would count an eleventh frame.
  while (Get("menu_nameplate_tween").Real() < 1 - 1e-9 && in < 40) {
    DrawOnce();
    ++in;
  }
  EXPECT_EQ(in, 10);
}

TEST_F(EndOfFrame, TheReticlePulsesOneTwoOneAndNoneAndAGoneTargetCountsAsHidden) {
  run->EnterRoom(2);
  SetGlobal("g_battle_ui_visible", true);
  SetGlobal("g_gamepad_mode_enabled", true);
  Set("gp_current_btn", ksl::Value(double(Control()->id)));
  Set("gp_in_dialogue", false);
  SetGlobal("any_dragged", false);
  Set("pc_item_menu", false);
  Set("gp_idle_timer", -1);
  Set("gp_idle_timer_dur", 60);
  std::vector<double> growth;
  for (int32_t f = 0; f < 60; ++f) {
    // Set afresh before each draw because the draw moves these bounds: a left edge of 98 then
    // means a growth of 2 in this frame alone, not a running sum.
    Bounds("gp_reticle_bounds_dest", 100, 120, 50, 70);
    DrawOnce();
    growth.push_back(100 - ArrayAt(Get("gp_reticle_bounds_dest"), 0).Real());
  }
  EXPECT_EQ(growth[0], 1);
  EXPECT_EQ(growth[3], 1);
  EXPECT_EQ(growth[4], 2);
  EXPECT_EQ(growth[11], 2);
  EXPECT_EQ(growth[12], 1);
  EXPECT_EQ(growth[15], 1);
  EXPECT_EQ(growth[16], 0);
  EXPECT_EQ(growth[59], 0);
  EXPECT_EQ(Get("gp_invisible_frames").Real(), 0);
  CInstance* gone = Make(84);
  ASSERT_NE(gone, nullptr);
  // The field still holds the id once the instance is destroyed, so each of the two draws below
  // adds one to the count.
  Set("gp_current_btn", ksl::Value(double(gone->id)));
  CallBuiltin("instance_destroy", {double(gone->id)});
  DrawOnce();
  DrawOnce();
  EXPECT_EQ(Get("gp_invisible_frames").Real(), 2);
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace game_test
