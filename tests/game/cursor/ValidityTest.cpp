// Which instances may take the cursor: the battle's die block, die-choice and shoulder rows, the
// rows every screen shares, the pause menu's page, and the map's shop slots without a town.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/cursor/CursorTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

// Asks gp_is_valid_btn about one candidate at a time and compares its answer with the expected
// one. The battle rules are kept as a table of cases: for each, the battle room is entered afresh
// and emptied, the situation is set, the candidate is made and judged, and the held pad actions
// are let go. The tests for the other rooms set up their own globals and instances and share the
// helpers of the base fixture. Held actions live in the inputs table, which these constants index,
// and must be set after the room is entered.
constexpr int32_t kLeftShoulder = 10;
constexpr int32_t kRightShoulder = 11;
constexpr int32_t kLeftTrigger = 16;
constexpr int32_t kRightTrigger = 17;

class Validity : public CursorRun {
 public:
  bool Valid(const Value& candidate) { return Call("gp_is_valid_btn", {candidate}).Truth(); }
  // Holds (or lets go of) an action as obj_gp's table holds it between its refills.
  void Hold(int32_t action, bool held) { CallBuiltin("array_set", {ArrayAt(Get(Gp(), "inputs"), action), 0, held}); }
  // The fields are written last, so they win over whatever creating the instance or giving it its
  // box has set. The box is 16 by 16 at the same position.
  Value Thing(int32_t object, std::initializer_list<std::pair<const char*, Value>> fields, double x = 100,
              double y = 100) {
    const Value i = Make(object, x, y);
    Box(i, x, y, 16, 16);
    for (const auto& [name, value] : fields) Set(i, name, value);
    return i;
  }
  // The battle room without its own pieces: the tests lay out what they judge.
  void EnterBattle() {
    // The room comes first and the clearing after it, because entering the room is what creates
    // the pieces to remove.
    run->EnterRoom(4);
    for (int32_t object : {kObjDie, kObjWoundBtn, kObjStatusEffect, kObjStaminaBtn, kObjInvBtn}) {
      CallBuiltin("instance_destroy", {object});
    }
    // Globals outlive a change of room, so a flag raised by one case would otherwise still hold in
    // the next.
    for (const char* flag : {"can_discard", "can", "relocate", "keep_one", "challenge", "g_paused"}) {
      SetGlobal(flag, false);
    }
    SetGlobal("g_tutorial_progression", 0);
  }
};

// Declared ahead because the functions in Case take a pointer to the fixture, while the fixture's
// Run() takes a list of Case.
class BattleValidity;
// Situation and candidate are functions rather than values because they must run after
// EnterBattle(), which destroys dice, slots and icons made earlier. The situation runs first; what
// is printed when the answer is wrong.
struct Case {
  const char* what;
  std::function<void(BattleValidity*)> situation;
  std::function<Value(BattleValidity*)> candidate;
  bool valid;
};

// Plays the table of battle cases and makes the dice they need. Alignment 0 is the hero's side and
// 1 the enemy's.
class BattleValidity : public Validity {
 public:
  void Run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      EnterBattle();
      c.situation(this);
      EXPECT_EQ(Valid(c.candidate(this)), c.valid) << c.what;
      // EnterBattle() resets globals but not the inputs table, so a shoulder held in one case
      // would change the answer in the following ones.
      for (int32_t action : {kLeftShoulder, kRightShoulder, kLeftTrigger, kRightTrigger}) Hold(action, false);
    }
  }
  // Nest -1 means the die lies in the tray and in no nest. Anchored and target are switched off so
  // that neither of them decides the answer.
  Value TrayDie(int32_t alignment = 0) {
    return Thing(kObjDie, {{"nest", -1}, {"alignment", alignment}, {"anchored", false}, {"target", false}});
  }
  // The same die placed in a nest; alignment 1 with nest 2 gives an enemy die in nest 2.
  Value NestDie(int32_t alignment, int32_t nest) {
    return Thing(kObjDie, {{"nest", nest}, {"alignment", alignment}, {"anchored", false}, {"target", false}});
  }
};

// For the cases where the state left by EnterBattle() is already the situation wanted.
const auto kNothing = [](BattleValidity*) {};
// The returned function keeps the bare pointer and uses it later, when the case runs, so the name
// has to outlive this call; the string literals passed here do.
auto Flag(const char* global) {
  return [global](BattleValidity* v) { v->run->SetGlobal(global, true); };
}

TEST_F(BattleValidity, TheDieBlockTheDieChoiceAndTheShoulders) {
  // The numbers in brackets name the rule a case exercises. Many cases come in pairs that differ
  // in one thing, so a wrong answer points at that one condition.
  Run({
      {"a shortcut button (type 187), even hidden", kNothing,
       [](BattleValidity* v) {
         const Value b = v->Button(187, 100, 100);
         // Hidden on purpose: acceptance shows that the shortcut is let through regardless of
         // visibility.
         CursorRun::Set(b, "visible", false);
         return b;
       },
       true},
      {"a free die of the hero's in the tray", kNothing, [](BattleValidity* v) { return v->TrayDie(); }, true},
      {"a die choice refuses the hero's tray die (4b)", Flag("can_discard"),
       [](BattleValidity* v) { return v->TrayDie(); }, false},
      {"a die choice takes the enemy's loose die in a nest (31)", Flag("can_discard"),
       [](BattleValidity* v) { return v->NestDie(1, 2); }, true},
      {"a die choice takes the button of type 140", Flag("can"),
       [](BattleValidity* v) { return v->Button(140, 100, 100); }, true},
      {"a die choice refuses any other button", Flag("relocate"),
       [](BattleValidity* v) { return v->Button(5, 100, 100); }, false},
      {"a target die while nothing is dragged (30)", kNothing,
       [](BattleValidity* v) {
         // Being a target is not enough by itself. The later case with gp_die_grabbed set shows a
         // target die being taken.
         return v->Thing(kObjDie, {{"nest", 1}, {"alignment", 0}, {"target", true}});
       },
       false},
      {"the pause refuses a button (32)", Flag("g_paused"), [](BattleValidity* v) { return v->Button(5, 100, 100); },
       false},
      {"but not the visible button of type 100 (7)", Flag("g_paused"),
       [](BattleValidity* v) { return v->Button(100, 100, 100); }, true},
      {"a button with no shoulder (34)", kNothing, [](BattleValidity* v) { return v->Button(5, 100, 100); }, true},
      {"an item slot with no shoulder (36)", kNothing,
       [](BattleValidity* v) {
         // Together with the button above, shows what the cursor may reach while neither shoulder
         // nor trigger is held.
         return v->Thing(kObjInvBtn, {{"alignment", 2}, {"player", true}});
       },
       true},
      {"the right shoulder refuses a button (35)", [](BattleValidity* v) { v->Hold(kRightShoulder, true); },
       [](BattleValidity* v) { return v->Button(5, 100, 100); }, false},
      {"the right shoulder takes the enemy's wound button (38)",
       [](BattleValidity* v) { v->Hold(kRightShoulder, true); },
       [](BattleValidity* v) {
         // The right shoulder moves the cursor to the enemy's side, so alignment 1 passes; the
         // next case changes it to 0 and is refused.
         return v->Thing(kObjWoundBtn, {{"alignment", 1}});
       },
       true},
      {"the right shoulder refuses the hero's wound button (38)",
       [](BattleValidity* v) { v->Hold(kRightShoulder, true); },
       [](BattleValidity* v) {
         return v->Thing(kObjWoundBtn, {{"alignment", 0}});
       },
       false},
      {"the right trigger stands in for the shoulder", [](BattleValidity* v) { v->Hold(kRightTrigger, true); },
       [](BattleValidity* v) { return v->Button(5, 100, 100); }, false},
      {"the left shoulder takes the hero's status icon (39)", [](BattleValidity* v) { v->Hold(kLeftShoulder, true); },
       [](BattleValidity* v) {
         // The left shoulder is the mirror image and takes the hero's side, alignment 0. The same
         // icon is refused further down when nothing is held.
         return v->Thing(kObjStatusEffect, {{"alignment", 0}});
       },
       true},
      {"the left shoulder refuses a button (33)", [](BattleValidity* v) { v->Hold(kLeftShoulder, true); },
       [](BattleValidity* v) { return v->Button(5, 100, 100); }, false},
      {"no shoulder: a status icon is refused (39)", kNothing,
       [](BattleValidity* v) {
         return v->Thing(kObjStatusEffect, {{"alignment", 0}});
       },
       false},
      {"in a challenge the shoulder changes nothing: a button stays",
       [](BattleValidity* v) {
         // Without the challenge, the held right shoulder would refuse this button, as in the case
         // for rule 35.
         v->run->SetGlobal("challenge", true);
         v->Hold(kRightShoulder, true);
       },
       [](BattleValidity* v) { return v->Button(5, 100, 100); }, true},
      {"in a challenge the shoulder changes nothing: an icon stays out",
       [](BattleValidity* v) {
         // Without the challenge, the held left shoulder would take this icon, as in the case for
         // rule 39.
         v->run->SetGlobal("challenge", true);
         v->Hold(kLeftShoulder, true);
       },
       [](BattleValidity* v) {
         return v->Thing(kObjStatusEffect, {{"alignment", 0}});
       },
       false},
      {"the current plus stamina button, even hidden (6)", kNothing,
       [](BattleValidity* v) {
         const Value s = v->Thing(kObjStaminaBtn, {{"plus", true}, {"visible", false}});
         // Hidden, the button passes because it is already the current target, so it has to be
         // stored there before it is judged.
         CursorRun::Set(CursorRun::ControlId(), "gp_current_btn", s);
         return s;
       },
       true},
      {"the die a grabbed die points at (5)", kNothing,
       [](BattleValidity* v) {
         // The grab is set up here and not in the situation, because gp_die_target needs the id of
         // a die that exists only now.
         const Value d = v->Thing(kObjDie, {{"nest", 1}, {"alignment", 1}, {"target", true}});
         CursorRun::Set(CursorRun::ControlId(), "gp_die_grabbed", true);
         CursorRun::Set(CursorRun::ControlId(), "gp_die_target", d);
         return d;
       },
       true},
      {"an anchored die of the hero's (40)", kNothing,
       [](BattleValidity* v) {
         // Neither in the tray nor a target; anchored is the field this case is about.
         return v->Thing(kObjDie, {{"nest", 1}, {"alignment", 0}, {"anchored", true}, {"target", false}});
       },
       false},
  });
  // Run() lets go of the pad actions but leaves this field alone, which the case of the grabbed
  // die has set.
  CursorRun::Set(ControlId(), "gp_die_grabbed", false);
}

TEST_F(Validity, EveryScreenTakesOnlyShownLiveTargets) {
  run->EnterRoom(2);
  SetGlobal("g_town_window", -1);
  SetGlobal("g_amsidian_tutorial", false);
  SetGlobal("g_paused", false);
  struct Row {
    const char* what;
    std::function<Value()> candidate;
    bool valid;
  };
  // Each candidate is built by a function in its turn and destroyed after its check, so the rows
  // never see each other's instances.
  const std::vector<Row> rows = {
      {"a shown button", [&] { return Button(5, 100, 100); }, true},
      {"a hidden button (17)",
       [&] {
         const Value b = Button(5, 100, 100);
         Set(b, "visible", false);
         return b;
       },
       false},
      {"an inactive button (17)",
       [&] {
         const Value b = Button(5, 100, 100);
         Set(b, "active", false);
         return b;
       },
       false},
      {"a button off the view (17)", [&] { return Button(5, 500, 100); }, false},
      {"the hearts panel (18)",
       [&] {
         // Active and in view, so a general test of being shown would not refuse it; the object
         // itself is what keeps it out.
         const Value h = Thing(83, {{"active", true}});
         return h;
       },
       false},
      {"a white house",
       [&] {
         return Thing(kObjTownBuilding, {{"image_blend", 16777215}});
       },
       true},
      {"a tinted house (19)",
       [&] {
         return Thing(kObjTownBuilding, {{"image_blend", 8421504}});
       },
       false},
      {"a vertical slider (22)",
       [&] {
         // The next row differs in hor alone, so the direction of the slider decides.
         return Thing(kObjSlider, {{"hor", false}});
       },
       false},
      {"a horizontal slider",
       [&] {
         return Thing(kObjSlider, {{"hor", true}});
       },
       true},
      {"a button of type 168 (24)", [&] { return Button(168, 100, 100); }, false},
  };
  for (const Row& row : rows) {
    const Value c = row.candidate();
    EXPECT_EQ(Valid(c), row.valid) << row.what;
    CallBuiltin("instance_destroy", {c});
  }
  Mark();
  // Neither number is an instance: the script must answer false and leave one trace for each call,
  // hence the two equal lines expected below.
  EXPECT_FALSE(Valid(-1));
  EXPECT_FALSE(Valid(987654321));
  EXPECT_EQ(Traces(), (std::vector<std::string>(2, "gp_is_valid_btn() -- not checking an actual object")));
}

TEST_F(Validity, TheVictoryRoomTakesTheSpoilsWithinTheirContainer) {
  run->EnterRoom(5);
  SetGlobal("g_paused", false);
  // The candidates have alignment 1, and entry 1 gives a size of 3: type 2 is inside, type 3 is
  // the first one beyond. Measured against entry 0, a size of 4, type 3 would pass too.
  SetGlobal("g_inv_size", Array({4, 3}));
  const Value inside = Thing(kObjInvBtn, {{"player", false}, {"alignment", 1}, {"type", 2}, {"visible", false}});
  // Hidden like the other one, so that once the container rule does not apply, the shown test
  // cannot accept it.
  const Value beyond = Thing(kObjInvBtn, {{"player", false}, {"alignment", 1}, {"type", 3}, {"visible", false}});
  EXPECT_TRUE(Valid(inside)) << "rule 2 comes before the shown test";
  EXPECT_FALSE(Valid(beyond));
}

TEST_F(Validity, ThePauseMenuTakesTheButtonsOfItsPageAndChildrenOfTheButton) {
  run->EnterRoom(2);
  const Value menu = Make(kObjIngameMenu);
  // Removes the buttons present once the menu exists, leaving those the test makes below.
  for (CInstance* b : run->Instances(kObjBtn)) CallBuiltin("instance_destroy", {b->id});
  // Page 0 is empty and page 1, the current one, lists types 7 and 8, so type 8 is valid and type
  // 9 is not.
  SetGlobal("g_menu_buttons", Array({Array({}), Array({7, 8})}));
  SetGlobal("g_menu_current", 1);
  // Counter equal to its maximum: the menu is fully open, so the opening rule stays out of the
  // first checks.
  Set(menu, "anim_counter", 10);
  Set(menu, "anim_counter_max", 10);
  const Value onPage = Button(8, 100, 100);
  EXPECT_TRUE(Valid(onPage)) << "its type is on the page (29)";
  EXPECT_FALSE(Valid(Button(9, 100, 100))) << "not on the page";
  EXPECT_TRUE(Valid(Button(153, 100, 100))) << "type 153 always (27)";
  // Type 7 is on the page, so the slider is judged by the same list as a plain button.
  const Value slider = Thing(kObjSlider, {{"hor", true}, {"type", 7}});
  EXPECT_TRUE(Valid(slider)) << "a child of the button goes on to the page's types (26)";
  EXPECT_FALSE(Valid(Thing(kObjWoundBtn, {}))) << "no button at all (26)";
  Set(menu, "return_btn", onPage);
  // At 3 of 10 the menu is still opening. The same button passed above, so the refusal comes from
  // its new role as return button during the opening.
  Set(menu, "anim_counter", 3);
  EXPECT_FALSE(Valid(onPage)) << "the return button while the menu opens (28)";
}

// The map's shop slots ask the town how far it has appeared; in the map room there is no town, and
// the rule gives way to the next ones.
TEST_F(Validity, TheMapsShopSlotsNeedNoTown) {
  run->EnterRoom(3);
  // Clears any town there may be, so that the script has none to ask.
  for (CInstance* t : run->Instances(kObjTown)) CallBuiltin("instance_destroy", {t->id});
  SetGlobal("g_town_window", 3);
  SetGlobal("g_paused", false);
  const Value slot = Thing(kObjInvBtn, {{"alignment", 1}, {"draw", true}, {"player", false}, {"type", 0}});
  EXPECT_TRUE(Valid(slot)) << "a shown slot passes the shared rules";
  // The answer alone is not enough: reading a field of a town that does not exist would show up
  // here as a script error.
  EXPECT_TRUE(run->ScriptErrors().empty());
  // Still marked draw, but not visible. Its refusal shows that the slot above passed by the shared
  // rules and not through a shop rule that ignores visibility.
  const Value hidden = Thing(kObjInvBtn, {{"alignment", 1}, {"draw", true}, {"player", false}, {"visible", false}});
  EXPECT_FALSE(Valid(hidden));
}

}  // namespace
}  // namespace game_test
