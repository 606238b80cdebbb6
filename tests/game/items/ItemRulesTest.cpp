// The gem, weapon, description, tag and ring-dice rules, and the place of a slot button in its
// row.
#include "tests/game/items/SlotButtons.h"

// Each test sets the globals and container slots a script reads, runs the script through the
// script harness and then reads back what it wrote into slots, buttons or dice. Results come back
// three ways: as the script's return value, as variables on instances and as entries in the call
// log. Scripts that act on the calling button get that button's instance as self. A second button
// or die that differs in one property often stands beside the target, to show that the script
// leaves it alone.
KV_DECLARE_SCRIPT(update_gem_dur);
KV_DECLARE_SCRIPT(update_weapon);
KV_DECLARE_SCRIPT(update_item_desc);
KV_DECLARE_SCRIPT(tag_can_be_dropped);
KV_DECLARE_SCRIPT(handle_ring_drop);
KV_DECLARE_SCRIPT(get_inv_xstart);
KV_DECLARE_SCRIPT(inv_move);
KV_DECLARE_SCRIPT(sort_source_inv);
KV_DECLARE_SCRIPT(throw_inv_error);

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

class ItemRules : public ItemsRun {};

TEST_F(ItemRules, GemDurabilityIsCappedAboveOnlyAndShakesTheGemButton) {
  Push({2, 3, -1, 5, 0});
  run->SetGlobal("g_max_dur", 6);
  const Value gemButton = MakeSlotButton(2, 0);
  const Value otherButton = MakeSlotButton(2, 1);
  for (const Value& b : {gemButton, otherButton}) {
    game_test::CallBuiltin("variable_instance_set", {b, "player", true});
    game_test::CallBuiltin("variable_instance_set", {b, "dragged", false});
    game_test::CallBuiltin("variable_instance_set", {b, "shake_time", 0});
    game_test::CallBuiltin("variable_instance_set", {b, "shake_time_max", 12});
  }
  // Durability 5 plus 3 would be 8, so the cap of 6 decides both the stored and the returned
  // value.
  EXPECT_EQ(game_test::CallScript(ksl_Script_update_gem_dur, {3}).Real(), 6);
  // The shake starts by loading shake_time with shake_time_max; slot 1's button has the same
  // variables but shows no gem, so it stays at 0.
  EXPECT_EQ(ButtonVariable(gemButton, "shake_time").Real(), 12);
  EXPECT_EQ(ButtonVariable(otherButton, "shake_time").Real(), 0);
  // There is no floor at zero: 6 - 8 gives -2, which is returned and also stored in the slot.
  EXPECT_EQ(game_test::CallScript(ksl_Script_update_gem_dur, {-8}).Real(), -2);
  EXPECT_EQ(Slot(2, 0, kItemDur).Real(), -2);
}

TEST_F(ItemRules, UpdateWeaponRenamesTheNewCharactersGemInPlace) {
  // Item 3's name is text 206 (200 + 2 * 3) and the plain gem 8's is text 216. The word from 216
  // inside "green gem" is what gets swapped for the character's own gem word, so both texts must
  // be in place before the rebuild reads them.
  g_texts[216] = "gem";
  g_texts[206] = "green gem";
  game_test::CallScript(ksl_Script_build_data, {true});
  Push({4, 3, 6, 4, 0, 1, 2, 3, 4});  // class 2's gem, set while class 0 was current
  EXPECT_STREQ(Slot(4, 0, kItemName).Text(), "green T5560");
  // The frame is 8 plus the current class: 8 for class 0 here, 10 once class 2 is current.
  EXPECT_EQ(Slot(4, 0, kItemFrame).Real(), 8);
  run->SetGlobal("g_character_class", 2);
  game_test::CallScript(ksl_Script_update_weapon, {});
  EXPECT_STREQ(Slot(4, 0, kItemName).Text(), "green T5562");
  EXPECT_EQ(Slot(4, 0, kItemFrame).Real(), 10);
  EXPECT_EQ(Slot(4, 0, kItemTag).Real(), 6);
  EXPECT_EQ(Slot(4, 0, kItemDur).Real(), 4);
  EXPECT_EQ(Slot(4, 0, kItemStat0 + 3).Real(), 4);
  EXPECT_EQ(Size(4), 0);  // written in place, never appended
}

TEST_F(ItemRules, UpdateItemDescRewritesTheCurrentCharactersEquipment) {
  run->SetGlobal("g_character_class", 3);
  Push({9, 54});
  // No container is passed: the script has to find container 9 from the current class, 3.
  game_test::CallScript(ksl_Script_update_item_desc, {0, "sharper"});
  EXPECT_STREQ(Slot(9, 0, kItemDesc).Text(), "sharper");
}

TEST_F(ItemRules, TagsDropByTheirRarity) {
  const struct {
    int32_t tag, rarity;
    double can;
  } kCases[] = {{2, -1, 1}, {2, 1, 0}, {2, 3, 1}, {3, 1, 1}, {0, 0, 1}, {12, 1, 0}};
  // A rarity of -1 accepts tag 2 whatever its own rarity, which is 3; asked for rarity 1 the same
  // tag is refused, and for 3 it is accepted.
  for (const auto& c : kCases) {
    EXPECT_EQ(game_test::CallScript(ksl_Script_tag_can_be_dropped, {c.tag, c.rarity}).Real(), c.can)
        << c.tag << " " << c.rarity;
  }
}

// The die's animation, recorded (the dice's own tests play it).
RValue* LoggedDieAnim(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  // Only the call is recorded, so the dice keep the next_value that handle_ring_drop gave them
  // until the checks read it.
  CallLog_Record("die_anim", argc, args);
  return result;
}

TEST_F(ItemRules, RingDiceDegradeOrLeaveByTheRingValue) {
  run->OverrideScript("ksl_Script_die_anim", LoggedDieAnim);
  Push({6, 41});
  Push({6, 40});  // kind 0 gives value, kind 1 none
  struct DieSeen {
    int32_t nest, ind, alignment;
    const char* anim;  // nullptr: untouched
  };
  // The first two dice are the targets, one per nest. The third differs from the first only in its
  // alignment and the fourth only in its ind, and either difference must be enough to leave a die
  // untouched.
  const DieSeen kDice[] = {{0, 1, 0, "_degrade"}, {1, 1, 0, "_despawn"}, {0, 1, 1, nullptr}, {0, 2, 0, nullptr}};
  std::vector<Value> dice;
  for (const DieSeen& d : kDice) {
    const Value die = MakeInstance(81);
    // The first pair spells out its type because the element type of the list is deduced from it
    // alone; the bare braces after it could not supply one.
    for (const auto& [name, value] : {std::pair<const char*, Value>{"nest", d.nest}, {"ind", d.ind},
                                      {"alignment", d.alignment}, {"value", 5}, {"next_value", 5}}) {
      game_test::CallBuiltin("variable_instance_set", {die, name, value});
    }
    dice.push_back(die);
  }
  for (int32_t nest = 0; nest < 2; ++nest) game_test::CallScript(ksl_Script_handle_ring_drop, {nest, 2});
  // 5 drops by 2 to 3 for the die in nest 0. The despawning die in nest 1 keeps its 5, like the
  // two untouched ones.
  EXPECT_EQ(ButtonVariable(dice[0], "next_value").Real(), 3);
  for (size_t i = 1; i < dice.size(); ++i) EXPECT_EQ(ButtonVariable(dice[i], "next_value").Real(), 5) << i;
  EXPECT_EQ(CallsOf("die_anim", "_degrade"), 1);
  EXPECT_EQ(CallsOf("die_anim", "_despawn"), 1);
}

TEST_F(ItemRules, ASlotButtonsPlaceFollowsItsXAndTheRowStart) {
  run->SetGlobal("g_town_window", 1);
  EXPECT_EQ(game_test::CallScript(ksl_Script_get_inv_xstart, {1}).Real(), 144);
  run->SetGlobal("g_town_window", 0);
  EXPECT_EQ(game_test::CallScript(ksl_Script_get_inv_xstart, {1}).Real(), 160);
  EXPECT_EQ(game_test::CallScript(ksl_Script_get_inv_xstart, {7}).Real(), 160);
  EXPECT_EQ(game_test::CallScript(ksl_Script_get_inv_xstart, {3}).Real(), 207);

  run->SetGlobal("g_inv_xstep", 24);
  const Value button = MakeSlotButton(7, 0);
  // Row 7 starts at 160 with the town window at 0, so x is 220, two and a half steps in. The place
  // becomes 2, replacing the 9 set below, and xstart takes the 220.
  game_test::CallBuiltin("variable_instance_set", {button, "x", 160 + 2.5 * 24});
  game_test::CallBuiltin("variable_instance_set", {button, "pos", 9});
  // MakeSlotButton returns an id, while self has to be an instance pointer; the list's last entry
  // is the button just made.
  CInstance* instance = run->Instances(kObjInvBtn).back();
  game_test::CallScript(ksl_Script_inv_move, {}, reinterpret_cast<KVObjectBase*>(instance));
  EXPECT_EQ(ButtonVariable(button, "pos").Real(), 2);
  EXPECT_EQ(ButtonVariable(button, "xstart").Real(), 220);

  run->SetGlobal("g_inv_xstep", 0);  // no row width: the place stays
  game_test::CallScript(ksl_Script_inv_move, {}, reinterpret_cast<KVObjectBase*>(instance));
  EXPECT_EQ(ButtonVariable(button, "pos").Real(), 2);
}

TEST_F(ItemRules, SortSourceInvRenumbersTheButtonsAfterASlotIsTakenOut) {
  // Buttons at places 0-3 of container 6 showing slots 0-3; slot 1 was taken out.
  Value buttons[4];
  for (int32_t i = 0; i < 4; ++i) {
    buttons[i] = MakeSlotButton(6, i);
    game_test::CallBuiltin("variable_instance_set", {buttons[i], "pos", i});
  }
  // Same place and same type as the last button above, but in container 7, so the renumbering of
  // container 6 must pass it by.
  const Value other = MakeSlotButton(7, 3);
  game_test::CallBuiltin("variable_instance_set", {other, "pos", 3});
  game_test::CallScript(ksl_Script_sort_source_inv, {6, 1, 1, 2});
  // Types after step 1: 0 1 1 3 (place 3 is past the nominal size 3, so it keeps 3); step 2 moves
  // each place's type down from place 1; step 3 gives place 2 type 2.
  const double kTypes[4] = {0, 1, 2, 3};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(ButtonVariable(buttons[i], "type").Real(), kTypes[i]) << i;
  EXPECT_EQ(ButtonVariable(other, "type").Real(), 3);
}

TEST_F(ItemRules, TheErrorCueSetsTheCallersFlagsAndPlaysItsSound) {
  const Value button = MakeSlotButton(2, 0);
  CInstance* instance = run->Instances(kObjInvBtn).back();
  // The flags land on self, so the button has to be passed as the caller for the checks to find
  // them.
  game_test::CallScript(ksl_Script_throw_inv_error, {}, reinterpret_cast<KVObjectBase*>(instance));
  EXPECT_TRUE(ButtonVariable(button, "sfx").Truth());
  EXPECT_FALSE(ButtonVariable(button, "del").Truth());
  EXPECT_EQ(CallsOf("sound_play", 71), 1);
}

}  // namespace
}  // namespace items_test
