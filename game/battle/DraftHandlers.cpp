// The handlers of the draft queue's tags, run on the battle controller as the Step's pump takes
// each tag: an icon shines ("FX"), then its effect happens, one every 70 steps; "END" starts the
// turn. A handler that acts on dice or slots runs over every instance, with the controller as
// `other`.
#include <algorithm>
#include <cstring>

#include "game/battle/BattleController.h"
#include "game/battle/BattleState.h"
#include "game/battle/DraftQueue.h"
#include "game/setup/ObjectIndices.h"

KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(buff_stat);
KV_DECLARE_SCRIPT(spawn_buff_num);
KV_DECLARE_SCRIPT(attack_vfx_create);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(die_change_color);
KV_DECLARE_SCRIPT(heal);
KV_DECLARE_SCRIPT(check_end_turn_effects);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(die_spawn);
KV_DECLARE_SCRIPT(decrease_gem_dur);
KV_DECLARE_SCRIPT(die_init);
KV_DECLARE_SCRIPT(scr_change_character_on_battle);
KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(toggle_gem_of_wind);
KV_DECLARE_SCRIPT(calculate_attack_result);
KV_DECLARE_SCRIPT(deal_damage);
KV_DECLARE_SCRIPT(pair_sort);
KV_DECLARE_SCRIPT(roll_dice);
KV_DECLARE_SCRIPT(AI_aim);
KV_DECLARE_SCRIPT(get_gem);

KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_was_paused);
KV_GLOBAL(g_new_draft_queue);
KV_GLOBAL(fastest_player);
KV_GLOBAL(challenge);
KV_GLOBAL(draft);
KV_GLOBAL(dmg_received);
KV_VARIABLE(sprite_index);
KV_VARIABLE(stat_buff_time);
KV_VARIABLE(max_buff_time);
KV_VARIABLE(from_draft);
KV_VARIABLE(from_buff);
KV_VARIABLE(anchored);
KV_VARIABLE(alignment);
KV_VARIABLE(color);
KV_VARIABLE(next_color);
KV_VARIABLE(value);
KV_VARIABLE(depth);
KV_VARIABLE(dice_spawn);
KV_VARIABLE(dice_color);
KV_VARIABLE(dice_value);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(start_x);
KV_VARIABLE(start_y);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(xnest);
KV_VARIABLE(ynest);
KV_VARIABLE(AI_anim);
KV_VARIABLE(AI_anim_speed);
KV_VARIABLE(init);
KV_VARIABLE(is_dice_VFX);
KV_VARIABLE(anim_speed);
KV_VARIABLE(last_frame);
KV_VARIABLE(visible);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(die_value);
KV_VARIABLE(die_id);
KV_VARIABLE(voracity_cell);
KV_VARIABLE(voracity_last);
KV_VARIABLE(alarm);
KV_VARIABLE(uses);
KV_VARIABLE(state);
KV_VARIABLE(wait);
KV_VARIABLE(new_draft_time);
KV_VARIABLE(fleets_passive_triggered_this_turn);
KV_VARIABLE(fleet_mon_triggered);
KV_VARIABLE(gem_of_growth_triggered);
KV_VARIABLE(wizard_hat_triggered);
KV_VARIABLE(cursed_mask_triggered);
KV_VARIABLE(hamir_die_spawned);
KV_VARIABLE(end_of_turn_dice_spawn);
KV_VARIABLE(chef_appron_triggered_this_turn);
KV_VARIABLE(prev_selected_char);
KV_VARIABLE(current_selected_char);
KV_VARIABLE(char_x_offset);
KV_VARIABLE(char_x_offset_def);
KV_FUNCTION(random);
KV_FUNCTION(irandom_range);
KV_FUNCTION(array_create);
KV_FUNCTION(array_push);
KV_FUNCTION(array_length);
KV_FUNCTION(array_sort);
KV_FUNCTION(string);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(ds_queue_enqueue);
KV_FUNCTION(instance_exists);

using ksl::Value;

namespace battle {
namespace {

using Payload = std::vector<Value>;

using namespace assets;
constexpr int32_t kStaminaColour = 4;
constexpr int32_t kInvSlots = 9;

// A position past the end of the payload reads as undefined instead of reading outside the vector,
// so a handler given too few values passes undefined on to its script.
Value Arg(const Payload& payload, size_t i) { return i < payload.size() ? payload[i] : Value(); }

void Fx(ksl::Context& ksl, const Payload& p) { ksl.Call(ksl_Script_set_icon_shine, Arg(p, 0), Arg(p, 1), Arg(p, 2)); }

void FxId(ksl::Context& ksl, const Payload& p) {
  // The script is called without arguments here: the icon is the instance named by the payload,
  // which is ksl.self during the call.
  ksl.With(Arg(p, 0), [&] { ksl.Call(ksl_Script_set_icon_shine); });
}

void StaDrain(ksl::Context& ksl, const Payload&) {
  constexpr int32_t kDrainSprite = 219;
  // One point of stamina moves across: the hero gets -1 and the enemy +1.
  ksl.Call(ksl_Script_buff_stamina, kHero, -1);
  ksl.Call(ksl_Script_buff_stamina, kEnemy, 1);
  const Value icon = ksl.Call(ksl_Script_instance_create, 212, 82, kObjFlyingIcon);
  ksl.With(icon, [&] { ksl.self[v_sprite_index] = kDrainSprite; });
}

void DropOfNourishment(ksl::Context& ksl, const Payload& p) {
  const Value side = Arg(p, 0);
  // The buff and the number shown for it are separate calls, so the 2 has to be changed in both.
  ksl.Call(ksl_Script_buff_stat, side, kSpd, 2);
  ksl.Call(ksl_Script_spawn_buff_num, side, kSpd, 2);
  ksl.Call(ksl_Script_attack_vfx_create, side, kSpd);
}

void LightningReflexes(ksl::Context& ksl, const Payload&) {
  // The enemy's stamina cell is set to 2 whatever it held, not raised by 2, and the buff's time is
  // then filled up to its maximum.
  SetCell(ksl, v_g_stat_value, kSta, kEnemy, 2);
  ksl.With(kObjControl, [&] { ksl.self[v_stat_buff_time][kSta].SetInner(kEnemy, ksl.self[v_max_buff_time].Get()); });
}

// The side's free dice off the draft turn yellow; the stamina is paid once a turn.
void Fleet(ksl::Context& ksl, int32_t side, const ksl::Name& paidFlag) {
  ksl.With(kObjDie, [&] {
    auto& d = ksl.self;
    if (d[v_from_draft].Get().Truth() || d[v_anchored].Get().Truth()) return;
    // Dice of the other side, and dice that are yellow already, are passed over, so running the
    // tag again does not restart their colour change.
    if (d[v_alignment].Get() != Value(side) || d[v_color].Get() == Value(kStaminaColour)) return;
    // die_change_color gets no arguments, so the new colour has to be on the die before the call.
    d[v_next_color] = kStaminaColour;
    ksl.Call(ksl_Script_die_change_color);
  });
  // This test comes after the dice loop on purpose of order: a second tag in the same turn still
  // recolours new dice but takes no more stamina. End clears the flag for the next turn.
  if (ksl.self[paidFlag].Get().Truth()) return;
  ksl.Call(ksl_Script_buff_stamina, side, -1);
  ksl.self[paidFlag] = true;
}
// Each side has its own flag, so the hero's payment does not spare the enemy's in the same turn.
void FleetHero(ksl::Context& ksl, const Payload&) { Fleet(ksl, kHero, v_fleets_passive_triggered_this_turn); }
void FleetEnemy(ksl::Context& ksl, const Payload&) { Fleet(ksl, kEnemy, v_fleet_mon_triggered); }

void Artemis2(ksl::Context& ksl, const Payload&) {
  ksl.Call(ksl_Script_heal, kHero, 1);
  ksl.Call(ksl_Script_buff_stamina, kHero, -5);
}

void EndTurnFx(ksl::Context& ksl, const Payload&) {
  ksl.Call(ksl_Script_check_end_turn_effects);
  // Both entries join the tail, behind anything the script above may have queued, so the icon
  // shines before the tempting starts. The three values match FX's count in the table; another
  // number would be refused.
  EnqueueDraft(ksl, "FX", {false, 28, 1});
  EnqueueDraft(ksl, "GREED_TEMPT");
}

// Greed tempts the hero; the pump waits for the greed fight's buttons.
void GreedTempt(ksl::Context& ksl, const Payload&) {
  ksl.Call(ksl_Script_sound_play, 176);
  ksl.Call(ksl_Script_set_anim_state, kEnemy, "_tempt_start");
  const Value fx = ksl.Call(ksl_Script_vfx_create, 0, 20, 914, 3);
  // The effect may not have been created, so the result is tested for undefined and for a living
  // instance before its depth is set.
  if (!fx.IsUndefined() && ksl.Call(f_instance_exists, fx).Truth()) ksl.With(fx, [&] { ksl.self[v_depth] = 0; });
  ksl.self[v_new_draft_time] = 0;
}

void CrabsClaw(ksl::Context& ksl, const Payload&) {
  // Two points for each item 140 the count reports: three of them give 6, none gives 0.
  ksl.Call(ksl_Script_buff_stamina, kHero, Value(2) * ksl.Call(ksl_Script_inv_count, 140));
}

void GemOfGrowth(ksl::Context& ksl, const Payload&) {
  // About one roll in five exceeds 80 and widens the range from 1-3 to 1-6. A value of 1 thus
  // comes up 30% of the time (0.8/3 + 0.2/6), while 4, 5 and 6 come up about 3.3% each.
  const Value r = ksl.Call(f_random, 100);
  const Value value = ksl.Call(f_irandom_range, 1, r > Value(80) ? 6 : 3);
  ksl.Call(ksl_Script_die_spawn, kHero, kStaminaColour, value, true);
  ksl.Call(ksl_Script_decrease_gem_dur);
}

// The slot's dice fly from the slot into their nests.
void Item(ksl::Context& ksl, const Payload& p) {
  ksl.With(Arg(p, 0), [&] {
    auto& slot = ksl.self;
    // The count and both lists are read while ksl.self is still the slot; inside the inner With it
    // is the new die.
    const Value count = slot[v_dice_spawn].Get();
    const Value colours = slot[v_dice_color].Get();
    const Value values = slot[v_dice_value].Get();
    for (int32_t i = 0; Value(i) < count; ++i) {
      const Value die = ksl.Call(ksl_Script_instance_create, slot[v_x].Get(), slot[v_y].Get(), kObjDie);
      ksl.With(die, [&] {
        auto& d = ksl.self;
        d[v_color] = At(colours, i);
        d[v_value] = At(values, i);
        const Value colour = d[v_color].Get();
        // Only colours below 4 are handed to die_init: colour 2 goes in as 2, while yellow, 4,
        // goes in as 0. The die's own color field was set before the call.
        ksl.Call(ksl_Script_die_init, colour < Value(kStaminaColour) ? colour : Value(0), 0);
        // The flight runs from where the die stands to its nest. These copies follow die_init, so
        // they use whatever positions hold once it has run.
        d[v_start_x] = d[v_x].Get();
        d[v_start_y] = d[v_y].Get();
        d[v_target_x] = d[v_xnest].Get();
        d[v_target_y] = d[v_ynest].Get();
        d[v_AI_anim] = d[v_AI_anim_speed].Get();
        // This mark is what EnemyGrantedDice looks for, so YELLOW_TO_STA and GEM_OF_WIND have to
        // be queued after ITEM to find these dice.
        d[v_from_buff] = true;
        d[v_init] = false;
      });
    }
    // dice_spawn is both the count and the request: once cleared, another ITEM for this slot
    // creates nothing until it is set again.
    slot[v_dice_spawn] = false;
  });
}

void GrantedDice(ksl::Context& ksl, const Payload&) {
  ksl.With(kObjFx, [&] {
    // Other effects share this object and keep their own speed and last frame.
    if (!ksl.self[v_is_dice_VFX].Get().Truth()) return;
    ksl.self[v_anim_speed] = 3;
    ksl.self[v_last_frame] = 17;
  });
}

void CharacterSwap(ksl::Context& ksl, const Payload&) {
  auto& s = ksl.self;
  // These three flags are also cleared by End; clearing them here lets the effects they guard
  // trigger again within the turn, after the swap.
  s[v_gem_of_growth_triggered] = false;
  s[v_wizard_hat_triggered] = false;
  s[v_cursed_mask_triggered] = false;
  // The outgoing character is saved before the change script runs, as current_selected_char may no
  // longer hold it afterwards.
  s[v_prev_selected_char] = s[v_current_selected_char].Get();
  s[v_char_x_offset] = s[v_char_x_offset_def].Get();
  ksl.Call(ksl_Script_sound_play, 53);
  ksl.Call(ksl_Script_scr_change_character_on_battle);
}

// The enemy's granted dice of a colour or value, by the rule's own test.
template <typename Body>
void EnemyGrantedDice(ksl::Context& ksl, Body&& body) {
  // The body runs with ksl.self as the matching die, so scripts it calls without an instance, such
  // as die_anim, act on that die.
  ksl.With(kObjDie, [&] {
    auto& d = ksl.self;
    if (d[v_from_buff].Get().Truth() && d[v_alignment].Get() == Value(kEnemy)) body(d);
  });
}

void YellowToSta(ksl::Context& ksl, const Payload&) {
  EnemyGrantedDice(ksl, [&](ksl::Scope& d) {
    if (d[v_color].Get() != Value(kStaminaColour)) return;
    ksl.Call(ksl_Script_die_anim, "_despawn");
    // The die's whole value becomes stamina, die by die: yellow dice of 3 and 2 give the enemy 5
    // in two calls.
    ksl.Call(ksl_Script_buff_stamina, kEnemy, d[v_value].Get());
  });
}

void GemOfWind(ksl::Context& ksl, const Payload&) {
  EnemyGrantedDice(ksl, [&](ksl::Scope& d) {
    if (d[v_value].Get() == Value(1)) ksl.Call(ksl_Script_toggle_gem_of_wind);
  });
}

void Necromancer(ksl::Context& ksl, const Payload&) {
  ksl.With(kObjDie, [&] {
    auto& d = ksl.self;
    if (d[v_from_draft].Get().Truth() || d[v_anchored].Get().Truth() || d[v_alignment].Get() != Value(kHero)) return;
    // The enemy gains one point for each free die of the hero, whatever its colour or value, so
    // three dice make three calls.
    ksl.Call(ksl_Script_buff_stamina, kEnemy, 1);
  });
}

void Debug(ksl::Context& ksl, const char* label, const Value& value) {
  ksl.Call(f_show_debug_message, Value(label) + ksl.Call(f_string, value));
}

// The enemy's highest free dice go, one every 30 steps, onto the slots beyond the size of their
// container; the last one's landing restarts the pump.
void Voracity(ksl::Context& ksl, const Payload&) {
  auto& g = ksl.global;
  ksl.Call(f_show_debug_message, "REAL VORACITY TRIGGERED");
  ksl.Call(ksl_Script_sound_play, 151);
  const int32_t c = g[v_g_character_class].Get().Int();
  const Value sizes = g[v_g_inv_size].Get();
  // Sizes are indexed by container number, the same number the buttons hold in alignment: class 1
  // reads entries 3 and 7. With sizes 6 and 2 there, items is 5, equipables is 2 and open is 9 - 7
  // = 2.
  const int32_t items = At(sizes, c + 2).Int() - 1;
  const int32_t equipables = At(sizes, c + 6).Int();
  const int32_t open = kInvSlots - (items + equipables);
  Debug(ksl, "champ_items.....---", items);
  Debug(ksl, "champ_equipables.....---", equipables);
  Debug(ksl, "open-slots-----", open);
  const Value candidates = ksl.Call(f_array_create, 0);
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_alignment].Get() != Value(kEnemy) || ksl.self[v_anchored].Get().Truth()) return;
    Value pair = ksl::NewStruct();
    ksl::Scope record(pair.Object());
    // Value and id are copied into a record, so the sort can compare dice and the loop below can
    // find each die again from its record.
    record[v_die_value] = ksl.self[v_value].Get();
    record[v_die_id] = ksl.self[v_id].Get();
    ksl.Call(f_array_push, candidates, pair);
  });
  const Value cells = ksl.Call(f_array_create, 0);
  ksl.With(kObjInvBtn, [&] {
    auto& b = ksl.self;
    // The alignment test comes first because the next line uses alignment as an index into the
    // sizes.
    if (!b[v_visible].Get().Truth() || !(b[v_alignment].Get() > Value(1))) return;
    // Slots count from 0, so in a container of size 6 the slots 0 to 5 belong to it and the
    // buttons from 6 on are collected.
    if (b[v_type].Get() >= At(sizes, b[v_alignment].Get().Int())) ksl.Call(f_array_push, cells, b[v_id].Get());
  });
  // The loop below takes dice from the front, so pair_sort has to put the highest values first.
  ksl.Call(f_array_sort, candidates, ksl.Method(ksl_Script_pair_sort));
  const int32_t found = ksl.Call(f_array_length, candidates).Int();
  for (int32_t i = 0; i < found; ++i) {
    ksl.Call(f_show_debug_message, Value("die in array with position--") + ksl.Call(f_string, i) +
                                       Value(" and value---") +
                                       ksl.Call(f_string, ksl::Scope(At(candidates, i).Object())[v_die_value].Get()));
  }
  // A negative count of open slots takes nothing (the pump goes on), and no die is sent to a
  // cell that is not there.
  const int32_t cellCount = ksl.Call(f_array_length, cells).Int();
  // With 4 dice, 2 open slots and 3 cells, n is 2; with open at -1 it is 0.
  const int32_t n = std::min({found, std::max(open, 0), cellCount});
  for (int32_t i = 0; i < n; ++i) {
    const Value die = ksl::Scope(At(candidates, i).Object())[v_die_id].Get();
    ksl.With(die, [&] {
      // Die i gets cell i, so no two dice share a cell. Three dice start after 1, 31 and 61 steps,
      // and only the third carries the last mark.
      ksl.self[v_voracity_cell] = At(cells, i);
      ksl.self[v_voracity_last] = i == n - 1;
      ksl.self[v_alarm][5] = 1 + 30 * i;
    });
  }
  // With no die on its way, no landing would restart the pump, so the usual 70 steps are set here;
  // otherwise 0 holds it until the last die lands.
  ksl.self[v_new_draft_time] = n == 0 ? 70 : 0;
}

// A stun takes the first attacker's attack: the other side attacks, or the exchange ends.
void Stun(ksl::Context& ksl, const Payload&) {
  ksl.With(kObjBattle, [&] {
    auto& b = ksl.self;
    if (b[v_state].Get() == Value(0)) {
      // Sides are 0 and 1, so 1 minus the fastest player is the other side. The state then moves
      // on as if the first attack had been made.
      ksl.Call(ksl_Script_calculate_attack_result, Value(1) - ksl.global[v_fastest_player].Get());
      b[v_state] += 1;
    } else {
      b[v_state] = 2;
      b[v_wait] = 1;
    }
  });
}

void MagicMirror(ksl::Context& ksl, const Payload&) {
  ksl.Call(ksl_Script_deal_damage, kEnemy, ksl.Call(ksl_Script_inv_count, 90));
  ksl.Call(ksl_Script_sound_play, 61);
}

// The start of a turn, once the end-of-turn effects have had their entries.
void End(ksl::Context& ksl, const Payload&) {
  auto& g = ksl.global;
  auto& s = ksl.self;
  // A true result puts END back at the tail, behind the entries waiting there, and the turn does
  // not start yet. The check runs again each time END comes up, so it must give false at some
  // point for the turn to begin.
  if (ksl.Call(ksl_Script_check_end_turn_effects).Truth()) {
    ksl.Call(f_ds_queue_enqueue, g[v_g_new_draft_queue].Get(), "END");
    return;
  }
  const Value progression = g[v_g_tutorial_progression].Get();
  // At tutorial steps 1 and 2 no dice are rolled here and the enemy does not aim; at 2 the
  // tutorial's own alarm is set instead.
  if (progression == Value(0) || progression > Value(2)) {
    ksl.Call(ksl_Script_roll_dice);
    if (!g[v_challenge].Get().Truth()) ksl.Call(ksl_Script_AI_aim);
  }
  if (progression == Value(2)) ksl.With(kObjTutorial, [&] { ksl.self[v_alarm][4] = 30; });
  // The delay is 30 steps, or 40 when g_bait_tutorial is 1.
  s[v_alarm][10] = Value(30) + Value(10) * g[v_g_bait_tutorial].Get();
  const Value bag = g[v_g_character_class].Get() + Value(2);
  // The gem is looked up once, with the controller as ksl.self, and the one result is given to
  // every button of the bag.
  const Value uses = ksl.Call(ksl_Script_get_gem, 6);
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() == bag) ksl.self[v_uses] = uses;
  });
  g[v_draft] = true;
  s[v_state] = 0;
  s[v_wait] = 0;
  // A new once-a-turn flag has to join this list, or it stays set after its first turn and its
  // effect does not come back.
  for (const ksl::Name* flag : {&v_hamir_die_spawned, &v_end_of_turn_dice_spawn, &v_wizard_hat_triggered,
                                &v_cursed_mask_triggered, &v_gem_of_growth_triggered,
                                &v_fleets_passive_triggered_this_turn, &v_fleet_mon_triggered,
                                &v_chef_appron_triggered_this_turn}) {
    s[*flag] = false;
  }
  g[v_dmg_received][kHero] = 0;
  g[v_dmg_received][kEnemy] = 0;
  const bool menuOpen = ksl.Call(f_instance_exists, kObjIngameMenu).Truth();
  const bool greedTalks = ksl.Call(f_instance_exists, kObjDialog).Truth() &&
                          At(g[v_g_character_name].Get(), kEnemy) == Value("greed");
  // An open menu, or a dialog while the enemy is Greed, keeps the present pause; g_was_paused is
  // cleared either way.
  if (!menuOpen && !greedTalks) g[v_g_paused] = false;
  g[v_g_was_paused] = false;
}

struct Handler {
  const char* tag;
  void (*run)(ksl::Context&, const Payload&);
};

// Tags must be spelled as in kDraftTags, down to the space in "MAGIC MIRROR", since the search
// compares whole strings.
constexpr Handler kHandlers[] = {
    {"FX", Fx},
    {"FX_ID", FxId},
    {"STA_DRAIN", StaDrain},
    {"DROP_OF_NOURISHMENT", DropOfNourishment},
    {"LIGHTNING_REFLEXES", LightningReflexes},
    {"FLEET", FleetHero},
    {"FLEET_MON", FleetEnemy},
    {"ARTEMIS2", Artemis2},
    {"END_TURN_FX", EndTurnFx},
    {"GREED_TEMPT", GreedTempt},
    {"CRABS_CLAW", CrabsClaw},
    {"GEM_OF_GROWTH", GemOfGrowth},
    {"ITEM", Item},
    {"GRANTED_DICE", GrantedDice},
    {"CHARACTER_SWAP", CharacterSwap},
    {"YELLOW_TO_STA", YellowToSta},
    {"GEM_OF_WIND", GemOfWind},
    {"NECROMANCER", Necromancer},
    {"VORACITY", Voracity},
    {"STUN", Stun},
    {"MAGIC MIRROR", MagicMirror},
    {"END", End},
};

}  // namespace

// The tag must be a real string, as strcmp cannot take null. A tag without a handler, such as
// ARTEMIS1, does nothing here.
void HandleDraftTag(ksl::Context& ksl, const char* tag, const Payload& payload) {
  for (const Handler& handler : kHandlers) {
    if (std::strcmp(handler.tag, tag) == 0) {
      handler.run(ksl, payload);
      return;
    }
  }
}

}  // namespace battle
