// obj_stamina_btn, Step: the parent's hover and press, then whether the button shows and may
// spend stamina, and its place at the left end of the stat's nest row.
#include "game/battle/BattleState.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_stamina);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_stat);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_character_class);
KV_GLOBAL(challenge);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_die_row_xstart);
KV_GLOBAL(g_die_xstep);
KV_VARIABLE(type);
KV_VARIABLE(plus);
KV_VARIABLE(draw);
KV_VARIABLE(can_press);
KV_VARIABLE(active);
KV_VARIABLE(mouseover);
KV_VARIABLE(disappear_time);
KV_VARIABLE(current_text);
KV_VARIABLE(x);
KV_FUNCTION(event_inherited);
KV_FUNCTION(instance_exists);
KV_FUNCTION(ds_list_size);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kMaxStamina = 9;  // stamina dice one stat takes
constexpr int32_t kSteadyClass = 1;  // spends stamina only in a challenge

// Early in the tutorial stamina waits for its own lesson: step 5, a hint shown, lines 4 or 9.
bool TutorialAllows(ksl::Context& ksl) {
  const Value step = ksl.global[v_g_tutorial_progression].Get();
  const bool tutorial = ksl.Call(f_instance_exists, kObjTutorial).Truth() || step.Truth();
  if (!tutorial || step > Value(5)) return true;
  if (step != Value(5) || !ksl.Call(f_instance_exists, kObjDialogPointer).Truth()) return false;
  const Value line = FirstField(ksl, kObjDialog, v_current_text);
  return line == Value(4) || line == Value(9);
}

}  // namespace

KV_OBJECT_EVENT(obj_stamina_btn, Step, 0) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  ksl.Call(f_event_inherited);
  const int32_t stat = Index(s[v_type].Get());
  const Value stamina = Cell(ksl, v_g_stamina, stat, kHero);
  const bool plus = s[v_plus].Get().Truth();
  s[v_draw] = stamina.Truth() || plus || s[v_disappear_time].Get() > Value(2);
  s[v_can_press] = Cell(ksl, v_g_stat_value, kSta, kHero) > Value(0) && stamina < Value(kMaxStamina) &&
                   TutorialAllows(ksl) &&
                   (g[v_g_character_class].Get() != Value(kSteadyClass) || g[v_challenge].Get().Truth());
  if (plus && !s[v_can_press].Get().Truth()) {
    s[v_active] = false;
  } else {
    s[v_active] = s[v_draw].Get().Truth() && !g[v_g_paused].Get().Truth();
  }
  if (!s[v_active].Get().Truth()) s[v_mouseover] = false;
  // Before a run has made the nest lists the row is empty.
  const Value list = Cell(ksl, v_g_stat, stat, kHero);
  const Value dice = list.IsUndefined() ? Value(0) : ksl.Call(f_ds_list_size, list);
  s[v_x] = g[v_g_die_row_xstart].Get() - dice * g[v_g_die_xstep].Get() - Value(plus ? 7 : 37);
}
