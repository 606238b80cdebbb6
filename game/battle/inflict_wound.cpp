// inflict_wound(side): carries out the outcome that attack resolution left in `attack_result`
// for the side's attack, on the battle controller: the classes' stamina rules, the dodge, parry
// or hit with its damage, coin theft, riders and item rewards, the technique and the defender's
// trap, the wound on the body, the impact, and after the first attack of a turn the schedule of
// the second (the game controller's alarm 6).
#include "game/battle/AttackRules.h"

// Turns the outcome already decided for one attack into wounds, stamina, coins, marks and effects.
// The script copies the selection into an Attack record once, applies the class stamina rules,
// then branches on the result; the helpers share that record and read lives and wounds afresh from
// the globals. A landed blow passes through Hit, which needs the number from Damage before it can
// judge techniques, traps and defeat. The controller's state and wait carry the verdict onward:
// ScheduleSecondAttack runs after the branches and does nothing once they show a death or a hold.
KV_GLOBAL(inflict_wound);
KV_GLOBAL(attack_result);
KV_GLOBAL(attack_buff);
KV_GLOBAL(fastest_player);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_pause_setting);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_gold_robbed);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(g_body);
KV_GLOBAL(g_wound_damage);
KV_GLOBAL(g_wound_duration);
KV_GLOBAL(g_wound_is_a_trap);
KV_GLOBAL(g_wound_is_a_tech);
KV_GLOBAL(g_parry_VFX_x);
KV_GLOBAL(g_parry_VFX_y);
KV_VARIABLE(wait);
KV_VARIABLE(state);
KV_VARIABLE(alarm);
KV_VARIABLE(artemis_passive_triggered);
KV_VARIABLE(magic_mirror_triggered);
KV_VARIABLE(tech_used);
KV_VARIABLE(fright_triggered);
KV_VARIABLE(shake_time);
KV_VARIABLE(shake_time_max);
KV_VARIABLE(turn_extend);
KV_VARIABLE(turn_extend_def);
KV_VARIABLE(vfx_stack);
KV_VARIABLE(image_xscale);
KV_VARIABLE(atk_bright_dest);
KV_VARIABLE(buf_alpha_dest);
KV_VARIABLE(buf_alpha_def);
KV_FUNCTION(string);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_queue_create);
KV_FUNCTION(ds_queue_enqueue);

KV_DECLARE_SCRIPT(set_screenshake);
KV_DECLARE_SCRIPT(set_particles);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(spawn_dice_from_item);
KV_DECLARE_SCRIPT(activate_pirate_hook);
KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(hfx_set);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(play_hit_sound);
KV_DECLARE_SCRIPT(get_character_x);
KV_DECLARE_SCRIPT(get_character_y);
KV_DECLARE_SCRIPT(update_coins);
KV_DECLARE_SCRIPT(deal_damage);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(get_stat_value);
KV_DECLARE_SCRIPT(award_achievement);
KV_DECLARE_SCRIPT(increase_steam_stat);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(spawn_damage_num);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kStaminaClass = 1;     // pays stamina for its hits, earns it for its guards
constexpr int32_t kLightFootedClass = 2;
constexpr int32_t kCoinTheft = 1;
constexpr int32_t kStaminaHit = 17;
constexpr int32_t kGoldHit = 13;
constexpr int32_t kEngage = 20;
constexpr int32_t kBottomRow = 7;        // the last slot row: its hits reward the hero
constexpr int32_t kSecondAttackAlarm = 6;
// ScheduleSecondAttack leaves alarm 6 alone while it holds this value, so its own delay cannot
// overwrite a decision already made there.
constexpr int32_t kDecidedByMirror = -10;
// Being negative, this value also fails the wait test in ScheduleSecondAttack, so a hold set in
// Hit keeps the second attack from being scheduled.
constexpr int32_t kHold = -4;

// foe is computed as 1 - side, so the sides have to be 0 and 1. id and result stay script Values
// because they are compared with script data, while the three integers serve as table indices.
struct Attack {
  int32_t side, foe, slot;
  Value id;
  Value result;
};

// Wounds count upward toward the lives, so what a side has left is lives minus wounds. The global
// is read at each call; a call placed after deal_damage must not be moved in front of it.
Value Wounds(ksl::Context& ksl, int32_t side) { return At(ksl.global[v_g_wounds].Get(), side); }
Value Lives(ksl::Context& ksl, int32_t side) { return At(ksl.global[v_g_life].Get(), side); }
Value CombatantName(ksl::Context& ksl, int32_t side) { return At(ksl.global[v_g_character_name].Get(), side); }
Value HeroStamina(ksl::Context& ksl) { return Cell(ksl, v_g_stat_value, kSta, kHero); }
Value AnchorX(ksl::Context& ksl, int32_t side) { return ksl.Call(ksl_Script_get_character_x, side); }
// Compares whole strings, leading underscore included; a result outside the list simply answers
// false.
bool ResultIs(const Attack& at, std::initializer_list<const char*> texts) {
  for (const char* text : texts) {
    if (at.result == Value(text)) return true;
  }
  return false;
}

void ClassStaminaRules(ksl::Context& ksl, const Attack& at) {
  const Value cls = ksl.global[v_g_character_class].Get();
  // Attack 17 is left out because Damage charges its own price of 3 stamina; without the exception
  // it would be charged twice. A slot without damage neither costs nor earns anything here.
  if (Cell(ksl, v_g_wound_damage, at.side, at.slot) != Value(0) && at.id != Value(kStaminaHit) &&
      cls == Value(kStaminaClass)) {
    // The list names the results that are free, so any other result costs 2 stamina, "_veil" as
    // well as "_hurt". A killing blow is free.
    if (at.side == kHero && !ResultIs(at, {"_miss", "_parry", "_dodge", "_death"})) {
      ksl.Call(ksl_Script_buff_stamina, kHero, -2);
    } else if (at.side == kEnemy && ResultIs(at, {"_parry", "_dodge"})) {
      ksl.Call(ksl_Script_buff_stamina, kHero, 2);
    }
  }
  const bool enemyParried = at.side == kEnemy && at.result == Value("_parry");
  // enemyParried implies that the foe is the hero, so 57 is the attack the hero has selected, not
  // the one being parried.
  if (cls == Value(kLightFootedClass) && enemyParried && SelectedAttack(ksl, at.foe) == Value(57)) {
    Trace(ksl, "SQUAT STA");
    ksl.Call(ksl_Script_buff_stamina, kHero, 2);
  }
  // Here the id is the enemy's own attack, unlike the 57 test above.
  if (CombatantName(ksl, kEnemy) == Value("necromancer") && enemyParried && at.id == Value(23)) {
    ksl.self[v_fright_triggered] = true;
  }
}

// An enemy attack dodged or parried: the hero's guard items answer first.
void HeroGuarded(ksl::Context& ksl, const Attack& at) {
  // The test sits inside the helper so that Dodged and Parried can call it for both sides; when
  // the hero attacks nothing happens.
  if (at.side != kEnemy) return;
  ksl.Call(ksl_Script_spawn_dice_from_item, 127, 3, 2);
  ksl.Call(ksl_Script_activate_pirate_hook);
}

void Dodged(ksl::Context& ksl, const Attack& at) {
  HeroGuarded(ksl, at);
  // The effect stands on the defender and is mirrored by the last argument: -1 when the hero
  // attacks, 1 when the enemy does.
  ksl.Call(ksl_Script_vfx_create, AnchorX(ksl, at.foe), ksl.Call(ksl_Script_get_character_y, at.foe), 688, 3,
           at.side == kHero ? -1 : 1);
  ksl.Call(ksl_Script_hfx_set, 2, at.side);
  ksl.Call(ksl_Script_sound_play, 58);
}

// The parry effect's offset for a combatant (0 for one the table lacks).
Value ParryOffset(ksl::Context& ksl, const ksl::Name& table, int32_t side) {
  // ds_map_find_value gives undefined for a missing key, which has to be replaced before Parried
  // adds the offset to a coordinate.
  const Value offset = ksl.Call(f_ds_map_find_value, ksl.global[table].Get(), CombatantName(ksl, side));
  return offset.IsUndefined() ? Value(0) : offset;
}

void Parried(ksl::Context& ksl, const Attack& at) {
  HeroGuarded(ksl, at);
  const bool byEnemy = at.side == kEnemy;
  Value dy = byEnemy ? -39 : 0;
  Value dx = byEnemy ? -7 : 0;
  // Corrections added to the table's offset: a class 0 hero parrying gets (7, -35), a hero of
  // another class (-7, -39), and a parrying enemy (0, 0).
  if (byEnemy && ksl.global[v_g_character_class].Get() == Value(0)) {
    dy = -35;
    dx = 7;
  }
  const Value x = AnchorX(ksl, at.foe) + ParryOffset(ksl, v_g_parry_VFX_x, at.foe) + dx;
  const Value y = ksl.Call(ksl_Script_get_character_y, at.foe) + ParryOffset(ksl, v_g_parry_VFX_y, at.foe) + dy;
  const Value effect = ksl.Call(ksl_Script_vfx_create, x, y, 710, 3);
  ksl.With(effect, [&] {
    // Inside this With self is the new effect, so the queue's handle and the scale land on it and
    // not on the controller. The six values come out in the order given.
    const Value stack = ksl.Call(f_ds_queue_create);
    ksl.Call(f_ds_queue_enqueue, stack, 157, 4, 14, 5, 536, 4);
    ksl.self[v_vfx_stack] = stack;
    ksl.self[v_image_xscale] = byEnemy ? 1 : -1;
  });
  ksl.Call(ksl_Script_hfx_set, 1, at.side);
  ksl.Call(ksl_Script_sound_play, 62);
  // Back on the controller: the defender shakes for three quarters of the maximum, so a maximum of
  // 20 gives 15.
  ksl.self[v_shake_time][at.foe] = Value(0.75) * ksl.self[v_shake_time_max].Get();
}

// Attack id 1: coins fly from the defender to the thief, unless the hero has stolen enough.
void StealCoins(ksl::Context& ksl, const Attack& at) {
  const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth();
  if (at.side == kHero) {
    // The test comes before the gain, so the sum can pass the limit: from 0 robbed the hero steals
    // at 0, 3 and 6, ends with 9 and is then refused. In challenge mode the count is not raised,
    // and owning 20 coins stops the theft instead.
    if (ksl.global[v_g_gold_robbed].Get() >= Value(7) || (challenge && ksl.global[v_g_gold].Get() >= Value(20))) {
      return;
    }
    ksl.Call(ksl_Script_update_coins, 3);
    if (!challenge) ksl.global[v_g_gold_robbed] += 3;
  } else {
    ksl.Call(ksl_Script_update_coins, -3);
  }
  // The landing point shifts 30 to the left only while fastest_player and the controller's state
  // are both 0.
  Value toX = AnchorX(ksl, at.side) + Value(ksl.global[v_fastest_player].Get() == Value(0) &&
                                                     ksl.self[v_state].Get() == Value(0)
                                                 ? -30
                                                 : 0);
  Value toY = ksl.Call(ksl_Script_get_character_y, at.side, false);
  // This combatant has a fixed landing point, which replaces the anchor and the shift just
  // computed.
  if (CombatantName(ksl, at.side) == Value("kohler")) {
    toX = 370;
    toY = 115;
  }
  FlyCoins(ksl, AnchorX(ksl, at.foe), ksl.Call(ksl_Script_get_character_y, at.foe, false), toX, toY, false);
}

// The damage of a hit (steps 7a-7h); answers the damage dealt.
Value Damage(ksl::Context& ksl, const Attack& at) {
  const Value slotDamage = Cell(ksl, v_g_wound_damage, at.side, at.slot);
  // A slot without damage ends here, so none of the payments, thefts, stamina riders or enemy-side
  // rewards below can happen; only the hero's item 134 answers it.
  if (slotDamage == Value(0)) {
    if (at.side == kHero) ksl.Call(ksl_Script_spawn_dice_from_item, 134, 2, 2);
    return 0;
  }
  Value amount = slotDamage;
  // With at least 3 stamina the attack pays 3 and deals 2, whatever the slot says; with less it
  // pays nothing and keeps the slot's damage.
  if (at.id == Value(kStaminaHit) && HeroStamina(ksl) >= Value(3)) {
    ksl.Call(ksl_Script_buff_stamina, kHero, -3);
    amount = 2;
  }
  // The 10 coins are spent only if the enemy has more than one life left: with 3 lives and 1
  // wound, 2 remain and the attack deals 2; with 1 remaining it keeps the slot's damage and costs
  // nothing. This must be judged before deal_damage.
  if (at.id == Value(kGoldHit) && ksl.global[v_g_gold].Get() >= Value(10) &&
      Lives(ksl, kEnemy) - Wounds(ksl, kEnemy) > Value(1)) {
    ksl.Call(ksl_Script_update_coins, -10);
    amount = 2;
  }
  // The hero's own damage comes ahead of the foe's, so every wound count read further down is
  // taken after both.
  if (at.id == Value(kEngage)) ksl.Call(ksl_Script_deal_damage, kHero, 1, true);
  const Value dealt = ksl.Call(ksl_Script_deal_damage, at.foe, amount, false);

  // Slots 0 to 2 give 935, 3 to 6 give 532, and 7 upward 1028, which also selects the other hit
  // effect below.
  const int32_t sprite = at.slot < 3 ? 935 : at.slot <= 6 ? 532 : 1028;
  ksl.Call(ksl_Script_vfx_create, AnchorX(ksl, at.foe), ksl.Call(ksl_Script_get_character_y, at.foe), sprite, 3);
  ksl.Call(ksl_Script_hfx_set, sprite == 1028 ? 6 : 0, at.side);

  if (at.id == Value(kCoinTheft)) StealCoins(ksl, at);

  if (at.id == Value(18)) ksl.Call(ksl_Script_buff_stamina, at.side, 1);
  if (at.id == Value(5)) ksl.Call(ksl_Script_buff_stamina, at.side, 2);
  // The count must be exactly 2; a hero with 1 or 3 wounds gains nothing.
  if (at.id == Value(36) && Wounds(ksl, kHero) == Value(2)) ksl.Call(ksl_Script_buff_stamina, kHero, 2);
  if (at.side == kHero && at.slot >= kBottomRow) {
    // Two stamina for each copy of item 131: three copies give 6, none gives 0.
    ksl.Call(ksl_Script_buff_stamina, kHero, ksl.Call(ksl_Script_inv_count, 131) * Value(2));
    ksl.Call(ksl_Script_set_icon_shine, true, 131, 0);
  }

  if (at.side == kHero) {
    ksl.Call(ksl_Script_spawn_dice_from_item, 133, 0, 2);
    // Read after the blow, so it means that this hit left the enemy on its last life, for example
    // 3 lives and now 2 wounds.
    if (Lives(ksl, kEnemy) - Wounds(ksl, kEnemy) == Value(1)) ksl.Call(ksl_Script_spawn_dice_from_item, 144, 4, 2);
    const Value margin = ksl.Call(ksl_Script_get_stat_value, kAtk, kHero) - ksl.Call(ksl_Script_get_stat_value, kDef, kEnemy);
    // The margin compares the two stats, not the damage dealt: attack 12 against defence 2 is just
    // enough.
    if (margin >= Value(10)) ksl.Call(ksl_Script_award_achievement, "OVERKILL");
  } else if (Wounds(ksl, kHero) == Value(2)) {
    ksl.Call(ksl_Script_spawn_dice_from_item, 145, 3, 3, 1, 3);
  }
  return dealt;
}

// The impact of the heavy attacks.
void Impact(ksl::Context& ksl, const Attack& at) {
  // No id in this list appears in the chain below, so an attack gets at most one impact; those
  // named in neither get none.
  static constexpr int32_t kHeavy[] = {23, 34, 28, 29, 8, 51, 20};
  for (int32_t id : kHeavy) {
    if (at.id != Value(id)) continue;
    ksl.Call(ksl_Script_sound_play, 156);
    ksl.Call(ksl_Script_set_screenshake, 30, 1.5);
    return;
  }
  if (at.id == Value(kGoldHit)) {
    ksl.Call(ksl_Script_sound_play, 11);
    ksl.Call(ksl_Script_set_screenshake, 3, 1);
  } else if (at.id == Value(kStaminaHit)) {
    ksl.Call(ksl_Script_sound_play, 29);
    ksl.Call(ksl_Script_set_screenshake, 60, 1.5);
  } else if (at.id == Value(5)) {
    ksl.Call(ksl_Script_sound_play, 3);
    ksl.Call(ksl_Script_set_screenshake, 3, 1.5);
    ksl.Call(ksl_Script_set_particles, 1, 1, at.side);
  }
}

// A hurt or a kill (steps 6-10); answers the damage dealt.
Value Hit(ksl::Context& ksl, const Attack& at, bool defenderTrap) {
  const bool ownTrap = Cell(ksl, v_g_wound_is_a_trap, at.side, at.slot).Truth();
  const bool slotDamages = Cell(ksl, v_g_wound_damage, at.side, at.slot) != Value(0);
  // A trap slot without damage stays silent and one with damage sounds like a hit. The attack_buff
  // sound replaces the hit sound only for slots that are not traps.
  if (!ownTrap) {
    if (ksl.global[v_attack_buff].Get().Truth()) {
      ksl.Call(ksl_Script_sound_play, 157);
    } else {
      ksl.Call(ksl_Script_play_hit_sound, at.foe);
    }
  } else if (slotDamages) {
    ksl.Call(ksl_Script_play_hit_sound, at.foe);
  }
  // Must run before the rest of Hit: the trap test needs the damage dealt, and the defeat tests
  // need the new wound counts.
  const Value dealt = Damage(ksl, at);

  if (at.result == Value("_death")) {
    // State 3 makes ScheduleSecondAttack return, so a kill is not followed by a second attack.
    // Technique and trap are skipped as well.
    ksl.self[v_wait] = 1;
    ksl.self[v_state] = 3;
    if (at.side == kHero && at.slot == kBottomRow) ksl.Call(ksl_Script_increase_steam_stat, "ACC", true);
  } else {
    Trace(ksl, "entered not death");
    ApplyTechnique(ksl, at.id, at.side, at.foe);
    // A trap answers only real damage; an attack that dealt 0 leaves it unsprung.
    if (defenderTrap && dealt > Value(0)) SpringTrap(ksl, SelectedAttack(ksl, at.foe), at.side, at.foe);
  }

  // The mark lies under the attacker's slot and the defender's side, the same cell has_wound
  // reads. It is written after a kill too; attack id -4 leaves none.
  if (at.id != Value(-4)) SetCell(ksl, v_g_body, at.slot, at.foe, Cell(ksl, v_g_wound_duration, at.side, at.slot));
  if (ksl.global[v_g_current_quest].Get() == Value(1) && at.side == kEnemy && Wounds(ksl, kHero) >= Lives(ksl, kHero)) {
    // The story's first defeat is a scene, not the end of the run.
    ksl.Call(ksl_Script_set_anim_state, kHero, "_death", true);
    // Has to follow the death branch, whose wait of 1 it replaces with the hold; alarm 4 then
    // fires after 150 steps.
    ksl.self[v_alarm][4] = 150;
    ksl.self[v_wait] = kHold;
  }
  if (CombatantName(ksl, kEnemy) == Value("necromancer") && at.side == kHero && Wounds(ksl, kEnemy) >= Lives(ksl, kEnemy) &&
      !ksl.global[v_g_challenge_mode].Get().Truth()) {
    // The same kind of hold for this enemy's defeat outside challenge mode, with alarm 8 after 50
    // steps.
    ksl.self[v_alarm][8] = 50;
    ksl.self[v_wait] = kHold;
  }
  Impact(ksl, at);
  return dealt;
}

// After the first attack of a turn: the second one follows through the game controller's alarm 6
// (or by the player's hand with the pause setting), and the background brightens.
void ScheduleSecondAttack(ksl::Context& ksl) {
  if (ksl.self[v_state].Get() != Value(0) || ksl.self[v_wait].Get() < Value(0)) return;
  ksl.self[v_wait] = kHold;
  const Value enemy = CombatantName(ksl, kEnemy);
  int32_t extra = 0;
  if (enemy == Value("necromancer")) extra = 15;
  for (const char* digger : {"lava_digger", "corrupted_lava_digger", "mineral_digger", "corrupted_mineral_digger",
                             "water_digger", "corrupted_water_digger"}) {
    if (enemy == Value(digger)) extra = 30;
  }
  // In this branch no alarm is set and turn_extend is left as it is; the same 40 + extra goes to
  // the tooltip instead.
  if (ksl.global[v_g_pause_setting].Get().Truth()) {
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, 925), false, 100, false, 40 + extra);
  } else {
    Value ext = ksl.self[v_turn_extend].Get();
    // The extension is taken and reset at once, so it lengthens one wait only. With an extension
    // of 10, the passive flag at 1 and the mirror triggered, ext is 10 + 70 + 140 = 220; against a
    // digger the alarm becomes 40 + 30 + 220 = 290 steps.
    ksl.self[v_turn_extend] = ksl.self[v_turn_extend_def].Get();
    ext += Value(70 * ksl.self[v_artemis_passive_triggered].Get().Real());
    if (ksl.self[v_magic_mirror_triggered].Get().Truth()) ext += 140;
    // ext is worked out beforehand because inside this With self is the game controller, whose
    // alarm is the one to set.
    ksl.With(kObjControl, [&] {
      if (ksl.self[v_alarm][kSecondAttackAlarm].Get() != Value(kDecidedByMirror)) {
        ksl.self[v_alarm][kSecondAttackAlarm] = Value(40 + extra) + ext;
      }
    });
  }
  ksl.With(kObjBg, [&] {
    ksl.self[v_atk_bright_dest] = 1;
    ksl.self[v_buf_alpha_dest] = ksl.self[v_buf_alpha_def].Get();
  });
}

}  // namespace

KV_SCRIPT(inflict_wound) {
  Attack at;
  at.side = Index(args[0]);
  at.foe = 1 - at.side;
  at.slot = SelectedSlot(ksl, at.side);
  at.id = SelectedAttack(ksl, at.side);
  at.result = ksl.global[v_attack_result].Get();

  // Read from the defender's selected slot before anything resolves, so the later steps cannot
  // change whether a trap was in play.
  const Value trapFlag = Cell(ksl, v_g_wound_is_a_trap, at.foe, SelectedSlot(ksl, at.foe));
  const bool defenderTrap = trapFlag.Truth();
  Trace(ksl, Value("ABILITY IS A TRAP??\?----") + ksl.Call(f_string, trapFlag));
  Trace(ksl, "----------------------");
  ksl.Call(ksl_Script_set_screenshake, 0, 0);
  // Cleared before the branches, so ScheduleSecondAttack adds its 70 steps only if the passive
  // triggers during this attack.
  ksl.self[v_artemis_passive_triggered] = false;
  ksl.self[v_tech_used][at.foe] = Cell(ksl, v_g_wound_is_a_tech, at.foe, SelectedSlot(ksl, at.foe));
  ClassStaminaRules(ksl, at);

  Value dealt = 0;
  if (at.result == Value("_dodge")) {
    Dodged(ksl, at);
  } else if (at.result == Value("_parry")) {
    Parried(ksl, at);
  } else if (at.result == Value("_veil")) {
    // The veil is used up by this one attack; dealt stays 0 and no wound is marked.
    ksl.global[v_g_enemy_ability] = -1;
    ksl.Call(ksl_Script_sound_play, 92);
  } else if (ResultIs(at, {"_hurt", "_death"})) {
    dealt = Hit(ksl, at, defenderTrap);
  }

  ScheduleSecondAttack(ksl);
  // Dodges, parries and veils reach this with 0; under attack_buff no number is shown at all.
  if (!ksl.global[v_attack_buff].Get().Truth()) ksl.Call(ksl_Script_spawn_damage_num, at.side, dealt);
  return Value();
}

KV_GLOBAL_SCRIPT(inflict_wound) {
  ksl.self[v_inflict_wound] = ksl.Method(ksl_Script_inflict_wound, ksl.self.Object());
  return Value();
}
