// use_item(item_id, [by_enemy]): carries out one usable item's effect in the calling instance
// (its slot button, or the enemy using its own gem; the second argument changes nothing). The
// generic use sound follows an effect that played none of its own, and a consumed item's button
// starts its removal countdown. An id without an effect is consumed all the same.
#include "game/battle/BattleState.h"
#include "game/items/ItemUse.h"
#include "game/items/OwnContainers.h"
#include "game/setup/AssetIndices.h"

// Turns an item id into its effect on the fight, the hero or the bag, then settles sound and
// removal in one place. use_item hands the id to Dispatch, which offers it to UseDiceItem first
// and then picks a helper or a direct script call from a switch. A UseFlags record goes along by
// reference: an effect marks `sounded` when it has played its own sound and clears `consumed` when
// the item must stay. Both are read only after Dispatch returns. Effects reach other objects
// through With, which switches self for the length of the block.
KV_GLOBAL(use_item);
KV_GLOBAL(g_data);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_stat_multiplier);
KV_GLOBAL(g_life);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_amsidian_used);
KV_GLOBAL(g_total_amsidian_used);
KV_GLOBAL(g_smith_buff);
KV_GLOBAL(g_max_dur);
KV_GLOBAL(g_paused);
KV_GLOBAL(finale_progression);
KV_GLOBAL(can_discard);
KV_GLOBAL(can);
KV_GLOBAL(bomb_res);
KV_GLOBAL(challenge);
KV_GLOBAL(challenge_passed);
KV_GLOBAL(smoke_bomb_used);
KV_GLOBAL(dice_relocated);
KV_GLOBAL(dodge);
KV_GLOBAL(pick3);
KV_GLOBAL(keep_one);
KV_GLOBAL(relocate);
KV_GLOBAL(DEF_is_ATK);
KV_VARIABLE(deleting);
KV_VARIABLE(max_delete_time);
KV_VARIABLE(alarm);
KV_VARIABLE(alignment);
KV_VARIABLE(heal_time);
KV_VARIABLE(dialog_ref);
KV_VARIABLE(bandage_was_used);
KV_VARIABLE(throwing_knife_was_used);
KV_VARIABLE(vfx_stack);
KV_VARIABLE(depth);
KV_FUNCTION(ds_queue_create);
KV_FUNCTION(ds_queue_enqueue);

KV_DECLARE_SCRIPT(use_food);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(heal);
KV_DECLARE_SCRIPT(deal_damage);
KV_DECLARE_SCRIPT(create_status_effect);
KV_DECLARE_SCRIPT(update_stat_value);
KV_DECLARE_SCRIPT(animate_stat_buff);
KV_DECLARE_SCRIPT(AI_aim);
KV_DECLARE_SCRIPT(AI_die);
KV_DECLARE_SCRIPT(can_use_item);
KV_DECLARE_SCRIPT(generate_item_drop);
KV_DECLARE_SCRIPT(generate_tag);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(update_gem_dur);
KV_DECLARE_SCRIPT(update_weapon);
KV_DECLARE_SCRIPT(unlock_chest);
KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(screen_flash);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(play_hit_sound);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(award_achievement);
KV_DECLARE_SCRIPT(blacksmith_init);

using ksl::Value;
using namespace battle;
using namespace items;

namespace {

using namespace assets;
constexpr int32_t kSoundTrick = 178;
constexpr int32_t kSprBomb = 83;
constexpr int32_t kSprSmoke = 626;
constexpr int32_t kSmokeFollowUps[] = {21, 3, 373, 4, 892, 3, 1032, 4};  // sprite, speed pairs
// Each alarm slot is paired with the number of steps it counts: the escape sets slot 2, which runs
// out 50 steps later.
constexpr int32_t kEscapeAlarm = 2;
constexpr int32_t kEscapeSteps = 50;
constexpr int32_t kTutorialAlarm = 1;
constexpr int32_t kTutorialSteps = 20;
constexpr int32_t kFinaleDialog = 89;
constexpr int32_t kDialogAlarm = 11;
constexpr int32_t kDialogSteps = 30;
constexpr int32_t kSmithMastery = 3;

// The flag is set together with the call because it alone stops use_item from adding kSoundOrb on
// top; a bare sound_play would let both be heard.
void Sound(ksl::Context& ksl, UseFlags& flags, int32_t sound) {
  ksl.Call(ksl_Script_sound_play, sound);
  flags.sounded = true;
}
// The block runs once per battle instance with self switched to it. Where no battle exists nothing
// is written, so callers need no test of their own.
void OnBattle(ksl::Context& ksl, const ksl::Name& field, const Value& value) {
  ksl.With(kObjBattle, [&] { ksl.self[field] = value; });
}

// Amsidian: the hero's stamina, except against greed in the finale, which it strengthens before
// the dialogue takes over.
void UseAmsidian(ksl::Context& ksl) {
  // Both tests must hold: at progress 2 the same enemy still leads to the hero's branch. This
  // branch returns early, so the hero's stamina, the two usage records and AI_aim are left out.
  if (At(ksl.global[v_g_character_name].Get(), kEnemy) == Value("greed") &&
      ksl.global[v_finale_progression].Get() >= Value(3)) {
    ksl.Call(ksl_Script_buff_stamina, kEnemy, 10);
    ksl.Call(ksl_Script_set_anim_state, kEnemy, "_idle_2");
    ksl.With(kObjControl, [&] {
      ksl.self[v_dialog_ref] = kFinaleDialog;
      ksl.self[v_alarm][kDialogAlarm] = kDialogSteps;
    });
    ksl.global[v_g_paused] = true;
    return;
  }
  ksl.Call(ksl_Script_buff_stamina, kHero, 10);
  // The use is recorded per character class as the fixed number 10, not as a sum, so repeated uses
  // leave the same value.
  ksl.global[v_g_amsidian_used][ksl.global[v_g_character_class].Get().Int()] = 10;
  ksl.global[v_g_total_amsidian_used] = true;
  ksl.Call(ksl_Script_AI_aim);
}

void UseStatDoubler(ksl::Context& ksl, int32_t id) {
  // The id carries every other number: 102 gives stat 2, status effect 11 and text 3102. The case
  // labels in Dispatch must stay in step with this arithmetic, since an id outside 100 to 103
  // would address another cell.
  const int32_t stat = id - 100;
  // The multiplier is set to 2 and not doubled, so a second use still gives 2. It is stored before
  // update_stat_value runs, so that a recomputation there finds the new factor.
  SetCell(ksl, v_g_stat_multiplier, stat, kHero, 2);
  ksl.Call(ksl_Script_update_stat_value, stat, kHero, 0, true);
  ksl.Call(ksl_Script_create_status_effect, id - 91, ksl.Call(ksl_Script_gtxt, 3100 + stat) + Value(" ˟2"),
           ItemColumn(ksl, id, kItemDesc));
}

void UseBandage(ksl::Context& ksl) {
  // The limit of one use holds only in the battle room, where the mark is kept on the battle
  // instance; in other rooms the heal goes ahead whatever the mark says.
  if (CurrentRoom() == Value(kRoomBattle) && FirstField(ksl, kObjBattle, v_bandage_was_used).Truth()) return;
  ksl.Call(ksl_Script_heal, kHero);
  OnBattle(ksl, v_bandage_was_used, true);
}

void UseBomb(ksl::Context& ksl, UseFlags& flags) {
  // A true bomb_res spares the enemy but not the hero: the blast, its sound and the point of
  // damage at the end happen either way. A challenge counts as passed only when the enemy dies
  // here.
  if (!ksl.global[v_bomb_res].Get().Truth()) {
    ksl.global[v_g_life][kEnemy] = 0;
    ksl.Call(ksl_Script_AI_die);
    ksl.Call(ksl_Script_set_anim_state, kEnemy, "_death");
    if (ksl.global[v_challenge].Get().Truth()) ksl.global[v_challenge_passed] = true;
  }
  const Value blast = ksl.Call(ksl_Script_vfx_create, 300, 180, kSprBomb, 3);
  ksl.With(blast, [&] { ksl.self[v_depth] = 1; });
  Sound(ksl, flags, kSoundDiggerDeath);
  ksl.Call(ksl_Script_deal_damage, kHero, 1);
}

void UseSmokeBomb(ksl::Context& ksl, UseFlags& flags) {
  ksl.global[v_smoke_bomb_used] = true;
  ksl.With(kObjBattle, [&] { ksl.self[v_alarm][kEscapeAlarm] = kEscapeSteps; });
  const Value smoke = ksl.Call(ksl_Script_vfx_create, 170, 180, kSprSmoke, 4);
  // A queue lives until it is explicitly destroyed. This function only fills it, first pair 21 at
  // speed 3 and last pair 1032 at speed 4, and hands its id to the smoke instance through
  // vfx_stack, so it must not be freed here.
  const Value queue = ksl.Call(f_ds_queue_create);
  const auto& f = kSmokeFollowUps;
  ksl.Call(f_ds_queue_enqueue, queue, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
  ksl.With(smoke, [&] { ksl.self[v_vfx_stack] = queue; });
  Sound(ksl, flags, kSoundDiggerDeath);
}

void UseMedicine(ksl::Context& ksl, UseFlags& flags) {
  ksl.With(kObjHearts, [&] {
    // The alignment test keeps the hearts of the other side out of the healing animation, as With
    // visits all instances of the object.
    if (ksl.self[v_alignment].Get() == Value(kHero)) ksl.self[v_heal_time] = 1;
  });
  ksl.global[v_g_wounds][kHero] = At(ksl.global[v_g_wounds].Get(), kHero) - Value(1);
  Sound(ksl, flags, kSoundHeal);
  ksl.Call(ksl_Script_screen_flash);
  flags.consumed = false;
}

// The status switches 50, 51, 53, 57, 58 and 93 (item 50 at the cost of a stamina point).
void UseStatusItem(ksl::Context& ksl, int32_t id, UseFlags& flags) {
  if (id == 57) {
    ksl.global[v_dice_relocated] = false;
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, 901), false, 140);
  }
  if (id == 58) ksl.Call(ksl_Script_animate_stat_buff, 0);
  // Item 93 becomes 50 before the table is searched, so it sets the same dodge flag and shows text
  // 3020, effect 0 and the description of row 50. Unlike 50 it stays in its slot.
  if (id == 93) {
    ksl.Call(ksl_Script_buff_stamina, kHero, -1);
    flags.consumed = false;
    id = 50;
  }
  struct Switch {
    int32_t id;
    const ksl::Name* flag;
    int32_t text;
  };
  // Each row points at the global it switches on, so one loop serves them all. The effect number
  // is the id minus 50: 53 gives 3 and 58 gives 8. An id without a row falls through the loop
  // unchanged, so a new switch needs a row here as well as a case in Dispatch.
  const Switch switches[] = {
      {50, &v_dodge, 3020},    {51, &v_pick3, 3021},      {53, &v_keep_one, 3022},
      {57, &v_relocate, 3023}, {58, &v_DEF_is_ATK, 3024},
  };
  for (const Switch& s : switches) {
    if (s.id != id) continue;
    ksl.global[*s.flag] = true;
    const Value text = ksl.Call(ksl_Script_gtxt, s.text);
    ksl.Call(ksl_Script_create_status_effect, id - 50, text, ItemColumn(ksl, id, kItemDesc));
  }
}

void UseSmithUpgrade(ksl::Context& ksl, int32_t id) {
  const int32_t hero = ksl.global[v_g_character_class].Get().Int();
  const int32_t upgrade = id - 111;
  const Value bought = Cell(ksl, v_g_smith_buff, hero, upgrade) + Value(1);
  // The new count is stored before update_weapon and blacksmith_init run, so either of them would
  // read it with this purchase included. Id 113 with one bought stores 2 under upgrade 2.
  SetCell(ksl, v_g_smith_buff, hero, upgrade, bought);
  // The test is for equality, so the award is asked for at the purchase that brings this upgrade
  // to 3 and not again at 4.
  if (bought == Value(kSmithMastery)) ksl.Call(ksl_Script_award_achievement, "BLACKSMITH");
  ksl.Call(ksl_Script_update_weapon);
  ksl.Call(ksl_Script_blacksmith_init);
}

void Dispatch(ksl::Context& ksl, int32_t id, UseFlags& flags) {
  // A true answer means the id was a dice item and is finished; the switch is then never reached,
  // so a case added below for such an id would not run.
  if (UseDiceItem(ksl, id, flags)) return;
  switch (id) {
    case 1:
      UseFreezeGem(ksl);
      // The gem keeps its slot after use; with the flag left set, use_item would start its removal
      // countdown.
      flags.consumed = false;
      return;
    case 2:
      UseDrainGem(ksl);
      flags.consumed = false;
      return;
    case 3:
      UseWindGem(ksl);
      flags.consumed = false;
      return;
    case 6:
      UseAttackGem(ksl, flags);
      flags.consumed = false;
      return;
    case 10:
    case 14:
      ksl.Call(ksl_Script_use_food, 3);
      return;
    case 11:
      ksl.Call(ksl_Script_use_food, 6);
      return;
    case 12:
      ksl.Call(ksl_Script_use_food, 2);
      ksl.With(kObjDialog, [&] { ksl.self[v_alarm][kTutorialAlarm] = kTutorialSteps; });
      return;
    case 13:
      ksl.Call(ksl_Script_use_food, 4);
      return;
    case 72:
      UseAmsidian(ksl);
      return;
    case 100:
    case 101:
    case 102:
    case 103:
      UseStatDoubler(ksl, id);
      return;
    case 106:
      UseBandage(ksl);
      return;
    case 70:
      // A refusal skips both the counter and the trick sound, which leaves the generic sound to
      // use_item.
      if (ksl.Call(ksl_Script_can_use_item, 70, Value()).Truth()) {
        ksl.global[v_can_discard] += Value(1);
        Sound(ksl, flags, kSoundTrick);
      }
      return;
    case 71:
      UseBomb(ksl, flags);
      return;
    case 97:
      UseSmokeBomb(ksl, flags);
      return;
    case 79:
      UseMedicine(ksl, flags);
      return;
    case 80:
      ksl.global[v_can] += Value(1);
      Sound(ksl, flags, kSoundTrick);
      return;
    case 50:
    case 51:
    case 53:
    case 57:
    case 58:
    case 93:
      UseStatusItem(ksl, id, flags);
      return;
    case 75:
      UseRest(ksl, flags);
      return;
    case 76: {
      // A new random item with a new tag into the current character's bag.
      const Value item = ksl.Call(ksl_Script_generate_item_drop, 1);
      const Value tag = ksl.Call(ksl_Script_generate_tag, -1, true);
      // The container number is the class plus 2, the same mapping that update_weapon uses: class
      // 1 fills container 3.
      ksl.Call(ksl_Script_inv_push, ksl.global[v_g_character_class].Get() + Value(2), item, tag, -1, 0);
      flags.consumed = false;
      return;
    }
    case 77:
    case 89:
      // Adding the whole maximum refills the gem, because update_gem_dur caps the sum: with a
      // maximum of 10 and 4 left, min(10, 14) gives 10. Item 89 is used up by this, item 77 stays.
      ksl.Call(ksl_Script_update_gem_dur, ksl.global[v_g_max_dur].Get());
      flags.consumed = id == 89;
      return;
    case 82:
      ksl.Call(ksl_Script_unlock_chest);
      return;
    case 98:
      ksl.Call(ksl_Script_deal_damage, kEnemy, 1);
      Sound(ksl, flags, kSoundTrick);
      ksl.Call(ksl_Script_play_hit_sound, 1);
      OnBattle(ksl, v_throwing_knife_was_used, true);
      return;
    case 111:
    case 112:
    case 113:
    case 114:
      UseSmithUpgrade(ksl, id);
      flags.consumed = false;
      return;
    case 110:
    case 123:
    case 124:
    case 125:
      // The zone keys have rows of their own and open doors as the deep key does.
      UseKey(ksl, flags);
      return;
    default:
      return;
  }
}

}  // namespace

KV_SCRIPT(use_item) {
  UseFlags flags;
  const Value item = args[0];
  // A fractional or non-numeric id skips Dispatch, as 12.5 does not equal its integer part 12. The
  // two steps below still run for it with the flags at their defaults.
  if (item.IsNumber() && item == Value(item.Int())) Dispatch(ksl, item.Int(), flags);
  if (!flags.sounded) ksl.Call(ksl_Script_sound_play, kSoundOrb);
  // For a slot button the End Step event takes one off `deleting` per step and empties or refills
  // the slot when it reaches 0, so the item is still in place while its effect runs.
  if (flags.consumed) ksl.self[v_deleting] = ksl.self[v_max_delete_time].Get();
  return Value();
}

KV_GLOBAL_SCRIPT(use_item) {
  ksl.self[v_use_item] = ksl.Method(ksl_Script_use_item, ksl.self.Object());
  return Value();
}
