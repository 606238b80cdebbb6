// Whether an item may be used, equipped, touched, thrown away or stashed, by room, item and the
// state the rules read; refusals sound 71 unless asked for silence. And the gem's wear.
#include <functional>
#include <string>

#include "tests/game/items/ItemRulesSupport.h"

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

// The overrides below are plain functions and can't capture the fixture, so their answers live at
// file scope. SetUp sets all three again, or one test's answers would reach the next.
int32_t g_dice = 0;          // dice_count answers
int32_t g_smith_bought = 0;  // get_smith_buffs_purchased answers
Value g_rest_place;          // find_current_room answers

RValue* DiceCount(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return Answer(result, g_dice); }
RValue* SmithBought(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return Answer(result, g_smith_bought);
}
RValue* RestPlace(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return Answer(result, g_rest_place); }

// Fixture for the rule scripts, which answer yes or no for a button. Tests of can_use_item
// describe their cases as UseCase rows and pass them to Check, which sets the state, asks once
// aloud and once silently, and resets. Tests of the other rules loop over tables of their own and
// set their state directly.
class UseRules : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    if (!run || HasFatalFailure()) return;
    g_dice = 0;
    g_smith_bought = 0;
    // -1 answers that the hero is in no rest place.
    g_rest_place = -1;
    run->OverrideScript("ksl_Script_dice_count", DiceCount);
    run->OverrideScript("ksl_Script_get_smith_buffs_purchased", SmithBought);
    run->OverrideScript("ksl_Script_find_current_room", RestPlace);
  }

  // The item is passed to the rule as an argument and need not be what the button's slot holds:
  // item 72 is asked about on slot 1, which holds 53. alignment and type only shape the button.
  struct UseCase {
    const char* what;
    int32_t item;
    int32_t alignment, type;
    std::function<void()> state;  // may be empty
    bool expected;
  };
  // Each case on a fresh button of its own, with the state put back after it; a refusal sounds
  // once, and a silent ask never does.
  void Check(const UseCase& c) {
    SCOPED_TRACE(c.what);
    // Calling an empty std::function throws, so cases without a state of their own skip this. The
    // state is set before the button is made and the rule is asked.
    if (c.state) c.state();
    // Containers above 1 belong to a player; 0 is map loot and 1 the offers.
    const Value button = Button(c.alignment, c.type, {{"uses", 1}, {"player", c.alignment > 1}});
    // Sounds counts over the whole test, so only the difference belongs to this case.
    const int32_t refusals = Sounds(kSoundRefusal);
    EXPECT_EQ(As(button, "can_use_item", {c.item, Value()}).Truth(), c.expected);
    EXPECT_EQ(Sounds(kSoundRefusal) - refusals, c.expected ? 0 : 1);
    // Asked silently the answer must be the same. The difference checked next is still that of the
    // first call, so a sound from this one would make it too high.
    EXPECT_EQ(As(button, "can_use_item", {c.item, true}).Truth(), c.expected);
    EXPECT_EQ(Sounds(kSoundRefusal) - refusals, c.expected ? 0 : 1);
    game_test::CallBuiltin("instance_destroy", {button});
    Reset();
  }
  // Only the state listed here goes back between cases. Values such as g_max_dur, g_smith_bought,
  // g_rest_place, can_discard and the flags on the battle instance hold until they are set again,
  // so for these the order of the cases counts.
  void Reset() {
    run->SetGlobal("g_town_window", -1);
    run->SetGlobal("g_bait_tutorial", false);
    run->SetGlobal("g_wounds", Array({0, 0}));
    for (const char* flag : {"challenge", "bomb_res", "dodge", "pick3", "keep_one", "relocate", "DEF_is_ATK"}) {
      run->SetGlobal(flag, false);
    }
    run->SetGlobal("dice_drafted", 0);
    run->SetGlobal("g_current_zone", 0);
    g_dice = 0;
  }
  void SetStamina(double value) {
    // A new table for each call, so that only row 4, column 0 carries a value.
    run->SetGlobal("g_stat_value", Table(5, 2));
    game_test::CallBuiltin("array_set", {items::At(run->Global("g_stat_value"), 4), 0, value});
  }
  void SetBattle(const char* name, const Value& value) {
    // Writes to each instance of object 77. Where there is none the loop does nothing, so it is of
    // use only after the battle room has been entered.
    for (CInstance* battle : run->Instances(77)) Set(run->Variable(battle, "id"), name, value);
  }
  std::function<void()> Global(const char* name, const Value& value) {
    // Returns a setter that runs when Check reaches the case, not when the table is built; set at
    // once, the values of all cases would be in force together. The value is copied, but of the
    // name only the pointer, so pass a string literal.
    return [this, name, value] { run->SetGlobal(name, value); };
  }
};

TEST_F(UseRules, OutsideBattleByKindWindowGemSlotAndTutorial) {
  FillBag({53, 9, 3});
  // Slot 0 now holds gem 4, with 53, 9 and 3 in slots 1 to 3, which is why the cases for items 9
  // and 3 use types 2 and 3.
  Push({2, 4, 1, 3, 0});  // a breakable gem socketed, durability 3 of 5
  // Pairs of cases differ in one piece of state where they can, so that the answer is pinned to
  // it. Item 89 is allowed with the gem at 3 of 5, and refused once g_max_dur is 3 and the same
  // gem counts as whole.
  const UseCase kCases[] = {
      {"kind 7 anywhere", 9, 2, 2, {}, true},
      {"an ordinary item", 53, 2, 1, {}, false},
      {"item 72 anywhere", 72, 2, 1, {}, true},
      {"item 89 while the gem is worn", 89, 2, 1, {}, true},
      {"item 89 on a whole gem", 89, 2, 1, Global("g_max_dur", 3), false},
      {"item 106 wounded", 106, 2, 1, Global("g_wounds", Array({1, 0})), true},
      {"item 106 unwounded", 106, 2, 1, {}, false},
      {"a gem outside the gem slot", 3, 2, 3, {}, false},
      {"a battle item outside battle", 50, 2, 1, {}, false},
      {"kind 7 during the bait tutorial", 9, 2, 2, Global("g_bait_tutorial", true), false},
      {"kind 7 with building 0 open", 9, 2, 2, Global("g_town_window", 0), false},
      {"the rest offered, not used", 75, 1, 0, Global("g_town_window", 0), true},
      {"the rest offered, used",
       75,
       1,
       0,
       [this] {
         // Window 0 alone allows the rest offer, as the case before shows, so the refusal comes
         // from the first entry of g_rest_used.
         run->SetGlobal("g_town_window", 0);
         run->SetGlobal("g_rest_used", Array({1, 0, 0, 0}));
       },
       false},
      {"the healing offer while wounded",
       79,
       1,
       0,
       [this] {
         run->SetGlobal("g_town_window", 0);
         run->SetGlobal("g_wounds", Array({2, 0}));
       },
       true},
      {"the orb seller's offer with room in the bag", 53, 1, 0, Global("g_town_window", 2), true},
      {"the orb seller: the player's own item", 9, 2, 2, Global("g_town_window", 2), false},
      {"the smith's offer under the limit", 53, 1, 0, Global("g_town_window", 4), true},
      {"the smith's offer at the limit",
       53,
       1,
       0,
       [this] {
         // Two purchases already reach the limit; the case before runs with none.
         run->SetGlobal("g_town_window", 4);
         g_smith_bought = 2;
       },
       false},
      {"the smith's window ignores kind 7 in the bag", 9, 2, 2, Global("g_town_window", 4), false},
  };
  for (const UseCase& c : kCases) Check(c);
  // Only the size is changed, to the bag's limit of 7, and no items are pushed. Reset doesn't put
  // g_inv_size back, so this has to follow the loop, or later cases would meet a full bag.
  run->SetGlobal("g_inv_size", Array({0, 0, 7, 0, 0, 0, 0, 0, 0, 0}));  // the bag full
  Check({"the orb seller with the bag full", 53, 1, 0, Global("g_town_window", 2), false});
}

TEST_F(UseRules, InBattleByItemAndTheBattlesState) {
  run->EnterRoom(kRoomBattle);
  FillBag({});
  // The 0 at the end puts gem 1 in the gem slot, so type 0 and type 3 below ask about the same gem
  // in and out of its socket.
  Push({2, 1, 1, 3, 0});  // gem 1 socketed
  // Each refusal with a state stands beside an allowed case for the same item, or turns on a flag
  // that Reset clears. The limits are tried at their edge: six dice drafted refuse gem 1, four
  // refuse item 51, and stamina 2 allows item 91 where 1 does not.
  const UseCase kCases[] = {
      {"gem 1 from the gem slot", 1, 2, 0, {}, true},
      {"gem 1 after six dice drafted", 1, 2, 0, Global("dice_drafted", 6), false},
      {"gem 1 in a challenge", 1, 2, 0, Global("challenge", true), false},
      {"gem 1 outside the gem slot", 1, 2, 3, {}, false},
      {"item 82 in a challenge", 82, 2, 1, Global("challenge", true), true},
      {"item 82 otherwise", 82, 2, 1, {}, false},
      {"item 50", 50, 2, 1, {}, true},
      {"item 50 while dodging", 50, 2, 1, Global("dodge", true), false},
      {"item 51 after four dice", 51, 2, 1, Global("dice_drafted", 4), false},
      {"item 53 keeping one", 53, 2, 1, Global("keep_one", true), false},
      {"item 70 with more enemy dice than discards", 70, 2, 1, [] { g_dice = 1; }, true},
      {"item 70 with discards enough",
       70,
       2,
       1,
       [this] {
         // One enemy die against no discards was allowed in the case before. Here two dice meet
         // can_discard and can at 1 each, which is enough to refuse the item.
         g_dice = 2;
         run->SetGlobal("can_discard", 1);
         run->SetGlobal("can", 1);
       },
       false},
      {"item 57 with no enemy dice", 57, 2, 1, {}, false},
      {"item 57 with enemy dice", 57, 2, 1, [] { g_dice = 3; }, true},
      {"item 58 while defence is attack", 58, 2, 1, Global("DEF_is_ATK", true), false},
      {"item 71 resisting bombs", 71, 2, 1, Global("bomb_res", true), false},
      {"item 97", 97, 2, 1, {}, true},
      {"item 91 with two stamina", 91, 2, 1, [this] { SetStamina(2); }, true},
      {"item 91 with one", 91, 2, 1, [this] { SetStamina(1); }, false},
      {"item 93 without stamina", 93, 2, 1, [this] { SetStamina(0); }, false},
      {"item 98", 98, 2, 1, {}, true},
      {"item 98 once thrown", 98, 2, 1, [this] { SetBattle("throwing_knife_was_used", true); }, false},
      {"item 106 wounded, bandage unused", 106, 2, 1, Global("g_wounds", Array({1, 0})), true},
      {"item 106 wounded, bandage used",
       106,
       2,
       1,
       [this] {
         // The wound has to be set again, as Reset cleared it after the case before. With it in
         // place the item would be allowed, so the refusal comes from the bandage flag.
         run->SetGlobal("g_wounds", Array({1, 0}));
         SetBattle("bandage_was_used", true);
       },
       false},
      {"item 24 always", 24, 2, 1, {}, true},
      {"item 120 always", 120, 2, 1, {}, true},
      {"an ordinary item", 62, 2, 1, {}, false},
  };
  for (const UseCase& c : kCases) Check(c);
}

TEST_F(UseRules, GemTwoNeedsAStillEnemyGoldDie) {
  run->EnterRoom(kRoomBattle);
  FillBag({});
  Push({2, 2, 1, 3, 0});
  Check({"no enemy gold die", 2, 2, 0, {}, false});
  // Object 81 is a die: alignment 1 makes it the enemy's and color 4 gold. An AI_anim of 0 means
  // that it is at rest.
  const Value gold = MakeInstance(81);
  Set(gold, "alignment", 1);
  Set(gold, "color", 4);
  Set(gold, "from_stamina", false);
  Set(gold, "AI_anim", 0);
  Check({"an enemy gold die", 2, 2, 0, {}, true});
  Set(gold, "from_stamina", true);
  Check({"only a stamina gold die", 2, 2, 0, {}, false});
  // The gold die is made eligible again, so that the refusal at the end can only come from the
  // second die.
  Set(gold, "from_stamina", false);
  const Value moving = MakeInstance(81);
  Set(moving, "alignment", 1);
  // Not gold on purpose: any enemy die in motion blocks the gem, even while a gold one lies still.
  Set(moving, "color", 1);
  // A value other than 0 marks the die as still in its animation.
  Set(moving, "AI_anim", 3);
  Check({"an enemy die in its animation", 2, 2, 0, {}, false});
}

TEST_F(UseRules, DoorKeysOnTheMapOpenALockedDoorOfTheHerosRoomInTheirZones) {
  run->EnterRoom(kRoomMap);
  FillBag({});
  // The hero's position must match the xpos and ypos of `here`, (4, 2), and not those of
  // `elsewhere`, (1, 1).
  run->SetGlobal("g_hero_x", 4);
  run->SetGlobal("g_hero_y", 2);
  const Value elsewhere = MakeInstance(66);
  Set(elsewhere, "xpos", 1);
  Set(elsewhere, "ypos", 1);
  const Value here = MakeInstance(66);
  Set(here, "xpos", 4);
  Set(here, "ypos", 2);
  const Value door = MakeInstance(55);
  Set(door, "locked", true);
  Set(door, "lock_opening", false);
  // The hero's room is the door's second parent, so the key works only if both sides of a door are
  // looked at.
  Set(door, "parent_room", elsewhere);
  Set(door, "second_parent_room", here);
  // One locked door serves all the key cases and only the zone changes: 123 fits zone 0, 124 zone
  // 1, 125 zone 2 and 110 zone 4. The smith's window turns round on the map, where an offer is
  // refused that the same window allows elsewhere.
  const UseCase kCases[] = {
      {"key 123 in zone 0", 123, 2, 1, {}, true},
      {"key 123 in zone 1", 123, 2, 1, Global("g_current_zone", 1), false},
      {"key 124 in zone 1", 124, 2, 1, Global("g_current_zone", 1), true},
      {"key 125 in zone 2", 125, 2, 1, Global("g_current_zone", 2), true},
      {"key 110 in zone 4", 110, 2, 1, Global("g_current_zone", 4), true},
      {"key 110 in zone 2", 110, 2, 1, Global("g_current_zone", 2), false},
      {"the smith's window on the map: item 76", 76, 2, 1, Global("g_town_window", 4), true},
      {"the smith's window on the map: an offer", 53, 1, 0, Global("g_town_window", 4), false},
  };
  for (const UseCase& c : kCases) Check(c);
  Set(door, "lock_opening", true);
  Check({"the door already opening", 123, 2, 1, {}, false});
  // Closed again before the parents change, so that each refusal has a single cause.
  Set(door, "lock_opening", false);
  // Both parents are now the other room; the door is still locked, but the hero isn't beside it.
  Set(door, "second_parent_room", elsewhere);
  Check({"no locked door touches the hero's room", 123, 2, 1, {}, false});

  // Resting on the map: the rest place's own flag.
  const Value rest = MakeInstance(14);
  // On the map the place's own cleared flag decides, where the town's rest is ruled by
  // g_rest_used.
  Set(rest, "cleared", false);
  // Reset leaves this answer alone, so both checks that follow see the same place.
  g_rest_place = rest;
  Check({"a fresh rest place", 75, 1, 0, Global("g_town_window", 0), true});
  Set(rest, "cleared", true);
  Check({"a used rest place", 75, 1, 0, Global("g_town_window", 0), false});
  g_rest_place = -1;
  Check({"no rest place here", 75, 1, 0, Global("g_town_window", 0), false});
}

TEST_F(UseRules, EquipMovesGearOnlyOutsideBattleAndIntoRoom) {
  // Behind the starting gem, gem 3 lands in slot 1 and gear 54 in slot 2, which are the types used
  // in the cases.
  FillBag({3, 54});
  const struct {
    const char* what;
    int32_t kind, type;
    // True for a button of the equipment, container 6, so that equipping means taking the item
    // off.
    bool equipable;
    int32_t equipped;  // items in the equipment (3 is full)
    bool battle, expected;
  } kCases[] = {
      {"a spare gem onto the gem slot", kKindGem, 1, false, 0, false, true},
      {"gear into the equipment", kKindEquipment, 2, false, 0, false, true},
      {"gear into a full equipment", kKindEquipment, 2, false, 3, false, false},
      {"gear back into the bag", kKindEquipment, 0, true, 3, false, true},
      {"gear in battle", kKindEquipment, 2, false, 0, true, false},
      {"a spare gem in battle", kKindGem, 1, false, 0, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The room is not left again, so the battle cases must stay at the end of the table; a case
    // outside battle placed after them would be asked in battle.
    if (c.battle && run->Room() != kRoomBattle) run->EnterRoom(kRoomBattle);
    // The equipment is emptied first, so that `equipped` is the exact count: 3 fills it, 0 leaves
    // it free.
    game_test::CallScript(ksl_Script_inv_init, {6});
    for (int32_t i = 0; i < c.equipped; ++i) Push({6, 57});
    const Value button = Button(c.equipable ? 6 : 2, c.type, {{"equipable", c.equipable}});
    const int32_t refusals = Sounds(kSoundRefusal);
    EXPECT_EQ(As(button, "can_equip", {c.kind}).Truth(), c.expected);
    EXPECT_EQ(Sounds(kSoundRefusal) - refusals, c.expected ? 0 : 1);
    EXPECT_EQ(As(button, "can_equip", {c.kind, true}).Truth(), c.expected);
    EXPECT_EQ(Sounds(kSoundRefusal) - refusals, c.expected ? 0 : 1);
    // is_equippable looks at kind and slot and not at room or space: gear in battle is still
    // equippable although can_equip refuses it. A gem counts only outside slot 0.
    EXPECT_EQ(As(button, "is_equippable", {c.kind}).Truth(), c.kind == kKindEquipment || c.type != 0);
  }
  // A gem in slot 0 is in its socket already, and an item of kind 0 can't be equipped from any
  // ordinary slot such as 3.
  EXPECT_FALSE(As(Button(2, 0), "is_equippable", {kKindGem}).Truth());
  EXPECT_FALSE(As(Button(2, 3), "is_equippable", {0}).Truth());
}

TEST_F(UseRules, InteractingIsRefusedForLootTheStartingGemTheTradeTokenAndAfterAChallengeWin) {
  const struct {
    const char* what;
    // A room of -1 stays in the current one. The challenge room comes last, because the cases
    // after it would be refused as well.
    int32_t room, alignment, type, item;
    bool expected;
  } kCases[] = {
      {"a bag item", -1, 2, 1, 53, true},
      {"an offer", -1, 1, 0, 53, true},
      {"map loot", -1, 0, 0, 53, false},
      {"the socketed starting gem", -1, 2, 0, kStartingGem, false},
      {"a breakable gem in the gem slot", -1, 2, 0, 3, true},
      {"the trade token", -1, 2, 1, 74, false},
      {"after a won challenge battle", kRoomChallengeWon, 2, 1, 53, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.room >= 0) run->EnterRoom(c.room);
    const Value button = Button(c.alignment, c.type, {{"player", c.alignment > 1}, {"mouseover_time", 6}});
    const int32_t refusals = Sounds(kSoundRefusal);
    // The silent call comes first, while mouseover_time is still 6, and must leave it so. The
    // second call clears it on a refusal, after which the silent one could no longer be told
    // apart.
    EXPECT_EQ(As(button, "can_interact_with_item", {c.item, true}).Truth(), c.expected);
    EXPECT_EQ(ButtonVariable(button, "mouseover_time").Real(), 6);
    EXPECT_EQ(As(button, "can_interact_with_item", {c.item}).Truth(), c.expected);
    EXPECT_EQ(Sounds(kSoundRefusal) - refusals, c.expected ? 0 : 1);
    EXPECT_EQ(ButtonVariable(button, "mouseover_time").Real(), c.expected ? 6 : 0);
  }
}

TEST_F(UseRules, DiscardingFollowsTutorialQuestRoomAndItemAndNeverSounds) {
  const struct {
    const char* what;
    // A tutorial of 0 and a quest of 100 are the values that allow discarding; a case changes one
    // of them at a time, to 3 or to 5.
    int32_t room, window, tutorial, quest, alignment, item;
    bool expected;
  } kCases[] = {
      {"a bag item", -1, -1, 0, 100, 2, 53, true},
      {"during the tutorial", -1, -1, 3, 100, 2, 53, false},
      {"in the first quests", -1, -1, 0, 5, 2, 53, false},
      {"gold", -1, -1, 0, 100, 2, 73, false},
      {"a door key", -1, -1, 0, 100, 2, 124, false},
      {"an offer in town, shop open", kRoomTown, 3, 0, 100, 1, 53, false},
      {"an offer in town, bank open", kRoomTown, 1, 0, 100, 1, 53, true},
      {"a bag item in town", kRoomTown, 3, 0, 100, 2, 53, true},
      {"the spoils after a won battle", kRoomWon, -1, 0, 100, 1, 53, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Rows with -1 come first, since the room entered last stays. The town rows follow one another
    // and enter it only once.
    if (c.room >= 0 && run->Room() != c.room) run->EnterRoom(c.room);
    // This test doesn't use Check and its Reset, so each case sets all three globals itself.
    run->SetGlobal("g_town_window", c.window);
    run->SetGlobal("g_tutorial_progression", c.tutorial);
    run->SetGlobal("g_quest_progression", c.quest);
    EXPECT_EQ(As(Button(c.alignment, 1), "can_discard", {c.item}).Truth(), c.expected);
  }
  // Counted over the whole loop: none of the refusals above made a sound.
  EXPECT_EQ(Sounds(kSoundRefusal), 0);
}

TEST_F(UseRules, StashingRefusesAFullBankAndTheGemSlotWithASound) {
  FillBag({53});
  // Container 1 is the bank while window 1 is open, here with four items stored. Five cells leave
  // one free and four make it full.
  for (int32_t i = 0; i < 4; ++i) Push({1, 53});
  const struct {
    const char* what;
    // The count of cells matters only with window 1: the same four full cells don't stop the case
    // with window 3. Slot 0 is barred for container 2 alone, as container 3 may stash from it.
    int32_t window, alignment, type, bankCells;
    bool expected;
  } kCases[] = {
      {"a bag item, bank open, a cell free", 1, 2, 1, 5, true},
      {"a bag item, bank full", 1, 2, 1, 4, false},
      {"the bank's count in another window", 3, 2, 1, 4, true},
      {"the gem slot", 1, 2, 0, 5, false},
      {"another character's slot 0", 1, 3, 0, 5, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    run->SetGlobal("g_town_window", c.window);
    run->SetGlobal("g_bank_cells", c.bankCells);
    const int32_t refusals = Sounds(kSoundRefusal);
    EXPECT_EQ(As(Button(c.alignment, c.type), "can_stash", {}).Truth(), c.expected);
    EXPECT_EQ(Sounds(kSoundRefusal) - refusals, c.expected ? 0 : 1);
  }
}

TEST_F(UseRules, TheSocketedGemWearsAndBreaksAtZeroAndTheStartingGemNeverWears) {
  FillBag({});
  // gem_break_time starts at 7, a value the break doesn't write, so that the 0 at the end shows it
  // was set.
  const Value gemSlot = Button(2, 0, {{"player", true}, {"dragged", false}, {"gem_break_time", 7}});
  // The starting gem from FillBag is still in slot 0, and its durability must not fall by even
  // one.
  Call("decrease_gem_dur", {});
  EXPECT_EQ(Slot(2, 0, kItemDur).Real(), 10000000000.0);
  // Overwrites slot 0 with gem 3 at durability 2, so the first wear leaves 1 and the second breaks
  // it.
  Push({2, 3, 1, 2, 0});
  Call("decrease_gem_dur", {});
  EXPECT_EQ(Slot(2, 0, kItemDur).Real(), 1);
  EXPECT_EQ(ButtonVariable(gemSlot, "gem_break_time").Real(), 7);
  // An alarm of -1 is not running, so nothing is set off while durability is left.
  EXPECT_EQ(run->Alarm(static_cast<CInstance*>(Instance(gemSlot)), 0), -1);
  Call("decrease_gem_dur", {});
  // The broken gem is still in the slot at 0; the starting gem would show its 10000000000 here.
  // The button keeps the item's id, 3, and alarm 0 is set to run out in 10 steps.
  EXPECT_EQ(Slot(2, 0, kItemDur).Real(), 0);
  EXPECT_EQ(ButtonVariable(gemSlot, "gem_break_time").Real(), 0);
  EXPECT_EQ(ButtonVariable(gemSlot, "gem_break_id").Real(), 3);
  EXPECT_EQ(run->Alarm(static_cast<CInstance*>(Instance(gemSlot)), 0), 10);
}

}  // namespace
}  // namespace items_test
