// obj_wound_btn, User event 0 (press): the hero's attack choice. The draft of the turn must be
// complete and the tutorials must allow the slot; the first presses of a turn may only warn (a
// miss, a discard or a steal left). A chosen attack holds play and resolves the turn.
#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_paused);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(g_greed_trading);
KV_GLOBAL(g_greed_voracity_pause);
KV_GLOBAL(g_character_name);
KV_GLOBAL(finale_progression);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(miss_tooltip);
KV_GLOBAL(relocate);
KV_GLOBAL(can_discard);
KV_GLOBAL(discard_tooltip);
KV_GLOBAL(can);
KV_GLOBAL(steal_tooltip);
KV_GLOBAL(draft);
KV_GLOBAL(g_pointer);
KV_GLOBAL(fastest_player);
KV_GLOBAL(g_flying_icon_curve);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(alarm);
KV_VARIABLE(current_text);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(selected);
KV_VARIABLE(click_time);
KV_VARIABLE(fright_triggered);
KV_VARIABLE(anchored);
KV_VARIABLE(color);
KV_VARIABLE(nest);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(sprite_index);
KV_VARIABLE(depth);
KV_VARIABLE(spd);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(curve);
KV_VARIABLE(time);
KV_VARIABLE(inc);
KV_VARIABLE(anim_speed);
KV_FUNCTION(event_user);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);
KV_FUNCTION(instance_exists);

KV_DECLARE_SCRIPT(has_wound);
KV_DECLARE_SCRIPT(get_stat_value);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(advance_finale_progression);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(calculate_attack_result);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kPressSound = 168;
constexpr int32_t kHalfDraftWound = 25;  // with it on either side, two dice make a draft
constexpr int32_t kWindGem = 4;

bool Is(const Value& a, int32_t b) { return a == Value(b); }

Value Stat(ksl::Context& ksl, int32_t stat, int32_t side) { return ksl.Call(ksl_Script_get_stat_value, stat, side); }

void Tooltip(ksl::Context& ksl, int32_t text) { ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, text)); }

// A refused press moves the lesson's line on the attacks on 30 steps later (once, while the
// wait is not running already).
void ArmTheLessonsWait(ksl::Context& ksl) {
  ksl.With(kObjTutorial, [&] {
    if (!(ksl.self[v_alarm][0].Get() > Value(0))) ksl.self[v_alarm][0] = 30;
  });
}

void Refuse(ksl::Context& ksl) {
  ksl.Call(ksl_Script_sound_play, kSoundRefused);
  ksl.self[v_mouseover_time] = 0;
}

int32_t DiceNeeded(ksl::Context& ksl) {
  const bool half = ksl.Call(ksl_Script_has_wound, kEnemy, kHalfDraftWound).Truth() ||
                    ksl.Call(ksl_Script_has_wound, kHero, kHalfDraftWound).Truth();
  return half ? 2 : 6;
}

// True when the tutorials keep the hero from this slot now.
bool TutorialForbids(ksl::Context& ksl) {
  const Value step = ksl.global[v_g_tutorial_progression].Get();
  const Value bait = ksl.global[v_g_bait_tutorial].Get();
  const Value type = ksl.self[v_type].Get();
  if (Is(step, 2) && type > Value(1)) return true;
  if (Is(step, 4) && !Is(type, 2)) return true;
  if (Is(step, 5)) {
    if (!ksl.Call(f_instance_exists, kObjDialog).Truth()) return true;
    if (FirstField(ksl, kObjDialog, v_current_text) < Value(9)) return true;
    if (!Is(type, 1)) return true;
  }
  if (Is(step, 7) && !Is(type, 1)) return true;
  if (Is(step, 8) && !Is(type, 3)) return true;
  if (Is(bait, 4) && !Is(type, 3)) return true;
  if (Is(bait, 7) && !Is(type, 2)) return true;
  return false;
}

// The gem of wind sends the hero's free ACC dice to the hero's panel.
void WindGemIcons(ksl::Context& ksl) {
  ksl.With(kObjDie, [&] {
    auto& d = ksl.self;
    if (d[v_anchored].Get().Truth() || !Is(d[v_alignment].Get(), kHero) || !Is(d[v_color].Get(), kAcc) ||
        !Is(d[v_nest].Get(), kAcc)) {
      return;
    }
    const Value icon = ksl.Call(ksl_Script_instance_create, d[v_x].Get(), d[v_y].Get(), kObjFlyingIcon);
    ksl.With(icon, [&] {
      auto& f = ksl.self;
      f[v_sprite_index] = 50;
      f[v_depth] = -100;
      f[v_spd] = 0.025;
      f[v_target_x] = 120;
      f[v_target_y] = 242;
      f[v_curve] = ksl.global[v_g_flying_icon_curve].Get();
    });
  });
}

void Choose(ksl::Context& ksl) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  g[v_draft] = false;
  ksl.Call(f_event_user, 4);
  g[v_g_pointer][kHero] = s[v_type].Get();
  s[v_mouseover] = false;
  s[v_mouseover_time] = 0;
  s[v_selected] = true;
  s[v_click_time] = 1;
  ksl.With(kObjBattle, [&] {
    g[v_g_paused] = true;
    ksl.self[v_fright_triggered] = false;
  });
  if (Is(ksl.Call(ksl_Script_get_gem), kWindGem)) WindGemIcons(ksl);
  if (g[v_g_tutorial_progression].Get().Truth() || g[v_g_bait_tutorial].Get().Truth()) {
    ksl.With(kObjDialogPointer, [&] {
      ksl.self[v_time] = Value(1) - ksl.self[v_anim_speed].Get();
      ksl.self[v_inc] = -1;
    });
    const Value step = g[v_g_tutorial_progression].Get();
    if (step > Value(3) && step < Value(10)) g[v_g_tutorial_progression] += 1;
    if (Is(g[v_g_bait_tutorial].Get(), 7)) g[v_g_bait_tutorial] = false;
  }
  ksl.Call(ksl_Script_tooltip_clear);
  g[v_can] = false;
  // A tie of speed goes to the hero.
  g[v_fastest_player] = Stat(ksl, kSpd, kHero) < Stat(ksl, kSpd, kEnemy) ? 1 : 0;
  ksl.Call(ksl_Script_calculate_attack_result, g[v_fastest_player].Get());
}

}  // namespace

KV_OBJECT_EVENT(obj_wound_btn, Other, 10) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  if (g[v_g_paused].Get().Truth()) return;
  const int32_t needed = DiceNeeded(ksl);
  ksl.Call(f_show_debug_message, Value("drafted_dice_needed--") + ksl.Call(f_string, needed));
  ksl.Call(f_show_debug_message, Value("global.dice_drafted--") + ksl.Call(f_string, g[v_dice_drafted].Get()));
  if (!Is(s[v_alignment].Get(), kHero) || !Is(g[v_dice_drafted].Get(), needed)) {
    if (Is(s[v_alignment].Get(), kEnemy) || g[v_g_greed_trading].Get().Truth() ||
        g[v_g_greed_voracity_pause].Get().Truth()) {
      Refuse(ksl);
      return;
    }
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, 919), true);
    ArmTheLessonsWait(ksl);
    Refuse(ksl);
    return;
  }
  const Value acc = Stat(ksl, kAcc, kHero);
  const bool beats = Stat(ksl, kAtk, kHero) > Stat(ksl, kDef, kEnemy);
  if (At(g[v_g_character_name].Get(), kEnemy) == Value("greed") && Is(g[v_finale_progression].Get(), 1)) {
    ksl.Call(ksl_Script_advance_finale_progression);
    return;
  }
  const Value step = g[v_g_tutorial_progression].Get();
  if (Is(step, 2) && FirstField(ksl, kObjDialog, v_current_text) < Value(12)) {
    // The lesson's draft is dealt full before its first roll, so this is the refusal the
    // lesson's line on the attacks waits for.
    ArmTheLessonsWait(ksl);
    s[v_mouseover_time] = 0;
    ksl.Call(ksl_Script_sound_play, kSoundRefused);
    return;
  }
  if (TutorialForbids(ksl)) {
    Tooltip(ksl, 945);
    return;
  }
  ksl.Call(ksl_Script_sound_play, kPressSound);
  const Value type = s[v_type].Get();
  if (((Is(step, 5) || Is(step, 7)) && Is(type, 1)) || Is(step, 8)) {
    if (!(Cell(ksl, v_g_stat_value, kAtk, kHero) > Cell(ksl, v_g_stat_value, kDef, kEnemy))) {
      Tooltip(ksl, 943);
      return;
    }
  }
  if (beats && acc != Value(0) && acc < type && !g[v_miss_tooltip].Get().Truth()) {
    // In the tutorial the warning repeats: the flag stays down.
    if (!step.Truth()) g[v_miss_tooltip] = true;
    Tooltip(ksl, 913);
    return;
  }
  const Value bait = g[v_g_bait_tutorial].Get();
  if ((bait >= Value(1) && bait < Value(4)) || (bait > Value(5) && bait < Value(7))) {
    Tooltip(ksl, 914);
    return;
  }
  if (g[v_relocate].Get().Truth()) {
    Refuse(ksl);
    return;
  }
  if (g[v_can_discard].Get().Truth() && !g[v_discard_tooltip].Get().Truth()) {
    g[v_discard_tooltip] = true;
    Tooltip(ksl, 916);
    return;
  }
  if (g[v_can].Get().Truth() && !g[v_steal_tooltip].Get().Truth()) {
    g[v_steal_tooltip] = true;
    Tooltip(ksl, 917);
    return;
  }
  Choose(ksl);
}
