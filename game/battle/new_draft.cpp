// new_draft([first = false]): starts a turn on the battle controller. The dice that items grant
// at a battle's start, the finished turn's stamina read before the board is cleared, the board
// cleared, the turn's switches reset, and then the turn's opening events queued in the draft
// queue as tagged entries (an icon's shine in front of its effect), "END" last except against
// the greed; the pause before the first entry is set. The file also holds the constructor of
// status_fx_record, the status icons as the draft reads them.
#include <initializer_list>
#include <string>

#include "game/battle/DraftQueue.h"
#include "game/battle/BattleState.h"
#include "game/setup/ObjectIndices.h"

// Prepares a turn in two phases: first it reads what the finished turn left and wipes it, then it
// fills the draft queue, where the order of the calls is the order of the entries. The Granted
// record links the parts: the item, gem and flying-dice steps fill it, and the passives queued
// after them test it, so those steps cannot trade places. Status icons are copied into small
// structs so that they can be sorted before they are queued.
KV_GLOBAL(new_draft);
KV_GLOBAL(status_fx_record);
KV_GLOBAL(status_sort);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_stamina);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_e_inv);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(challenge);
KV_GLOBAL(keep_one);
KV_GLOBAL(efficient_passive);
KV_GLOBAL(greed_attack_result_first_call);
KV_GLOBAL(greed_attack_result_apply_effect);
KV_GLOBAL(greed_attack_result_calculate_effect);
KV_GLOBAL(apply_slade_dodge);
KV_GLOBAL(can_discard);
KV_GLOBAL(can);
KV_GLOBAL(discard_tooltip);
KV_GLOBAL(steal_tooltip);
KV_GLOBAL(reroll_tooltip);
KV_GLOBAL(miss_tooltip);
KV_GLOBAL(wounded_tooltip);
KV_GLOBAL(dodge);
KV_GLOBAL(pick3);
KV_GLOBAL(all_yellow);
KV_GLOBAL(relocate);
KV_GLOBAL(all_6);
KV_GLOBAL(DEF_is_ATK);
KV_VARIABLE(fx_x);
KV_VARIABLE(fx_alignment);
KV_VARIABLE(fx_index);
KV_VARIABLE(x);
KV_VARIABLE(alignment);
KV_VARIABLE(index);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(uses);
KV_VARIABLE(status_decay);
KV_VARIABLE(selected);
KV_VARIABLE(dragged);
KV_VARIABLE(tooltip_decay);
KV_VARIABLE(atk_bright_dest);
KV_VARIABLE(buf_alpha_dest);
KV_VARIABLE(buf_alpha_def);
KV_VARIABLE(dice_spawn);
KV_VARIABLE(dice_color);
KV_VARIABLE(is_dice_VFX);
KV_VARIABLE(player);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(used_sta_this_turn);
KV_VARIABLE(artemis_passive_triggered);
KV_VARIABLE(fleet_mon_passive);
KV_VARIABLE(gem_of_growth_triggered);
KV_FUNCTION(array_create);
KV_FUNCTION(array_push);
KV_FUNCTION(array_length);
KV_FUNCTION(array_get);
KV_FUNCTION(array_sort);
KV_FUNCTION(variable_struct_get);
KV_FUNCTION(event_user);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(spawn_dice_from_item);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(clear_board);
KV_DECLARE_SCRIPT(set_draft_time);
KV_DECLARE_SCRIPT(status_fx_record);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kStaminaColour = 4;
constexpr int32_t kCrabsClaw = 140;
constexpr int32_t kCursedMask = 135;
constexpr int32_t kGemOfGrowth = 5;
constexpr int32_t kGemOfWind = 3;

// What the turn's grants give, for the passives that answer them.
struct Granted {
  // hero is set by any grant, even a stamina die or the gem of growth; the two other flags need a
  // die of a colour other than 4. The gem alone therefore wakes the necromancer's entry but not
  // the efficient passive.
  bool hero = false;
  bool heroNonStamina = false;
  bool enemyNonStamina = false;
};

// True as soon as one nest of the side holds stamina. The table is indexed by stat first and side
// second, and the answer is only useful before clear_board.
bool CommittedStamina(ksl::Context& ksl, int32_t side) {
  for (int32_t stat = 0; stat < kNestStats; ++stat) {
    if (Cell(ksl, v_g_stamina, stat, side) != Value(0)) return true;
  }
  return false;
}

void ResetTurnSwitches(ksl::Context& ksl) {
  // The one switch that starts a turn as true, so it must stay out of the list below, which sets
  // everything to false.
  ksl.global[v_greed_attack_result_first_call] = true;
  for (const ksl::Name* flag :
       {&v_greed_attack_result_apply_effect, &v_greed_attack_result_calculate_effect, &v_apply_slade_dodge,
        &v_can_discard, &v_can, &v_discard_tooltip, &v_steal_tooltip, &v_reroll_tooltip, &v_miss_tooltip,
        &v_wounded_tooltip, &v_dodge, &v_pick3, &v_all_yellow, &v_keep_one, &v_relocate, &v_all_6,
        &v_DEF_is_ATK}) {
    ksl.global[*flag] = false;
  }
}

// The item buttons' decay and the current bag's gem uses, the hero's attack buttons, the
// tooltip and the scene's brightness, back to their start-of-turn state.
void ResetScreen(ksl::Context& ksl) {
  auto& g = ksl.global;
  // The hero's bag is numbered by class plus 2, so class 0 owns the buttons with alignment 2 and
  // class 1 those with 3.
  const Value ownBag = g[v_g_character_class] + Value(2);
  ksl.With(kObjInvBtn, [&] {
    auto& s = ksl.self;
    const Value type = s[v_type].Get();
    // The size test stands in front of the lookup so that a button beyond the inventory's end
    // never indexes into g_e_inv.
    if (s[v_alignment].Get() == Value(1) && type < At(g[v_g_inv_size].Get(), 1) &&
        At(g[v_g_e_inv].Get(), type.Int(), 5) == Value(0)) {
      s[v_status_decay] = true;
    }
    if (s[v_alignment].Get() == ownBag) s[v_uses] = ksl.Call(ksl_Script_get_gem, 6);
  });
  ksl.With(kObjWoundBtn, [&] {
    if (ksl.self[v_alignment].Get() == Value(kHero)) ksl.self[v_selected] = false;
  });
  ksl.With(kObjControl, [&] { ksl.self[v_tooltip_decay] = true; });
  ksl.With(kObjBg, [&] {
    ksl.self[v_atk_bright_dest] = 1;
    ksl.self[v_buf_alpha_dest] = ksl.self[v_buf_alpha_def].Get();
  });
}

// new status_fx_record(x, alignment, index)
Value NewStatusRecord(const ksl::Context& ksl, const Value& x, const Value& side, const Value& index) {
  Value record = ksl::NewStruct();
  // The pointers handed to the constructor point into this array, so it has to live until the call
  // returns.
  Value arguments[] = {x, side, index};
  RValue* pointers[] = {arguments[0].Raw(), arguments[1].Raw(), arguments[2].Raw()};
  Value ignored;
  // The new struct is passed as self, so the constructor's writes land on it; what the call
  // returns is not needed.
  ksl_Script_status_fx_record(record.Object(), ksl.self.Object(), ignored.Raw(), 3, pointers);
  return record;
}

// The status icons that fire at a turn's start, left to right.
void QueueStatusEffects(ksl::Context& ksl, bool first) {
  Value records = ksl.Call(f_array_create, 0);
  // Inside the With self is each icon in turn; its three values are copied out, so the loop below
  // runs with the controller as self again.
  ksl.With(kObjStatusEffect, [&] {
    auto& s = ksl.self;
    ksl.Call(f_array_push, records, NewStatusRecord(ksl, s[v_x].Get(), s[v_alignment].Get(), s[v_index].Get()));
  });
  ksl.Call(f_array_sort, records, ksl.global[v_status_sort].Get());
  const int32_t n = ksl.Call(f_array_length, records).Int();
  for (int32_t i = 0; i < n; ++i) {
    const Value record = ksl.Call(f_array_get, records, i);
    const Value index = ksl.Call(f_variable_struct_get, record, "fx_index");
    const Value fxSide = ksl.Call(f_variable_struct_get, record, "fx_alignment");
    if (index == Value(22)) {
      // Needs hero stamina left to drain, and never fires on the first turn.
      if (Cell(ksl, v_g_stat_value, kSta, kHero) != Value(0) && !first) {
        EnqueueDraft(ksl, "FX", {false, 22, fxSide});
        EnqueueDraft(ksl, "STA_DRAIN");
      }
    } else if (index == Value(14)) {
      if (ksl.self[v_used_sta_this_turn][Index(fxSide)].Get().Truth()) {
        EnqueueDraft(ksl, "FX", {false, 14, fxSide});
        EnqueueDraft(ksl, "DROP_OF_NOURISHMENT", {fxSide});
        // Clearing the flag spends it: a second icon 14 on the same side queues nothing until
        // stamina is committed again.
        ksl.self[v_used_sta_this_turn][Index(fxSide)] = false;
      }
    } else if (index == Value(21)) {
      // Any enemy stamina other than exactly 2 qualifies, below as well as above.
      if (!first && Cell(ksl, v_g_stat_value, kSta, kEnemy) != Value(2)) {
        EnqueueDraft(ksl, "FX", {false, 21, fxSide});
        EnqueueDraft(ksl, "LIGHTNING_REFLEXES");
      }
    }
  }
}

// The dice items stored on their buttons this turn.
void QueueItemDice(ksl::Context& ksl, Granted& granted) {
  ksl.With(kObjInvBtn, [&] {
    auto& s = ksl.self;
    const Value count = s[v_dice_spawn].Get();
    // A button without dice leaves before granted.hero is set; otherwise empty buttons would count
    // as grants.
    if (count.IsUndefined() || count == Value(0)) return;
    const Value button = s[v_id].Get();
    EnqueueDraft(ksl, "FX_ID", {button});
    EnqueueDraft(ksl, "ITEM", {button});
    granted.hero = true;
    const Value colours = s[v_dice_color].Get();
    for (int32_t i = 0; i < count.Int(); ++i) {
      // One die of another colour is enough: colours 4 and 4 leave the flag false, 4 and 1 set it.
      if (At(colours, i) != Value(kStaminaColour)) granted.heroNonStamina = true;
    }
  });
}

void Debug(ksl::Context& ksl, const std::string& line) { ksl.Call(f_show_debug_message, line.c_str()); }
std::string Str(ksl::Context& ksl, const Value& v) { return ksl.Call(f_string, v).Text(); }

// The granted dice still flying to their nests: each arrives through its own entry.
void QueueGrantedDice(ksl::Context& ksl, Granted& granted) {
  ksl.With(kObjFx, [&] {
    auto& s = ksl.self;
    Debug(ksl, "obj_fx----");
    Debug(ksl, "is_dice_vfx?--" + Str(ksl, s[v_is_dice_VFX].Get()));
    // Other effects share this object, so only those marked as dice go on.
    if (!s[v_is_dice_VFX].Get().Truth()) return;
    const Value player = s[v_player].Get();
    const Value colour = s[v_color].Get();
    Debug(ksl, "A NEW GRANTED DIE---" + Str(ksl, player) + "__" + Str(ksl, colour) + "___" +
                   Str(ksl, s[v_is_dice_VFX].Get()));
    // Queued for dice of both sides; the tests below only record who got what.
    EnqueueDraft(ksl, "GRANTED_DICE");
    if (player == Value(0)) {
      granted.hero = true;
      if (colour != Value(kStaminaColour)) {
        granted.heroNonStamina = true;
        Debug(ksl, "PL NOT STA DICE");
      }
    } else if (player == Value(1) && colour != Value(kStaminaColour)) {
      granted.enemyNonStamina = true;
      Debug(ksl, "GRANTED DIE ON ENEMY SIDE NOT STA");
    }
  });
}

// The first granted enemy die that fits makes its effect's two entries, once.
template <typename Fits>
void QueueOnFirstEnemyGrant(ksl::Context& ksl, Fits fits, std::initializer_list<ksl::Value> fx, const char* tag) {
  bool queued = false;
  ksl.With(kObjFx, [&] {
    auto& s = ksl.self;
    // return leaves the block for one instance only, and With goes on to the next, so the queued
    // flag is what limits the effect to a single pair of entries.
    if (queued || !s[v_is_dice_VFX].Get().Truth() || s[v_player].Get() != Value(1) || !fits(s)) return;
    EnqueueDraft(ksl, "FX", fx);
    EnqueueDraft(ksl, tag);
    queued = true;
  });
}

}  // namespace

KV_SCRIPT(new_draft) {
  auto& g = ksl.global;
  auto& s = ksl.self;
  const bool first = args[0].Truth();

  if (first) {
    ksl.Call(ksl_Script_spawn_dice_from_item, 139, 0, 2, 2, 2);
    if (Cell(ksl, v_g_stat_value, kSta, kHero) <= Value(2)) ksl.Call(ksl_Script_spawn_dice_from_item, 128, 4, 2);
    // Exactly 2 wounds, not 2 or more.
    if (At(g[v_g_wounds].Get(), kHero) == Value(2)) {
      ksl.Call(ksl_Script_spawn_dice_from_item, kCursedMask, 2, 4, 4, 1);
    }
  }
  // Read from the finished turn, before the board is cleared.
  const bool crabsClaw = ksl.Call(ksl_Script_inv_count, kCrabsClaw) != Value(0) && CommittedStamina(ksl, kEnemy);
  for (int32_t side = kHero; side <= kEnemy; ++side) {
    // The flags are only raised here; QueueStatusEffects lowers one when its icon uses it.
    if (CommittedStamina(ksl, side)) s[v_used_sta_this_turn][side] = true;
  }

  ksl.Call(ksl_Script_clear_board);
  // Has to be tested before ResetTurnSwitches, which sets keep_one to false.
  if (g[v_keep_one].Get().Truth()) {
    ksl.With(kObjDie, [&] {
      if (ksl.self[v_dragged].Get().Truth()) ksl.Call(f_event_user, 2);
    });
  }
  ResetTurnSwitches(ksl);
  ResetScreen(ksl);

  Granted granted;
  QueueStatusEffects(ksl, first);
  // The passive's flag counts as 1 and is subtracted: 3 wounds with it triggered give 2 and grant
  // the dice, while 2 wounds with it triggered give 1 and do not.
  if (At(g[v_g_wounds].Get(), kHero) - s[v_artemis_passive_triggered].Get() == Value(2)) {
    ksl.Call(ksl_Script_spawn_dice_from_item, kCursedMask, 2, 4, 4, 1);
  }
  const Value gem = ksl.Call(ksl_Script_get_gem);
  // The gem stays idle in a challenge and in the bait tutorial.
  if (gem == Value(kGemOfGrowth) && !g[v_challenge].Get().Truth() && !g[v_g_bait_tutorial].Get().Truth()) {
    EnqueueDraft(ksl, "FX", {true, kGemOfGrowth, 0});
    EnqueueDraft(ksl, "GEM_OF_GROWTH");
    s[v_gem_of_growth_triggered] = true;
    granted.hero = true;
  }
  QueueItemDice(ksl, granted);
  // Uses the answer taken before the board was cleared; asking again here would look at the
  // emptied nests.
  if (crabsClaw && !g[v_g_bait_tutorial].Get().Truth()) {
    EnqueueDraft(ksl, "FX", {true, kCrabsClaw, 0});
    EnqueueDraft(ksl, "CRABS_CLAW");
  }
  // The last step that fills granted, so every passive that tests it has to come after this call.
  QueueGrantedDice(ksl, granted);

  const Value enemy = At(g[v_g_character_name].Get(), kEnemy);
  // All four conditions must hold: with 5 stamina, a single granted stamina die queues nothing,
  // while a die of another colour queues FLEET.
  if (g[v_efficient_passive].Get().Truth() && g[v_g_character_class].Get() == Value(0) &&
      Cell(ksl, v_g_stat_value, kSta, kHero) >= Value(5) && granted.heroNonStamina) {
    Debug(ksl, "trigger efficient passive");
    EnqueueDraft(ksl, "FX", {false, 32, 0});
    EnqueueDraft(ksl, "FLEET");
  }
  // The mirror of the rule above for the enemy, with its own stamina and its own granted dice.
  if (s[v_fleet_mon_passive].Get().Truth() && enemy == Value("fleet") &&
      Cell(ksl, v_g_stat_value, kSta, kEnemy) >= Value(5) && granted.enemyNonStamina) {
    Debug(ksl, "CONDITIONS TO TRIGGER ENEMY FLEET PASSIVE");
    EnqueueDraft(ksl, "FX", {false, 32, 1});
    EnqueueDraft(ksl, "FLEET_MON");
  }
  if (gem == Value(kGemOfWind)) {
    // Looks for an enemy die of value 1; the ability below looks for one of the stamina colour.
    // Each queues its pair once, however many dice fit.
    QueueOnFirstEnemyGrant(ksl, [](ksl::Scope& fx) { return fx[v_value].Get() == Value(1); }, {true, kGemOfWind, 0},
                           "GEM_OF_WIND");
  }
  if (g[v_g_enemy_ability].Get() == Value(3)) {
    QueueOnFirstEnemyGrant(ksl, [](ksl::Scope& fx) { return fx[v_color].Get() == Value(kStaminaColour); },
                           {false, 19, 1}, "YELLOW_TO_STA");
  }
  // Any grant to the hero counts here, stamina dice included.
  if (enemy == Value("necromancer") && granted.hero) {
    EnqueueDraft(ksl, "FX", {false, 27, 1});
    EnqueueDraft(ksl, "NECROMANCER");
  }
  // The swap is queued from the second turn on and outside challenge mode only.
  if (!first && enemy == Value("greed") && !g[v_g_challenge_mode].Get().Truth()) EnqueueDraft(ksl, "CHARACTER_SWAP");
  // Has to stay in front of END, which closes the queue.
  if (g[v_g_enemy_ability].Get() == Value(12)) EnqueueDraft(ksl, "END_TURN_FX");
  if (enemy != Value("greed")) EnqueueDraft(ksl, "END");
  ksl.Call(ksl_Script_set_draft_time);
  return Value();
}

// status_fx_record(x, alignment, index): the constructor; it runs on the new struct.
KV_SCRIPT(status_fx_record) {
  // QueueStatusEffects reads fx_index and fx_alignment back by their names as strings, so renaming
  // a field here means changing those strings too.
  ksl.self[v_fx_x] = args[0];
  ksl.self[v_fx_alignment] = args[1];
  ksl.self[v_fx_index] = args[2];
  return Value();
}

KV_GLOBAL_SCRIPT(new_draft) {
  // Both scripts are stored as methods bound to the object that is self while this runs.
  ksl.self[v_new_draft] = ksl.Method(ksl_Script_new_draft, ksl.self.Object());
  ksl.self[v_status_fx_record] = ksl.Method(ksl_Script_status_fx_record, ksl.self.Object());
  return Value();
}
