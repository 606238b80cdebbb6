// The battle's cursor areas: the area of each kind of target, each area's list order, the nest
// rows, the set-up of the cursor's indices and preferred slot, the nest-row lookup and the
// battle rules of the directional judge; and the shop's hidden-slot probes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/cursor/CursorTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;
// Stands in the table below for the placeholder a carried die leaves, a target without nest, type
// or alignment.
constexpr int32_t kObjSelectable = 80;

// Runs in room 4 with the battle's own targets removed, so each list, index and area these tests
// read comes from instances the test made itself. The scripts find their target through the
// controller's gp_current_btn, so a test sets that field before it asks.
class BattleAreas : public CursorRun {
 public:
  void SetUp() override {
    Start(4);
    // Anything the room made of these objects would turn up in the lists and shift the expected
    // indices.
    for (int32_t object : {kObjDie, kObjWoundBtn, kObjStatusEffect, kObjStaminaBtn, kObjInvBtn, kObjBtn}) {
      CallBuiltin("instance_destroy", {object});
    }
    // At least challenge and g_paused change which area a target gets, so every test starts with
    // the flags down and raises what it needs.
    for (const char* flag : {"can_discard", "can", "relocate", "keep_one", "challenge", "g_paused"}) {
      SetGlobal(flag, false);
    }
    SetGlobal("g_tutorial_progression", 0);
  }
  // The fields are set last, after the box, so a caller may override whatever Box wrote.
  // Neighbours in a column are mostly 20 units apart, which keeps these 16-unit boxes from
  // overlapping.
  Value Thing(int32_t object, double x, double y, std::initializer_list<std::pair<const char*, Value>> fields) {
    const Value i = Make(object, x, y);
    Box(i, x, y, 16, 16);
    for (const auto& [name, value] : fields) Set(i, name, value);
    return i;
  }
  // Nest -1 puts the die in the tray and any other number names its nest row; alignment 0 is the
  // hero's side and 1 the enemy's.
  Value Die(double x, double y, int32_t nest, int32_t alignment = 0) {
    return Thing(kObjDie, x, y, {{"nest", nest}, {"alignment", alignment}, {"anchored", false}, {"target", false}});
  }
  // A stamina button carries its nest row in type, where a die carries it in nest.
  Value Stamina(double x, double y, int32_t row) {
    return Thing(kObjStaminaBtn, x, y, {{"type", row}, {"plus", true}});
  }
  // The script takes no argument, so the target goes through the controller and stays current
  // there after the call.
  double AreaOf(const Value& target) {
    Set(ControlId(), "gp_current_btn", target);
    return Call("gp_get_current_battle_area").Real();
  }
  std::vector<Value> List(int32_t area) { return Values(Call("gp_get_area_obj_list", {area})); }
  // Rows are asked of area 1, the hero's nests; the test of the rows checks that area 2 has none.
  std::vector<Value> Row(int32_t row) { return Values(Call("gp_get_area_extra_list", {1, row})); }
  // Copied into a vector so that an expectation compares order and length at once.
  static std::vector<Value> Values(const Value& array) {
    std::vector<Value> out;
    for (int32_t i = 0; i < int32_t(ArrayLength(array)); ++i) out.push_back(ArrayAt(array, i));
    return out;
  }
  // The run has no pad plugged in, so the held state is written straight into the action's entry.
  // It is not undone here: a test that goes on without the hold must release it.
  void Hold(int32_t action, bool held) { CallBuiltin("array_set", {ArrayAt(Get(Gp(), "inputs"), action), 0, held}); }
};

TEST_F(BattleAreas, EachKindOfTargetHasItsArea) {
  struct Case {
    const char* what;
    Value target;
    double area;
  };
  // The checks after the loop pick rows by index: 2 is the hero's nested die, 4 the stamina
  // button, 9 the button 117 and 12 the hero's status icon. A row put in before these moves them.
  const std::vector<Case> cases = {
      {"a die in the tray", Die(10, 10, -1), 2},
      {"an enemy die in the tray", Die(10, 30, -1, 1), 2},
      {"the hero's die in a nest", Die(10, 50, 2), 1},
      {"an enemy die in a nest", Die(10, 70, 2, 1), 5},
      {"a stamina button", Stamina(10, 90, 1), 1},
      {"the hero's wound button", Thing(kObjWoundBtn, 30, 10, {{"alignment", 0}}), 3},
      {"the enemy's wound button", Thing(kObjWoundBtn, 30, 30, {{"alignment", 1}}), 5},
      {"the hero's item", Thing(kObjInvBtn, 30, 50, {{"player", true}, {"alignment", 2}}), 4},
      {"another slot", Thing(kObjInvBtn, 30, 70, {{"player", false}, {"equipable", false}, {"alignment", 1}}), 10},
      {"the button 117", Button(117, 50, 10), 7},
      {"the roll button 114", Button(114, 50, 30), 8},
      {"the button 128", Button(128, 50, 50), 9},
      {"the hero's status icon", Thing(kObjStatusEffect, 50, 70, {{"alignment", 0}}), 6},
      {"the enemy's status icon", Thing(kObjStatusEffect, 50, 90, {{"alignment", 1}}), 5},
      {"the button 165", Button(165, 70, 10), 11},
      {"the button 186", Button(186, 70, 30), 12},
      {"any other button", Button(5, 70, 50), 13},
      // A carried die's invisible placeholder at its home has no side of its own.
      {"a die's placeholder", Thing(kObjSelectable, 70, 70, {}), 13},
  };
  for (const Case& c : cases) EXPECT_EQ(AreaOf(c.target), c.area) << c.what;
  // Many of these targets lack fields that others have, so a script that reads one carelessly
  // would show here. The message is built only on failure, so front() is not reached while the
  // list is empty.
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
  EXPECT_EQ(AreaOf(-1), 0) << "no target";
  // A shoulder takes the nest rows' targets out of their areas, except in a challenge.
  Hold(11, true);
  // 13 is also the answer for any other button, so the die falls from area 1 to the catch-all
  // instead of having no area.
  EXPECT_EQ(AreaOf(cases[2].target), 13);
  EXPECT_EQ(AreaOf(cases[4].target), 13);
  SetGlobal("challenge", true);
  EXPECT_EQ(AreaOf(cases[2].target), 1);
  SetGlobal("challenge", false);
  Hold(11, false);
  // The pause takes the button 117 and the icons to the other targets.
  SetGlobal("g_paused", true);
  EXPECT_EQ(AreaOf(cases[9].target), 13);
  EXPECT_EQ(AreaOf(cases[12].target), 13);
  // g_paused is still true here, yet the answer is 0 and not 13: outside the battle room there are
  // no areas.
  run->EnterRoom(2);
  EXPECT_EQ(AreaOf(cases[0].target), 0) << "not the battle room";
}

TEST_F(BattleAreas, TheListsRunAlongTheDiagonalAndTheEnemysSideByGroup) {
  // Made in an order that differs from the expected one. The sums x + y are 200 for upper, 260 for
  // middle and 400 for lower; upper and middle share y = 100, so x has to part them.
  const Value lower = Die(200, 200, -1), upper = Die(100, 100, -1), middle = Die(160, 100, -1);
  EXPECT_EQ(List(2), (std::vector<Value>{upper, middle, lower}));
  // The enemy's side takes the cursor while the right shoulder is held.
  Hold(11, true);
  // Both the positions and the order of creation run against the expected result: along the
  // diagonal the wound button (20) would come before the icon (500) and the die (650). Only
  // grouping by kind gives die, icon, wound.
  const Value wound = Thing(kObjWoundBtn, 10, 10, {{"alignment", 1}});
  const Value icon = Thing(kObjStatusEffect, 300, 200, {{"alignment", 1}});
  const Value die = Die(400, 250, 1, 1);
  EXPECT_EQ(List(5), (std::vector<Value>{die, icon, wound})) << "dice, then icons, then wound buttons";
  // The only nested die is the enemy's and there is no stamina button, so the hero's nests have
  // nothing to list.
  EXPECT_TRUE(List(1).empty());
  EXPECT_TRUE(List(13).empty());
  // Traces() reads from this mark on, so the single expected line must come from the call with
  // area -1.
  Mark();
  EXPECT_TRUE(List(-1).empty());
  EXPECT_EQ(Traces(), std::vector<std::string>{"gp_get_area_obj_list() -- invalid battle area"});
}

TEST_F(BattleAreas, ANestRowRunsRightToLeftWithItsStaminaButton) {
  const Value left = Die(100, 50, 2), right = Die(140, 50, 2), plus = Stamina(180, 50, 2);
  // In another row, so it must be left out although its x lies between those of the two dice.
  Die(120, 80, 1);
  // At x = 160 this die would stand between the stamina button and the right die if the row did
  // not check the side.
  Die(160, 50, 2, 1);  // the enemy's
  EXPECT_EQ(Row(2), (std::vector<Value>{plus, right, left}));
  EXPECT_TRUE(Values(Call("gp_get_area_extra_list", {2, 0})).empty()) << "only area 1 has rows";
  Mark();
  EXPECT_TRUE(Values(Call("gp_get_area_extra_list", {1, -1})).empty());
  EXPECT_EQ(Traces(), std::vector<std::string>{"gp_get_area_extra_list() -- invalid cursor select"});
}

TEST_F(BattleAreas, TheSetUpFindsTheTargetInItsAreaOrRowAndThePreferredSlot) {
  const Value a = Die(100, 50, 2), b = Die(140, 50, 2);
  const Value tray = Die(300, 200, -1), other = Die(250, 200, -1);
  const Value control = ControlId();
  Set(control, "gp_current_btn", a);
  Call("gp_battle_init_vars");
  // In area 1 select holds the nest row and extra the place within it. Row 2 runs right to left as
  // [b at 140, a at 100], so a has extra 1.
  EXPECT_EQ(Real(control, "gp_cursor_area"), 1);
  EXPECT_EQ(Real(control, "gp_cursor_select"), 2);
  EXPECT_EQ(Real(control, "gp_cursor_extra"), 1) << "b lies right of a";
  // The areas run from 0, no target, to 13, any other button: 14 entries.
  EXPECT_EQ(ArrayLength(Get(control, "gp_battle_menu_items")), 14);
  Set(control, "gp_current_btn", tray);
  Call("gp_battle_init_vars");
  EXPECT_EQ(Real(control, "gp_cursor_area"), 2);
  // In the tray select is the index in the area's list instead of a row: [250, 300] puts this die
  // at 1, and extra stays 0.
  EXPECT_EQ(Real(control, "gp_cursor_select"), 1) << "after the die at 250";
  EXPECT_EQ(Real(control, "gp_cursor_extra"), 0);
  Set(control, "gp_current_btn", -1);
  Call("gp_battle_init_vars");
  // Without a target the set-up must overwrite what the two calls before it left, or the cursor
  // would keep an old index.
  EXPECT_EQ(Real(control, "gp_cursor_area"), 0);
  EXPECT_EQ(Real(control, "gp_cursor_select"), -1);
  EXPECT_EQ(Real(control, "gp_cursor_extra"), -1);
  EXPECT_EQ(Real(control, "gp_battle_first_consumable"), -1);
  (void)b, (void)other;
}

// A target of area 13 that has no type is no button of type 117.
TEST_F(BattleAreas, UpFromTheRollButtonInAChallengeAThingWithoutATypeDoesNotMatch) {
  SetGlobal("challenge", true);
  const Value roll = Button(114, 100, 200);
  // The judge is handed 0, 0 as its point, so it knows the roll button only as the current target.
  Set(ControlId(), "gp_current_btn", roll);
  const Value icon = Thing(kObjStatusEffect, 100, 100, {{"alignment", 0}});
  EXPECT_TRUE(Call("gp_is_direction_valid", {0, -1, 0, 0, icon, false}).Truth());
  // Checked beside the answer, because a script error over the missing type could otherwise hide
  // behind a true result.
  EXPECT_TRUE(run->ScriptErrors().empty());
}

TEST_F(BattleAreas, TheNestRowLookupTakesADieOrTheTargetAtItsColumn) {
  const Value control = ControlId();
  // Rows 3 and 2 empty, row 1 [stamina button, die]: the scan starts at index 0.
  const Value plus = Stamina(180, 80, 1);
  const Value die = Die(100, 80, 1);
  Set(plus, "active", false);
  Set(control, "gp_current_btn", -1);
  Mark();
  EXPECT_TRUE(Call("gp_find_dice_placed_item").Truth());
  EXPECT_EQ(Get(control, "gp_current_btn"), plus);
  // select takes the row where the scan ended, 1, not the row it began from.
  EXPECT_EQ(Real(control, "gp_cursor_select"), 1);
  EXPECT_EQ(CountOf("sound_play", 80), 1u) << "an inactive stamina button has no hover sound of its own";
  // From column 1 the die is taken at once.
  EXPECT_TRUE(Call("gp_find_dice_placed_item", {3, 1}).Truth());
  EXPECT_EQ(Get(control, "gp_current_btn"), die);
  // The current die alone: it is kept as the fallback.
  CallBuiltin("instance_destroy", {plus});
  EXPECT_TRUE(Call("gp_find_dice_placed_item", {3, 0}).Truth());
  EXPECT_EQ(Get(control, "gp_current_btn"), die);
  EXPECT_FALSE(Call("gp_find_dice_placed_item", {3, -1}).Truth()) << "column -1";
  // Row numbers grow downward. The calls from row 3 count down to 1, while upward from row 0 no
  // row is left; with true the same start counts from 0 to 1.
  EXPECT_FALSE(Call("gp_find_dice_placed_item", {0, 0, false}).Truth()) << "row 0 upward is empty";
  EXPECT_TRUE(Call("gp_find_dice_placed_item", {0, 0, true}).Truth()) << "downward reaches row 1";
}

TEST_F(BattleAreas, TheJudgeKeepsTheTrayAndTheNestRowsApart) {
  const Value control = ControlId();
  const Value tray = Die(100, 200, -1), next = Die(130, 200, -1), nested = Die(130, 100, 1);
  const Value wound = Thing(kObjWoundBtn, 100, 240, {{"alignment", 0}});
  Set(control, "gp_current_btn", tray);
  // The last argument turns the offset check off, so the battle's rules alone answer.
  const auto judge = [&](double h, double v, const Value& t) {
    return Call("gp_is_direction_valid", {h, v, 0, 0, t, false}).Truth();
  };
  EXPECT_TRUE(judge(1, 0, next)) << "along the tray";
  // The nested die lies at x = 130 just as next does, so it is refused for its nest and not for
  // its place.
  EXPECT_FALSE(judge(1, 0, nested)) << "a placed die is not in the tray";
  EXPECT_TRUE(judge(0, 1, wound)) << "down to the wound buttons";
  EXPECT_FALSE(judge(0, 1, next)) << "down to anything else";
  Set(control, "gp_current_btn", wound);
  EXPECT_FALSE(judge(0, -1, nested)) << "up from the wounds: not to a nest while the tray holds a die";
  EXPECT_TRUE(judge(0, -1, tray)) << "to the tray";
}

// Uses the base set-up, which picks no room: the search needs only the slots and the controller.
class ShopProbes : public CursorRun {};

TEST_F(ShopProbes, TheHiddenSlotIsFoundEightOrTwentyUnitsAwayAndAVisibleOneStopsTheSearch) {
  // Every slot is drawn and belongs to the shop; active alone tells a shown slot from a hidden
  // one.
  const auto slot = [&](double y, bool active) {
    const Value s = Make(kObjInvBtn, 100, y);
    Box(s, 100, y, 40, 10);
    for (auto [name, value] : {std::pair<const char*, Value>{"player", false}, {"equipable", false}, {"draw", true}}) {
      Set(s, name, value);
    }
    Set(s, "active", active);
    return s;
  };
  const Value from = slot(100, true);
  // With the bottom edge at 110 this box covers 122 to 132: the probe 8 units away, at 118, misses
  // it and the one 20 away, at 130, hits, which sets the large gap.
  const Value farBelow = slot(Real(from, "bbox_bottom") + 12, false);
  const Value control = ControlId();
  EXPECT_EQ(Call("gp_find_hidden_shop_item", {1, from}), farBelow);
  EXPECT_TRUE(Get(control, "gp_shop_large_gap").Truth());
  // Covers 86 to 96 above the top edge at 100, so the near probe at 92 finds it and the large gap
  // is cleared again.
  const Value nearAbove = slot(Real(from, "bbox_top") - 14, false);
  EXPECT_EQ(Call("gp_find_hidden_shop_item", {-1, from}), nearAbove);
  EXPECT_FALSE(Get(control, "gp_shop_large_gap").Truth());
  // A shown slot right below stops the search, whatever lies further.
  CallBuiltin("instance_destroy", {farBelow});
  slot(Real(from, "bbox_bottom") + 4, true);
  // The far probe at 130 would hit this box, 128 to 138, so -1 shows that the search ended at the
  // shown slot under the probe at 118.
  slot(Real(from, "bbox_bottom") + 18, false);
  EXPECT_EQ(Call("gp_find_hidden_shop_item", {1, from}).Real(), -1);
  EXPECT_EQ(Call("gp_find_hidden_shop_item", {0, from}).Real(), -1);
  Mark();
  EXPECT_EQ(Call("gp_find_hidden_shop_item", {1, -1}).Real(), -1);
  EXPECT_EQ(Traces(), std::vector<std::string>{"gp_find_hidden_shop_item() -- not checking an actual object"});
}

}  // namespace
}  // namespace game_test
