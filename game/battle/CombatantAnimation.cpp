// The combatants' animation upkeep of the battle's Step: ticks and frames, what follows an
// animation that has run out (idle, a held death frame, Greed's second death), the idle's
// variations after random pauses while the dice are drafted; then the finale's hooks: its timer,
// the necromancer picture's one-time set-up and the beats of Greed's death.
#include <cstring>

#include "game/battle/BattleController.h"
#include "game/battle/BattleState.h"

KV_DECLARE_SCRIPT(get_charater_sprite);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(set_screenshake);
KV_DECLARE_SCRIPT(trace);

KV_GLOBAL(g_character_name);
KV_GLOBAL(draft);
KV_GLOBAL(finale_progression);
KV_VARIABLE(current_state);
KV_VARIABLE(current_frame);
KV_VARIABLE(current_tick);
KV_VARIABLE(current_frame_length);
KV_VARIABLE(current_delay);
KV_VARIABLE(finale_death_loop);
KV_VARIABLE(finale_timer);
KV_VARIABLE(arr_necrodeath_init);
KV_VARIABLE(preboss_wait);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(string_pos);
KV_FUNCTION(irandom_range);
KV_FUNCTION(instance_exists);
KV_FUNCTION(event_user);

using ksl::Value;

namespace battle {
namespace {

const Value kHeld(1e10);  // a frame held until it is released

bool Contains(ksl::Context& ksl, const Value& text, const char* part) {
  return ksl.Call(f_string_pos, part, text) > Value(0);
}

void Animate(ksl::Context& ksl, int32_t i) {
  auto& s = ksl.self;
  const Value name = At(ksl.global[v_g_character_name].Get(), i);
  const bool greed = i == kEnemy && name == Value("greed");
  const bool special = i == kEnemy && (greed || name == Value("necromancer") || name == Value("insect"));
  const Value length = At(At(s[v_current_frame_length].Get(), i), At(s[v_current_frame].Get(), i).Int());
  const Value sprite = ksl.Call(ksl_Script_get_charater_sprite, i);
  if (length != kHeld) s[v_current_tick][i] += 1;
  if (At(s[v_current_tick].Get(), i) >= length) {
    s[v_current_tick][i] = 0;
    s[v_current_frame][i] += 1;
  }
  const Value frames = ksl.Call(f_sprite_get_number, sprite);
  const Value state = At(s[v_current_state].Get(), i);
  if (At(s[v_current_frame].Get(), i) >= frames) {
    if (Contains(ksl, state, "_death")) {
      if (greed && state == Value("_death")) {
        ksl.Call(ksl_Script_set_anim_state, i, "_death2");
        ksl.Call(ksl_Script_sound_play, 135);
      } else {
        s[v_current_frame][i] = frames - Value(1);
      }
    } else if (state == Value("_tempt") || state == Value("_tempt_start")) {
      ksl.Call(ksl_Script_set_anim_state, i, "_tempt");
    } else {
      if (special) {
        ksl.Call(ksl_Script_set_anim_state, i, "_idle_0");
      } else {
        ksl.Call(ksl_Script_set_anim_state, i, "_idle");
        s[v_current_frame_length][i].SetInner(0, kHeld);
      }
      if (At(s[v_current_delay].Get(), i) == Value(0)) {
        s[v_current_delay][i] = special ? frames * Value(6) * ksl.Call(f_irandom_range, 1, 5)
                                        : ksl.Call(f_irandom_range, 60, 300);
      }
    }
  } else if (greed && s[v_finale_death_loop].Get().Truth() && state == Value("_death2") &&
             At(s[v_current_frame].Get(), i) > Value(33)) {
    s[v_current_frame][i] = 30;
  }
  // A held idle frame is let go once its pause has run out; the pause counts only in a draft.
  const Value now = At(s[v_current_state].Get(), i);
  if (!At(s[v_current_delay].Get(), i).Truth() || !Contains(ksl, now, "idle") || !ksl.global[v_draft].Get().Truth()) {
    return;
  }
  s[v_current_delay][i] -= 1;
  if (At(s[v_current_delay].Get(), i) != Value(0)) return;
  s[v_current_frame_length][i].SetInner(At(s[v_current_frame].Get(), i).Int(), 1);
  if (special) ksl.Call(ksl_Script_set_anim_state, i, "_idle");
  if (name == Value("weasel") && At(s[v_current_state].Get(), i) == Value("_idle_2")) {
    ksl.Call(ksl_Script_sound_play, 197);
  }
}

// The sounds and shakes of Greed's death, on the first tick of their frames.
void GreedDeathBeats(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (At(ksl.global[v_g_character_name].Get(), kEnemy) != Value("greed")) return;
  if (At(s[v_current_tick].Get(), kEnemy) != Value(0)) return;
  const Value state = At(s[v_current_state].Get(), kEnemy);
  const int32_t frame = At(s[v_current_frame].Get(), kEnemy).Int();
  if (state == Value("_death")) {
    if (frame == 0) {
      ksl.Call(ksl_Script_set_screenshake, 30, 3);
      ksl.Call(ksl_Script_sound_play, 123);
    } else if (frame == 11) {
      ksl.Call(ksl_Script_sound_play, 1);
    }
  } else if (state == Value("_death2")) {
    if (frame == 1) ksl.Call(ksl_Script_sound_play, 112);
    if (frame == 5 || frame == 10) ksl.Call(ksl_Script_set_screenshake, 2, 1);
    if (frame == 22) ksl.Call(ksl_Script_sound_play, 199);
    if (frame == 61) ksl.Call(ksl_Script_sound_play, 106);
  }
}

}  // namespace

void AnimateCombatants(ksl::Context& ksl) {
  for (int32_t i = kHero; i <= kEnemy; ++i) Animate(ksl, i);
}

void RunFinaleHooks(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value progression = ksl.global[v_finale_progression].Get();
  if (progression > Value(0) && ksl.Call(f_instance_exists, kObjDialog).Truth() &&
      FirstField(ksl, kObjDialog, v_preboss_wait) > Value(-1)) {
    s[v_finale_timer] += 1;
  }
  if (progression == Value(2) && !s[v_arr_necrodeath_init].Get().Truth()) {
    s[v_arr_necrodeath_init] = true;
    ksl.Call(f_event_user, 13);
    ksl.Call(ksl_Script_trace, "necrodeath array is setup");
  }
  GreedDeathBeats(ksl);
}

}  // namespace battle
