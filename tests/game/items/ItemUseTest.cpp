// Using an item: one case per row of the effects, with what each asks of the battle, the dice and
// the other areas, whether it sounds on its own or leaves the generic sound, whether it stays in
// its slot or starts the slot button's removal; and the chest's unlocking.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "tests/game/battle/DiceTestSupport.h"
#include "tests/game/harness/CallSequence.h"

// Runs use_item with a slot button as self and compares the calls it makes, in order, with an
// expected list. Most scripts an effect would reach are replaced by ones that only log their
// arguments, so state that does change was changed by use_item itself or by a script left real.
// The fixture's Use clears the button's countdown, notes where the call log stands, runs the item
// and returns the followed calls made since. Whether the item was spent is read from the button
// afterwards: the countdown for removal, uses for a gem's charge. Within one test the button,
// globals and dice carry over from use to use, so the order of the uses matters.
KV_DECLARE_SCRIPT(build_data);

namespace items_test {
namespace {

using namespace battle;
using battle_test::Array;
using battle_test::Field;
using battle_test::SetField;
using ksl::Value;

constexpr int32_t kObjMusic = 56;
constexpr int32_t kObjDoor = 55;
constexpr int32_t kObjMapRoom = 66;
constexpr int32_t kRemoval = 23;  // the slot button's max_delete_time

// Outlives a single test, so SetUp puts it back to true; a test that wants a refusal sets it to
// false after that.
inline bool g_usable = true;  // can_use_item answers

// Logs before answering, so a refused item still shows the question in its list of calls.
RValue* Usable(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("can_use_item", argc, args);
  return battle_test::Answer(result, g_usable);
}
// Answers item 5, and the tag script below answers 2, which is how item 76 comes to expect
// inv_push(2,5,2,-1,0).
RValue* NewItem(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("generate_item_drop", argc, args);
  return battle_test::Answer(result, 5);
}
RValue* NewTag(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("generate_tag", argc, args);
  return battle_test::Answer(result, 2);
}

// The calls an effect makes that these tests follow.
const char* const kFollowed[] = {
    "use_food",        "buff_stamina",     "set_anim_state",   "heal",          "deal_damage",
    "create_status_effect", "update_stat_value", "animate_stat_buff", "die_spawn", "die_anim",
    "die_update",      "die_delete",       "die_change_color", "scr_trigger_efficient_passive",
    "AI_use_stamina",  "AI_aim",           "AI_die",           "can_use_item",  "decrease_gem_dur",
    "generate_item_drop", "generate_tag",  "inv_push",         "update_gem_dur", "update_weapon",
    "unlock_chest",    "vfx_create",       "screen_flash",     "screen_fade",   "sound_play",
    "play_hit_sound",  "bgm_bookmark_set", "bgm_play_once",    "show_tooltip",  "award_achievement",
    "blacksmith_init", "light_room",
};

// A dice run with the item tables built and one slot button to use items from. Its helpers place
// dice on the tray or in nests and read the outcome off the button.
class ItemUse : public battle_test::DiceRun {
 protected:
  void SetUp() override {
    DiceRun::SetUp();
    // The base set-up can end without a run, and everything below dereferences it.
    if (!run) return;
    g_usable = true;
    // The effects read names and descriptions from the item table, and so does Desc for the
    // expected calls.
    game_test::CallScript(ksl_Script_build_data, {});
    // From here on these scripts log their arguments and do nothing else. A test that needs a real
    // one puts it back with OverrideScript and nullptr.
    run->LogInsteadOf<"use_food">();
    run->LogInsteadOf<"blacksmith_init">();
    run->LogInsteadOf<"light_room">();
    run->LogInsteadOf<"buff_stamina">();
    run->LogInsteadOf<"set_anim_state">();
    run->LogInsteadOf<"heal">();
    run->LogInsteadOf<"deal_damage">();
    run->LogInsteadOf<"create_status_effect">();
    run->LogInsteadOf<"update_stat_value">();
    run->LogInsteadOf<"animate_stat_buff">();
    run->LogInsteadOf<"die_spawn">();
    run->LogInsteadOf<"die_anim">();
    run->LogInsteadOf<"die_update">();
    run->LogInsteadOf<"die_delete">();
    run->LogInsteadOf<"die_change_color">();
    run->LogInsteadOf<"scr_trigger_efficient_passive">();
    run->LogInsteadOf<"AI_die">();
    run->LogInsteadOf<"inv_push">();
    run->LogInsteadOf<"update_gem_dur">();
    run->LogInsteadOf<"update_weapon">();
    run->LogInsteadOf<"unlock_chest">();
    run->LogInsteadOf<"screen_flash">();
    run->LogInsteadOf<"screen_fade">();
    run->OverrideScript("ksl_Script_can_use_item", Usable);
    run->OverrideScript("ksl_Script_generate_item_drop", NewItem);
    run->OverrideScript("ksl_Script_generate_tag", NewTag);
    // Flags start false so that a check for true after a use can only be met by that use.
    for (const char* flag : {"bomb_res", "challenge", "challenge_passed", "smoke_bomb_used", "dodge", "pick3",
                             "keep_one", "relocate", "DEF_is_ATK", "g_total_amsidian_used"}) {
      run->SetGlobal(flag, false);
    }
    // Starts true, against the other flags, because item 57 has to clear it.
    run->SetGlobal("dice_relocated", true);
    run->SetGlobal("can_discard", 0);
    run->SetGlobal("can", 0);
    run->SetGlobal("g_max_dur", 10);
    run->SetGlobal("finale_progression", 0);
    // All multipliers start at 1, so the 2 found after items 100 and 103 is a doubling.
    run->SetGlobal("g_stat_multiplier", battle_test::Table(5, 2, 1));
    SetField(battleId, "bandage_was_used", false);
    SetField(battleId, "throwing_knife_was_used", false);
    button = battle_test::Make(items::kObjInvBtn);
    // Three charges let a test tell a gem, which takes one per use, from the other items, which
    // leave the count at 3.
    SetField(button, "uses", 3);
  }
  // The button is kept as an id, but a script's self is a pointer, so the live instance is looked
  // up for each use. If the button is gone the test is marked failed and self is null.
  KVObjectBase* Button() const {
    for (CInstance* b : run->Instances(items::kObjInvBtn)) {
      if (run->Variable(b, "id").Real() == button.Real()) return reinterpret_cast<KVObjectBase*>(b);
    }
    ADD_FAILURE() << "no slot button";
    return nullptr;
  }
  // use_item on the slot button (its removal countdown cleared first); the followed calls, in order.
  std::vector<std::string> Use(const Value& id, const Value& byEnemy = Value()) {
    // Without this reset a countdown started by an earlier use would make Consumed true for an
    // item that stays.
    SetField(button, "deleting", 0);
    // Calls logged before this point, by the set-up or by earlier uses, are left out of the
    // result.
    const size_t from = run->Calls().size();
    // The second argument is left off entirely when the hero uses the item, so the script runs
    // with one argument as well as with two.
    if (byEnemy.IsUndefined()) {
      game_test::CallScript(Script("use_item"), {id}, Button());
    } else {
      game_test::CallScript(Script("use_item"), {id, byEnemy}, Button());
    }
    return game_test::CallSequence(*run, from, kFollowed);
  }
  // A die of the side lying on the tray, and one placed in a nest at a row position.
  Value TrayDie(int32_t side, int32_t colour, int32_t value) {
    // The die is given nest -1, which is what marks it as lying on the tray.
    const Value die = Die(side, colour, value);
    SetField(die, "nest", -1);
    return die;
  }
  // The nest number doubles as the colour passed to Die. The x follows from the position, 20
  // apart, so a die at position 2 has its effect drawn at 40,150.
  Value Placed(int32_t side, int32_t nest, int32_t value, int32_t position) {
    const Value die = Die(side, nest, value);
    SetField(die, "nest", nest);
    SetField(die, "ind", position);
    SetField(die, "x", 20 * position);
    SetField(die, "y", 150);
    return die;
  }
  // Compares with the full countdown, so it has to be read before frames run and count it down.
  bool Consumed() const { return Field(button, "deleting").Real() == kRemoval; }
  double Uses() const { return Field(button, "uses").Real(); }
  std::string Desc(int32_t id) const {
    return game_test::ValueText(battle::At(Global("g_data"), id, items::kItemDesc));
  }
  static void SetAlarm(CInstance* instance, int32_t n, int32_t steps) {
    ksl::Member(reinterpret_cast<KVObjectBase*>(instance), Variable_GetSlotForName("alarm"), n) = Value(steps);
  }

  Value button;
};

TEST_F(ItemUse, EachRowOfTheEffects) {
  // One expected outcome shared by a list of ids. Most items are spent, hence the default of true;
  // check holds whatever state the call list cannot show and may be left empty.
  struct Case {
    std::vector<int32_t> ids;
    std::vector<std::string> calls;  // "#" stands for the id
    bool consumed = true;
    std::function<void()> check = nullptr;
  };
  // The generic sound, which closes the list of each effect that does not bring its own.
  const std::string use = "sound_play(82)";
  // Where ids form a series the arguments follow from the id: 20 to 24 spawn a die showing 3 of
  // colour id - 20, and 26 to 30 one showing 6 of colour id - 26, so item 29 gives
  // die_spawn(0,3,6,true).
  const Case cases[] = {
      {{10, 14}, {"use_food(3)", use}},
      {{11}, {"use_food(6)", use}},
      {{13}, {"use_food(4)", use}},
      {{12}, {"use_food(2)", use}},
      {{20}, {"die_spawn(0,0,3,true)", "scr_trigger_efficient_passive()", use}},
      {{23}, {"die_spawn(0,3,3,true)", "scr_trigger_efficient_passive()", use}},
      {{24}, {"die_spawn(0,4,3,true)", "scr_trigger_efficient_passive()", use}},
      {{26}, {"die_spawn(0,0,6,true)", "scr_trigger_efficient_passive()", use}},
      {{29}, {"die_spawn(0,3,6,true)", "scr_trigger_efficient_passive()", use}},
      {{30}, {"die_spawn(0,4,6,true)", "scr_trigger_efficient_passive()", use}},
      {{105},
       {"die_spawn(0,4,1,true,false,0)", "die_spawn(0,4,1,true,false,1)", "die_spawn(0,4,1,true,false,2)",
        "scr_trigger_efficient_passive()", use}},
      {{100}, {"update_stat_value(0,0,0,true)", "create_status_effect(9,\"T3100 ˟2\"," + Desc(100) + ")", use},
       true, [this] { EXPECT_EQ(Cell("g_stat_multiplier", 0, 0).Real(), 2); }},
      {{103}, {"update_stat_value(3,0,0,true)", "create_status_effect(12,\"T3103 ˟2\"," + Desc(103) + ")", use},
       true, [this] { EXPECT_EQ(Cell("g_stat_multiplier", 3, 0).Real(), 2); }},
      {{70}, {"can_use_item(70,undefined)", "sound_play(178)"}, true,
       [this] { EXPECT_EQ(Global("can_discard").Real(), 1); }},
      {{80}, {"sound_play(178)"}, true, [this] { EXPECT_EQ(Global("can").Real(), 1); }},
      {{79}, {"sound_play(155)", "screen_flash()"}, false,
       [this] { EXPECT_EQ(Of("g_wounds", 0).Real(), 1); }},
      {{50}, {"create_status_effect(0,\"T3020\"," + Desc(50) + ")", use}, true,
       [this] { EXPECT_TRUE(Global("dodge").Truth()); }},
      {{51}, {"create_status_effect(1,\"T3021\"," + Desc(51) + ")", use}, true,
       [this] { EXPECT_TRUE(Global("pick3").Truth()); }},
      {{53}, {"create_status_effect(3,\"T3022\"," + Desc(53) + ")", use}, true,
       [this] { EXPECT_TRUE(Global("keep_one").Truth()); }},
      {{57}, {"show_tooltip(\"T901\",false,140)", "create_status_effect(7,\"T3023\"," + Desc(57) + ")", use}, true,
       [this] {
         EXPECT_TRUE(Global("relocate").Truth());
         // Cleared by the item; SetUp left it true.
         EXPECT_FALSE(Global("dice_relocated").Truth());
       }},
      {{58}, {"animate_stat_buff(0)", "create_status_effect(8,\"T3024\"," + Desc(58) + ")", use}, true,
       [this] { EXPECT_TRUE(Global("DEF_is_ATK").Truth()); }},
      // Item 93 is item 50 at the cost of a stamina point, and stays.
      {{93}, {"buff_stamina(0,-1)", "create_status_effect(0,\"T3020\"," + Desc(50) + ")", use}, false,
       [this] { EXPECT_TRUE(Global("dodge").Truth()); }},
      {{76}, {"generate_item_drop(1)", "generate_tag(-1,true)", "inv_push(2,5,2,-1,0)", use}, false},
      {{77}, {"update_gem_dur(10)", use}, false},
      {{89}, {"update_gem_dur(10)", use}, true},
      {{82}, {"unlock_chest()", use}},
      {{98}, {"deal_damage(1,1)", "sound_play(178)", "play_hit_sound(1)"}, true,
       [this] { EXPECT_TRUE(Field(battleId, "throwing_knife_was_used").Truth()); }},
      {{72}, {"buff_stamina(0,10)", "AI_aim()", use}, true,
       [this] {
         // The amount used is counted per side and matches the 10 stamina gained.
         EXPECT_EQ(Of("g_amsidian_used", 0).Real(), 10);
         EXPECT_TRUE(Global("g_total_amsidian_used").Truth());
       }},
      {{106}, {"heal(0)", use}, true, [this] { EXPECT_TRUE(Field(battleId, "bandage_was_used").Truth()); }},
      // An id without an effect: the generic sound, and the slot is removed like a consumed item.
      {{0, 9, 25, 118, 999}, {use}},
  };
  for (const Case& c : cases) {
    for (int32_t id : c.ids) {
      SCOPED_TRACE(id);
      // Item 79 heals one wound, 2 to 1, so the wounds are set again before each id to give it
      // something to heal.
      run->SetGlobal("g_wounds", Array({2, 0}));
      EXPECT_EQ(Use(id), c.calls);
      EXPECT_EQ(Consumed(), c.consumed);
      // None of these items takes a charge, not even those that stay in their slot.
      EXPECT_EQ(Uses(), 3);
      if (c.check) c.check();
    }
  }
}

TEST_F(ItemUse, RefusalsAndRepeatsStillSpendTheItem) {
  // Item 70 refused, and a bandage already used in this battle: no effect, the generic sound, gone.
  g_usable = false;
  // The refusal comes from the logged can_use_item, which now answers false; the item's own sound
  // 178 gives way to the generic one.
  EXPECT_EQ(Use(70), (std::vector<std::string>{"can_use_item(70,undefined)", "sound_play(82)"}));
  EXPECT_TRUE(Consumed());
  // Still the value from SetUp; an accepted item 70 makes it 1.
  EXPECT_EQ(Global("can_discard").Real(), 0);
  SetField(battleId, "bandage_was_used", true);
  EXPECT_EQ(Use(106), std::vector<std::string>{"sound_play(82)"});
  EXPECT_TRUE(Consumed());
}

TEST_F(ItemUse, BombsAndTheSmokeBomb) {
  // With a challenge running, the enemy's death also has to mark it as passed.
  run->SetGlobal("challenge", true);
  EXPECT_EQ(Use(71), (std::vector<std::string>{"AI_die()", "set_anim_state(1,\"_death\")", "vfx_create(300,180,83,3)",
                                               "sound_play(14)", "deal_damage(0,1)"}));
  // AI_die and deal_damage are only logged here, so this 0 was written by use_item itself.
  EXPECT_EQ(Of("g_life", 1).Real(), 0);
  EXPECT_TRUE(Global("challenge_passed").Truth());
  EXPECT_TRUE(Consumed());
  // An enemy that resists bombs: the hero still takes the hit, and the bomb is spent.
  run->SetGlobal("bomb_res", true);
  // The first bomb left the enemy's life at 0, so it is restored to show that this one does not
  // touch it.
  run->SetGlobal("g_life", Array({3, 3}));
  EXPECT_EQ(Use(71), (std::vector<std::string>{"vfx_create(300,180,83,3)", "sound_play(14)", "deal_damage(0,1)"}));
  EXPECT_EQ(Of("g_life", 1).Real(), 3);
  EXPECT_TRUE(Consumed());

  // The real effects, for the blast's depth and the smoke's follow-ups.
  run->OverrideScript("ksl_Script_vfx_create", nullptr);
  run->SetGlobal("bomb_res", false);
  Use(71);
  const auto blast = run->Instances(96);
  // Stops the test here, since back() on an empty list is undefined.
  ASSERT_FALSE(blast.empty());
  EXPECT_EQ(run->Variable(blast.back(), "sprite_index").Real(), 83);
  EXPECT_EQ(run->Variable(blast.back(), "depth").Real(), 1);

  EXPECT_EQ(Use(97), std::vector<std::string>{"sound_play(14)"});
  EXPECT_TRUE(Global("smoke_bomb_used").Truth());
  EXPECT_EQ(run->Alarm(run->Instances(kObjBattle).at(0), 2), 50);
  const auto smoke = run->Instances(96);
  const Value queue = run->Variable(smoke.back(), "vfx_stack");
  EXPECT_EQ(run->Variable(smoke.back(), "sprite_index").Real(), 626);
  std::vector<double> follow;
  // Dequeuing removes the head each time, so the loop ends with the queue empty and the list holds
  // the entries in the order they were queued.
  while (game_test::CallBuiltin("ds_queue_size", {queue}).Real() > 0) {
    follow.push_back(game_test::CallBuiltin("ds_queue_dequeue", {queue}).Real());
  }
  EXPECT_EQ(follow, (std::vector<double>{21, 3, 373, 4, 892, 3, 1032, 4}));
  EXPECT_TRUE(Consumed());
}

TEST_F(ItemUse, GemsSpendACharge) {
  // 1: the tray dice freeze and the draft ends for the enemy's spread.
  const Value tray = TrayDie(kHero, 0, 4);
  // A die already placed in a nest is not frozen: the list has a single die_anim, for the tray
  // die.
  Placed(kHero, 1, 3, 1);
  EXPECT_EQ(Use(1), (std::vector<std::string>{"die_anim(\"_frozen\")", "AI_use_stamina(false)",
                                              "decrease_gem_dur()", "sound_play(82)"}));
  EXPECT_EQ(Global("dice_drafted").Real(), 6);
  // The charge goes from 3 to 2. The button is not reset for the next gem, which takes it to 1.
  EXPECT_EQ(Uses(), 2);
  EXPECT_FALSE(Consumed());

  // 2: the enemy's drafted stamina dice lose a point; one showing 1 is taken away instead.
  const Value three = Die(kEnemy, kSta, 3);
  // Drafted and not paid from stamina, so it is a target: 3 becomes 2, and die_update is called
  // with the new value.
  SetField(three, "nest", 0);
  SetField(three, "ind", 1);
  SetField(three, "from_stamina", false);
  const Value one = Die(kEnemy, kSta, 1);
  SetField(one, "from_stamina", false);
  // Same side and colour as the two above, but from_stamina is true, so the gem passes it by and
  // its 2 stays.
  const Value pooled = Die(kEnemy, kSta, 2);
  SetField(pooled, "from_stamina", true);
  const auto drained = Use(2);
  EXPECT_EQ(F(three, "value"), 2);
  // The instance is gone although die_delete is only logged, so the gem's effect destroys it
  // directly.
  EXPECT_FALSE(battle_test::Exists(one));
  EXPECT_EQ(F(pooled, "value"), 2);
  // `with` visits the newest die first.
  EXPECT_EQ(drained, (std::vector<std::string>{"vfx_create(0,0,588,3)", "die_delete()", "vfx_create(0,0,588,3)",
                                               "die_update(0,1,2,1)", "decrease_gem_dur()", "sound_play(82)"}));
  EXPECT_EQ(Uses(), 1);
  EXPECT_FALSE(Consumed());

  // 3: the enemy's placed dice showing 1 blow away; the gem's durability is not touched.
  SetField(button, "uses", 3);
  const Value low = Placed(kEnemy, 2, 1, 2);
  Placed(kEnemy, 2, 2, 3);
  // Shows 1 like the die at position 2, but anchored dice are exempt; the list has one removal
  // only.
  const Value anchored = Placed(kEnemy, 2, 1, 4);
  SetField(anchored, "anchored", true);
  EXPECT_EQ(Use(3), (std::vector<std::string>{"vfx_create(40,150,109,2)", "die_anim(\"_spawn_reverse\")",
                                              "die_delete()",
                                              "sound_play(82)"}));
  // Here the instance is still present after the logged die_delete, unlike the die taken by gem 2.
  EXPECT_TRUE(battle_test::Exists(low));
  EXPECT_EQ(Uses(), 2);

  // 6: the highest tray die of either side turns to attack; the first found (by `with`, the
  // newest) wins a tie.
  for (const Value& d : Dice()) game_test::CallBuiltin("instance_destroy", {d});
  // Made before the hero's 5, so it is visited later and loses the tie, keeping colour 3.
  const Value tie = TrayDie(kEnemy, 3, 5);
  TrayDie(kHero, 1, 2);
  const Value first = TrayDie(kHero, 2, 5);
  EXPECT_EQ(Use(6), (std::vector<std::string>{"vfx_create(0,0,562,3)", "sound_play(28)", "decrease_gem_dur()"}));
  EXPECT_EQ(F(first, "color"), 0);
  EXPECT_EQ(F(tie, "color"), 3);
  EXPECT_EQ(Uses(), 1);
  // With no tray die above 0 only the sound, the charge and the wear.
  for (const Value& d : Dice()) game_test::CallBuiltin("instance_destroy", {d});
  // A die showing 0 does not count as the highest: it gets no effect and no new colour, yet the
  // charge is still taken, 1 to 0.
  TrayDie(kHero, 2, 0);
  EXPECT_EQ(Use(6), (std::vector<std::string>{"sound_play(28)", "decrease_gem_dur()"}));
  EXPECT_EQ(Uses(), 0);

  // The enemy's own gem has the same effect.
  SetField(button, "uses", 3);
  // The second argument marks the enemy as the user. The tray still holds just the 0, so the calls
  // match those of the hero's use.
  EXPECT_EQ(Use(6, 1), (std::vector<std::string>{"sound_play(28)", "decrease_gem_dur()"}));
  EXPECT_EQ(Uses(), 2);
}

TEST_F(ItemUse, DiceChangersAndMakers) {
  const Value mine = Placed(kHero, 0, 2, 1);
  const Value onTray = TrayDie(kHero, 0, 2);
  // A placed die of the other side: item 52 must leave it alone, item 55 too, and item 56 must
  // pick it and not the hero's.
  const Value theirs = Placed(kEnemy, 1, 2, 2);
  EXPECT_EQ(Use(52), (std::vector<std::string>{"die_change_color()", "sound_play(82)"}));
  // Changes go into the next_ fields while the animation is only logged, so color and value
  // themselves still hold the old state for the items that follow.
  EXPECT_EQ(F(mine, "next_color"), kSta);
  EXPECT_FALSE(Field(onTray, "next_color").Real() == kSta);
  EXPECT_EQ(Use(55), (std::vector<std::string>{"die_anim(\"_degrade\")", "sound_play(82)"}));
  EXPECT_EQ(F(mine, "next_value"), 6);
  EXPECT_EQ(Use(56), (std::vector<std::string>{"die_anim(\"_degrade\")", "sound_play(82)"}));
  EXPECT_EQ(F(theirs, "next_value"), 3);
  EXPECT_TRUE(Consumed());

  // The draws are used in pairs, colour and then value: 2 and 5 give die_spawn(0,2,5,true), then 0
  // and 1, then 3 and 6. The order in which the script draws is therefore part of what is tested.
  run->Random().Irandom(2).Irandom(5).Irandom(0).Irandom(1).Irandom(3).Irandom(6);
  EXPECT_EQ(Use(104), (std::vector<std::string>{"die_spawn(0,2,5,true)", "die_spawn(0,0,1,true)",
                                                "die_spawn(0,3,6,true)",
                                                "scr_trigger_efficient_passive()", "sound_play(82)"}));
  // Item 91 takes a single draw. It costs two stamina and stays in its slot.
  run->Random().Irandom(4);
  EXPECT_EQ(Use(91), (std::vector<std::string>{"die_spawn(0,4,4,true)", "buff_stamina(0,-2)", "sound_play(82)"}));
  EXPECT_FALSE(Consumed());
}

TEST_F(ItemUse, FoodForTheTutorialMovesTheDialogueOn) {
  // The effect acts on a live dialogue object, so one has to exist before the food is used.
  battle_test::Make(kObjDialog);
  Use(12);
  EXPECT_EQ(run->Alarm(run->Instances(kObjDialog).at(0), 1), 20);
}

TEST_F(ItemUse, AmsidianAgainstGreedInTheFinaleStrengthensGreed) {
  run->SetGlobal("g_character_name", Array({"fleet", "greed"}));
  run->SetGlobal("g_paused", false);
  // One step before the special case: with greed as the enemy, progression 2 still gives the hero
  // the stamina.
  run->SetGlobal("finale_progression", 2);
  EXPECT_EQ(Use(72), (std::vector<std::string>{"buff_stamina(0,10)", "AI_aim()", "sound_play(82)"}));
  run->SetGlobal("finale_progression", 3);
  // The use above counted 10, so the counter is cleared to show that the next one adds nothing to
  // it.
  run->SetGlobal("g_amsidian_used", Array({0, 0, 0, 0}));
  EXPECT_EQ(Use(72),
            (std::vector<std::string>{"buff_stamina(1,10)", "set_anim_state(1,\"_idle_2\")", "sound_play(82)"}));
  EXPECT_EQ(Field(control, "dialog_ref").Real(), 89);
  EXPECT_EQ(run->Alarm(run->Instances(kObjControl).at(0), 11), 30);
  EXPECT_TRUE(Global("g_paused").Truth());
  EXPECT_EQ(Of("g_amsidian_used", 0).Real(), 0);
  EXPECT_TRUE(Consumed());
}

TEST_F(ItemUse, SmithUpgradesAwardMasteryExactlyAtThree) {
  run->LogInsteadOf<"award_achievement">();  // the award itself is the store's tests'
  run->SetGlobal("g_character_class", 1);
  const std::vector<std::string> plain = {"update_weapon()", "blacksmith_init()", "sound_play(82)"};
  // The award comes before the upgrade's usual calls, so the list is built with it in front.
  std::vector<std::string> mastered = {"award_achievement(\"BLACKSMITH\")"};
  mastered.insert(mastered.end(), plain.begin(), plain.end());
  EXPECT_EQ(Use(112), plain);
  EXPECT_EQ(Use(112), plain);
  // The third use of the same upgrade. The fourth below gives the plain list again, so the test is
  // for a count equal to 3 and not for 3 or more.
  EXPECT_EQ(Use(112), mastered);
  EXPECT_EQ(Use(112), plain);
  // The row is the class and the column is the item less 111, so 112 counts in column 1 and 114 in
  // column 3.
  EXPECT_EQ(Cell("g_smith_buff", 1, 1).Real(), 4);
  for (int32_t id : {111, 113, 114}) EXPECT_EQ(Use(id), plain) << id;
  EXPECT_EQ(Cell("g_smith_buff", 1, 3).Real(), 1);
  EXPECT_FALSE(Consumed());
}

TEST_F(ItemUse, RestPlaysItsMusicOnceAndFades) {
  // The one music object the boot made (a second one would destroy itself).
  const Value music = game_test::CallBuiltin("instance_find", {kObjMusic, 0});
  // With nothing queued, marked by -1, the track to return to is the one playing, 7. Once 4 is
  // queued further down, that one is stored instead.
  SetField(music, "queued_id", -1);
  SetField(music, "player_id", 7);
  run->SetGlobal("g_paused", false);
  for (CInstance* c : run->Instances(kObjControl)) {
    const Value id = run->Variable(c, "id");
    if (id.Real() != control.Real()) game_test::CallBuiltin("instance_destroy", {id});
  }
  EXPECT_EQ(Use(75), (std::vector<std::string>{"bgm_bookmark_set()", "bgm_play_once(180,1)", "screen_fade()",
                                               "sound_play(82)"}));
  EXPECT_EQ(Field(music, "stored_id").Real(), 7);
  // The pause was off before the use, so resting turns it on; the item itself stays in its slot.
  EXPECT_TRUE(Global("g_paused").Truth());
  EXPECT_FALSE(Consumed());
  SetField(music, "queued_id", 4);
  Use(75);
  EXPECT_EQ(Field(music, "stored_id").Real(), 4);
}

TEST_F(ItemUse, KeysOpenTheLockedDoorsOfTheHerosRoom) {
  run->SetGlobal("g_hero_x", 2);
  run->SetGlobal("g_hero_y", 3);
  // No room at the hero's cell: only the sound flag is set; the key is spent.
  EXPECT_TRUE(Use(110).empty());
  EXPECT_TRUE(Consumed());

  // Makes a map room at a cell; whether it is lit decides if opening a door has to light it.
  auto room = [](int32_t x, int32_t y, bool lit) {
    const Value r = battle_test::Make(kObjMapRoom);
    SetField(r, "xpos", x);
    SetField(r, "ypos", y);
    SetField(r, "lit", lit);
    return r;
  };
  // A door joins two rooms, and either of them may be the hero's.
  auto door = [](const Value& a, const Value& b, bool locked) {
    const Value d = battle_test::Make(kObjDoor);
    SetField(d, "parent_room", a);
    SetField(d, "second_parent_room", b);
    SetField(d, "locked", locked);
    SetField(d, "lock_opening", false);
    return d;
  };
  const Value here = room(2, 3, true);
  const Value dark = room(2, 4, false);
  const Value far = room(5, 5, false);
  // The hero's room is the second parent here, so a search of the first parent alone would miss
  // this door.
  const Value opens = door(dark, here, true);
  // Joins the same two rooms but is not locked, so a key has nothing to open.
  const Value open = door(here, dark, false);
  // Locked, but neither of its rooms is the hero's.
  const Value elsewhere = door(far, dark, true);
  // The room behind the opened door is lit, named by its id; the hero's own room is lit already.
  const std::string light = "light_room(" + game_test::ValueText(dark) + ")";
  for (int32_t key : {110, 123, 124, 125}) {
    SCOPED_TRACE(key);
    // The previous key left the door opening, and an opening door is skipped, so it is set back
    // for each key.
    SetField(opens, "lock_opening", false);
    EXPECT_EQ(Use(key), (std::vector<std::string>{light, "sound_play(169)"}));
    EXPECT_TRUE(Field(opens, "lock_opening").Truth());
    EXPECT_FALSE(Field(open, "lock_opening").Truth());
    EXPECT_FALSE(Field(elsewhere, "lock_opening").Truth());
    EXPECT_TRUE(Consumed());
  }
  // A door already opening is not opened twice.
  EXPECT_TRUE(Use(110).empty());
}

TEST_F(ItemUse, UnlockingTheChest) {
  run->LogInsteadOf<"AI_die">();
  // SetUp replaced this script by a logging one. With the real one back, its own calls appear in
  // the list in place of unlock_chest.
  run->OverrideScript("ksl_Script_unlock_chest", nullptr);
  run->SetGlobal("g_paused", false);
  run->SetGlobal("g_life", Array({3, 4}));
  run->SetGlobal("g_wounds", Array({0, 1}));
  EXPECT_EQ(Use(82), (std::vector<std::string>{"set_anim_state(1,\"_death\")", "AI_die()", "sound_play(82)"}));
  EXPECT_TRUE(Global("g_paused").Truth());
  EXPECT_TRUE(Global("challenge_passed").Truth());
  // The wounds are raised from 1 to the full life of 4, which is what makes the unlocking fatal
  // for side 1.
  EXPECT_EQ(Of("g_wounds", 1).Real(), 4);
}

}  // namespace
}  // namespace items_test
