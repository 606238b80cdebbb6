// The controller's fields after its Create event, on the default data's boot (room 0 makes it).
#include "tests/game/controller/ControllerTestSupport.h"

namespace game_test {
namespace {

// Checks what the controller holds once the boot has made it, then changes single fields to see
// what stays fixed and what its stored methods do. The tests read fields by name through Get;
// CallMethodOf fetches a method value from such a field and runs it with the controller as both
// self and other, without arguments, dropping the result.
class ControllerState : public ControllerRun {
 protected:
  // Calls the method stored in the controller's field, as the key events do.
  void CallMethodOf(const char* field) {
    const ksl::Value method = Get(field);
    ksl::Value result;
    KVC_CallMethod(Control(), Control(), result.Raw(), 0, const_cast<RValue*>(method.Raw()), nullptr);
  }
};

TEST_F(ControllerState, CreateLeavesEveryEffectIdleAndComputesTheDerivedLengths) {
  EXPECT_TRUE(Get("draw_end").Truth());
  EXPECT_FALSE(Get("item_spawn_hud_on").Truth());
  const std::vector<std::pair<const char*, double>> numbers = {
      {"shutters_room", -1}, {"shutters_dialog", -1}, {"shutters_time", 0},  {"fade_time", 0},
      {"flash_time", 0},     {"quest_time", 0},       {"shutters_speed", 0.035}, {"fade_speed", 0.02},
      {"flash_speed", 0.03}, {"max_shadow_time", 24}, {"voracity_max_ping_time", 21},
      {"speech_bubble_speed", 0.08}, {"gp_invisible_frames", 30}, {"gp_idle_timer", -30},
      {"gp_shuriken_autorelease_countdown", 3}, {"battle_wound_glow_time", -1}, {"speech_bubble_owner", 33}};
  for (const auto& [name, value] : numbers) EXPECT_DOUBLE_EQ(Get(name).Real(), value) << name;
  EXPECT_EQ(run->Global("g_shop_surface").Real(), -1);
  EXPECT_EQ(run->Global("g_shop_btn_surface").Real(), -1);
  EXPECT_EQ(ArrayLength(Get("gp_reticle_bounds")), 4);
  EXPECT_EQ(ArrayLength(Get("gp_battle_menu_items")), 0);
}

// The lengths must not be worked out again from the speeds: after new speeds and one frame they
// still read 24 and 21.
TEST_F(ControllerState, TheDerivedLengthsStayWhenTheSpeedsChangeLater) {
  Set("shadow_speed", 5);
  Set("voracity_ping_time_speed", 9);
  run->Frames(1);
  EXPECT_EQ(Get("max_shadow_time").Real(), 24);
  EXPECT_EQ(Get("voracity_max_ping_time").Real(), 21);
}

TEST_F(ControllerState, TheTownGridHasTwoRowsOfTheirOwn) {
  const ksl::Value grid = Get("gp_town_grid");
  ASSERT_EQ(ArrayLength(grid), 2);
  ksl::Value first = ArrayAt(grid, 0);
  // The grid is read afresh below, so the 7 must have reached the stored row itself. Were both
  // rows one shared array, column 1 of the second would read 7 as well instead of -1.
  CallBuiltin("array_set", {first, 1, 7});
  EXPECT_EQ(ArrayAt(ArrayAt(Get("gp_town_grid"), 0), 1).Real(), 7);
  for (int32_t column = 0; column < 3; ++column) {
    EXPECT_EQ(ArrayAt(ArrayAt(Get("gp_town_grid"), 1), column).Real(), -1) << column;
  }
}

TEST_F(ControllerState, TheSpawnerMethodsWaitForTheListAndTheDebugSwitch) {
  // The three pairs in which at least one switch is off; the selection must stay at 0 in each, and
  // only with both on does the method act.
  const std::vector<std::pair<bool, bool>> cases = {{false, false}, {true, false}, {false, true}};
  for (const auto& [shown, enabled] : cases) {
    Set("item_spawn_hud_on", shown);
    run->SetGlobal("DIP_item_spawn", enabled);
    CallMethodOf("item_spawn_down");
    EXPECT_EQ(Get("item_spawn_current_selection_pos").Real(), 0) << shown << enabled;
  }
  Set("item_spawn_hud_on", true);
  run->SetGlobal("DIP_item_spawn", true);
  Set("item_spawn_current_selection_pos", 11);
  CallMethodOf("item_spawn_down");
  EXPECT_EQ(Get("item_spawn_start_count").Real(), 1);  // the last line scrolls the list
  Set("item_spawn_current_selection_pos", 0);
  // The step down left this at 1. Back at 0, the step up starts from the very top, where neither
  // the selection nor the scroll may go below 0 or wrap round.
  Set("item_spawn_start_count", 0);
  CallMethodOf("item_spawn_up");
  EXPECT_EQ(Get("item_spawn_start_count").Real(), 0);
  EXPECT_EQ(Get("item_spawn_current_selection_pos").Real(), 0);
}

}  // namespace
}  // namespace game_test
