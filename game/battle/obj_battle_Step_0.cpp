// obj_battle, Step: the battle's clock. The draft queue is fed to its handlers one entry at a
// time, the exchange of attacks counts down and takes its steps, the backdrop looks at the side
// that acts, and the per-step upkeep runs: the combatants' animation, the chest challenge's win,
// the panels' slides, the debug defeat key, the trap cues, the finale's hooks and the passive's
// highlight.
#include <cstring>

#include "game/battle/BattleController.h"
#include "game/battle/BattleState.h"
#include "game/battle/DraftQueue.h"

KV_DECLARE_SCRIPT(set_draft_time);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(inflict_wound);
KV_DECLARE_SCRIPT(dice_count);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(new_draft);
KV_DECLARE_SCRIPT(get_stat_value);
KV_DECLARE_SCRIPT(unlock_chest);
KV_DECLARE_SCRIPT(AI_die);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(input_pressed);

KV_GLOBAL(g_new_draft_queue);
KV_GLOBAL(fastest_player);
KV_GLOBAL(attack_result);
KV_GLOBAL(attack_buff);
KV_GLOBAL(keep_one);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(challenge);
KV_GLOBAL(finale_progression);
KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(init);
KV_VARIABLE(new_draft_time);
KV_VARIABLE(wait);
KV_VARIABLE(state);
KV_VARIABLE(current_state);
KV_VARIABLE(type);
KV_VARIABLE(current_text);
KV_VARIABLE(bg_focus_side);
KV_VARIABLE(bg_focus_player_mult);
KV_VARIABLE(fishnet);
KV_VARIABLE(fishnet_inc);
KV_VARIABLE(fishnet_time);
KV_VARIABLE(finale_state);
KV_VARIABLE(finale_draw_gem);
KV_FUNCTION(ds_queue_size);
KV_FUNCTION(instance_exists);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(keyboard_check_pressed);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kKeepOneTip = 909;

// One entry of the draft queue when the pause runs out.
void PumpDraftQueue(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!s[v_new_draft_time].Get().Truth()) return;
  s[v_new_draft_time] -= 1;
  if (s[v_new_draft_time].Get() != Value(0)) return;
  if (!ksl.Call(f_ds_queue_size, ksl.global[v_g_new_draft_queue].Get()).Truth()) return;
  // The pause before the next entry is chosen while this one is still at the head.
  ksl.Call(ksl_Script_set_draft_time);
  const DraftEntry entry = DequeueDraft(ksl);
  if (entry.tag.Kind() != KIND_STRING) return;
  // The payload of the tags that carry one stays for their handlers, in queue order.
  HandleDraftTag(ksl, entry.tag.Text(), entry.payload);
}

// The dialogue's finale fight looks at the enemy while its middle lines are read.
void FocusOnDialogue(ksl::Context& ksl) {
  constexpr int32_t kFinaleDialog = 61;
  ksl.With(kObjDialog, [&] {
    if (ksl.self[v_type].Get() != Value(kFinaleDialog)) return;
    const Value line = ksl.self[v_current_text].Get();
    const int32_t side = line >= Value(4) && line < Value(8) ? 1 : 0;
    ksl.With(kObjBg, [&] { ksl.self[v_bg_focus_side] = side; });
  });
}

// The backdrop follows the exchange: towards the first attacker's target, then back.
void FocusOnExchange(ksl::Context& ksl) {
  const bool heroFirst = ksl.global[v_fastest_player].Get() == Value(0);
  const bool dialogOpen = ksl.Call(f_instance_exists, kObjDialog).Truth();
  const bool outsideTutorial = ksl.global[v_g_tutorial_progression].Get() == Value(0);
  const Value state = ksl.self[v_state].Get();
  const bool waiting = ksl.self[v_wait].Get() > Value(0);
  const bool killed = ksl.global[v_attack_result].Get() == Value("_death");
  ksl.With(kObjBg, [&] {
    auto& bg = ksl.self;
    if (dialogOpen && outsideTutorial) bg[v_bg_focus_side] = 0;
    if (state == Value(0)) {
      if (waiting) {
        bg[v_bg_focus_side] = heroFirst ? Value(-1) * bg[v_bg_focus_player_mult].Get() : Value(0);
      } else {
        bg[v_bg_focus_side] = heroFirst ? 1 : 0;
      }
    } else if (state == Value(1)) {
      if (!waiting) bg[v_bg_focus_side] = !heroFirst && killed ? 1 : 0;
    } else if (state == Value(2)) {
      bg[v_bg_focus_side] = 0;
    }
  });
}

// The reaction of a side to the attack now landing, unless it plays already (a buff has none).
void React(ksl::Context& ksl, int32_t side) {
  const Value result = ksl.global[v_attack_result].Get();
  if (ksl.global[v_attack_buff].Get().Truth()) return;
  if (At(ksl.self[v_current_state].Get(), side) == result) return;
  ksl.Call(ksl_Script_set_anim_state, side, result, true);
}

// The exchange's step when its pause runs out.
void TakeExchangeStep(ksl::Context& ksl) {
  auto& s = ksl.self;
  const int32_t first = ksl.global[v_fastest_player].Get().Truth() ? 1 : 0;
  const int32_t second = 1 - first;
  const Value state = s[v_state].Get();
  if (state == Value(0)) {
    React(ksl, second);
    ksl.Call(ksl_Script_inflict_wound, first);
  } else if (state == Value(1)) {
    React(ksl, first);
    ksl.Call(ksl_Script_inflict_wound, second);
    // The holds (-4, -2) wait for other code; -1 is a fall that stopped the turn (the hero's own
    // blow can fell the hero): no new turn after it.
    const Value wait = s[v_wait].Get();
    if (wait != Value(-4) && wait != Value(-2) && wait != Value(-1)) s[v_wait] = 30;
  } else if (state == Value(2)) {
    if (ksl.global[v_keep_one].Get().Truth() && ksl.Call(ksl_Script_dice_count, kHero) > Value(1)) {
      s[v_wait] = -3;
      ksl.Call(ksl_Script_set_icon_shine, false, 3, 0);
      ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kKeepOneTip), false);
      ksl.With(kObjDie, [&] {
        if (!ksl.self[v_fishnet].Get().Truth()) return;
        ksl.self[v_fishnet_inc] = -1;
        ksl.self[v_fishnet_time] -= 1;
      });
    } else {
      ksl.Call(ksl_Script_new_draft);
    }
  }
}

void CountDownExchange(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!s[v_wait].Get().Truth()) return;
  s[v_wait] -= 1;
  FocusOnExchange(ksl);
  if (s[v_wait].Get() == Value(0)) {
    TakeExchangeStep(ksl);
    if (s[v_wait].Get().Truth()) s[v_state] += 1;
  }
  // The necromancer starts its reaction before the hero's hit lands.
  if (s[v_state].Get() != ksl.global[v_fastest_player].Get()) return;
  if (At(ksl.global[v_g_character_name].Get(), kEnemy) != Value("necromancer")) return;
  const Value result = ksl.global[v_attack_result].Get();
  const Value wait = s[v_wait].Get();
  if (result == Value("_parry") && wait == Value(30)) ksl.Call(ksl_Script_set_anim_state, kEnemy, result);
  if ((result == Value("_hurt") || result == Value("_death")) && wait == Value(24) &&
      !ksl.global[v_attack_buff].Get().Truth()) {
    ksl.Call(ksl_Script_set_anim_state, kEnemy, result);
  }
}

// A chest challenge is won once each of the hero's stats matches the chest's.
void CheckChestChallenge(ksl::Context& ksl) {
  if (!ksl.global[v_challenge].Get().Truth()) return;
  if (At(ksl.global[v_g_wounds].Get(), kEnemy).Truth()) return;
  for (int32_t k = 0; k < kNestStats; ++k) {
    if (ksl.Call(ksl_Script_get_stat_value, k, kHero) < ksl.Call(ksl_Script_get_stat_value, k, kEnemy)) return;
  }
  ksl.Call(ksl_Script_unlock_chest);
}

// Development key: Shift+K (or the pad's chord) defeats the enemy at once.
void DebugDefeatKey(ksl::Context& ksl) {
  auto& g = ksl.global;
  if (!g[v_g_debug_enabled].Get().Truth()) return;
  constexpr int32_t kShift = 16;
  constexpr int32_t kKeyK = 75;
  bool pressed = ksl.Call(f_keyboard_check, kShift).Truth() && ksl.Call(f_keyboard_check_pressed, kKeyK).Truth();
  if (g[v_g_gamepad_mode_enabled].Get().Truth()) {
    pressed = pressed || (ksl.Call(ksl_Script_input, 10).Truth() && ksl.Call(ksl_Script_input, 12).Truth() &&
                          ksl.Call(ksl_Script_input_pressed, 8).Truth());
  }
  if (!pressed) return;
  const Value progression = g[v_finale_progression].Get();
  if (At(g[v_g_character_name].Get(), kEnemy) == Value("greed") && progression > Value(0) && progression < Value(3)) {
    g[v_finale_progression] = 3;
    ksl.self[v_finale_state] = 5;
    ksl.self[v_finale_draw_gem] = true;
    ksl.Call(f_instance_destroy, kObjDialog);
  }
  g[v_g_wounds][kEnemy] = At(g[v_g_life].Get(), kEnemy);
  ksl.Call(ksl_Script_AI_die);
  ksl.Call(ksl_Script_set_anim_state, kEnemy, "_death");
}

}  // namespace

KV_OBJECT_EVENT(obj_battle, Step, 0) {
  if (!ksl.self[v_init].Get().Truth()) return;  // no battle was set up (see Create)
  PumpDraftQueue(ksl);
  CountDownExchange(ksl);
  FocusOnDialogue(ksl);
  AnimateCombatants(ksl);
  CheckChestChallenge(ksl);
  SlidePanels(ksl);
  DebugDefeatKey(ksl);
  AnimateTrapCues(ksl);
  RunFinaleHooks(ksl);
  HighlightPassiveAndShutterSound(ksl);
}
