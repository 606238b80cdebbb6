// obj_battle, Alarm 9: Greed comes in, in the middle of the finale's fight with the necromancer:
// the hero's stamina dice come back, the board is cleared, Greed's body, attacks, wound buttons,
// stats and icons replace the necromancer's, and a fresh first draft starts under Greed's music.
#include "game/battle/BattleController.h"
#include "game/battle/BattleState.h"

KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(clear_board);
KV_DECLARE_SCRIPT(set_enemy_attacks);
KV_DECLARE_SCRIPT(create_wound_buttons);
KV_DECLARE_SCRIPT(generate_enemy);
KV_DECLARE_SCRIPT(new_draft);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(bgm_set_fade);
KV_DECLARE_SCRIPT(begin_passives_showcase);

KV_GLOBAL(g_body);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(plus);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(fill_time);
KV_VARIABLE(fill_dir);
KV_VARIABLE(shadow_state);
KV_VARIABLE(nest);
KV_VARIABLE(x);
KV_VARIABLE(id);
KV_VARIABLE(gp_current_btn);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(audio_is_playing);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kGreedMusic = 23;
constexpr int32_t kTakeBackStamina = 2;

// The tray die furthest left (the first found on equal x); undefined when the tray is empty.
Value LeftmostTrayDie(ksl::Context& ksl) {
  Value best;
  Value bestX;
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_nest].Get() != Value(-1)) return;
    const Value x = ksl.self[v_x].Get();
    if (best.IsUndefined() || x < bestX) {
      best = ksl.self[v_id].Get();
      bestX = x;
    }
  });
  return best;
}

}  // namespace

KV_OBJECT_EVENT(obj_battle, Alarm, 9) {
  auto& g = ksl.global;
  ksl.With(kObjStaminaBtn, [&] {
    if (ksl.self[v_plus].Get().Truth()) return;
    for (int32_t i = 0; i <= 10; ++i) ksl.Call(f_event_user, kTakeBackStamina);
  });
  ksl.Call(ksl_Script_trace, "Greed appears");
  for (int32_t k = 1; k <= 6; ++k) SetCell(ksl, v_g_body, k, kEnemy, false);
  g[v_g_wounds][kEnemy] = 0;
  g[v_g_character_name][kEnemy] = "greed";
  ksl.Call(ksl_Script_set_anim_state, kEnemy, "idle_1");
  ksl.Call(ksl_Script_clear_board, Value());
  ksl.With(kObjControl, [&] { ksl.self[v_shadow_state] = 0; });
  g[v_g_attack_number][kEnemy] = 0;
  ksl.Call(ksl_Script_set_enemy_attacks, At(g[v_g_character_name].Get(), kEnemy));
  ksl.Call(f_instance_destroy, kObjWoundBtn);
  ksl.Call(ksl_Script_create_wound_buttons);
  ksl.With(kObjWoundBtn, [&] {
    const int32_t side = ksl.self[v_alignment].Get().Int();
    if (Cell(ksl, v_g_stat_value, kAcc, side) >= ksl.self[v_type].Get()) {
      ksl.self[v_fill_time] = 1;
      ksl.self[v_fill_dir] = 1;
    }
  });
  TakeEnemyStats(ksl, "greed");
  ksl.With(kObjStatusEffect, [&] {
    if (ksl.self[v_alignment].Get() == Value(kEnemy)) ksl.Call(f_instance_destroy);
  });
  ksl.Call(ksl_Script_generate_enemy, At(g[v_g_character_name].Get(), kEnemy));
  ksl.Call(ksl_Script_new_draft, true);
  g[v_g_paused] = true;
  if (!ksl.Call(f_audio_is_playing, kGreedMusic).Truth()) {
    ksl.Call(ksl_Script_bgm_play, kGreedMusic);
    ksl.Call(ksl_Script_bgm_set_fade, 0, 0.02);
  }
  if (g[v_g_gamepad_mode_enabled].Get().Truth()) {
    const Value die = LeftmostTrayDie(ksl);
    if (!die.IsUndefined()) ksl.With(kObjControl, [&] { ksl.self[v_gp_current_btn] = die; });
  }
  ksl.Call(ksl_Script_begin_passives_showcase);
}
