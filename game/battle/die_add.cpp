// die_add(nest, value, side): on a die, files it at the end of the side's nest list with its
// contribution (the face where the colour fits, else 1, or 0 for a face of 1; 0 while it
// animates; -1 for a faceless die behind the base die), moves it to its place and changes the
// stat. The nest's first entry is the base die, which leaves the stat as it is.
#include "game/battle/BattleState.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_stat);
KV_GLOBAL(g_character_class);
KV_GLOBAL(challenge);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_pink_dice_tip);
KV_VARIABLE(alarm);
KV_VARIABLE(next_color);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(anchored);
KV_VARIABLE(slade_debuff_time);
KV_VARIABLE(state);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xnest);
KV_VARIABLE(ynest);
KV_VARIABLE(ind);
KV_VARIABLE(die_picked_time);
KV_VARIABLE(time);
KV_VARIABLE(anim_speed);
KV_VARIABLE(inc);
KV_FUNCTION(ds_list_add);
KV_FUNCTION(ds_list_size);

KV_DECLARE_SCRIPT(die_init);
KV_DECLARE_SCRIPT(die_in_nest);
KV_DECLARE_SCRIPT(update_stat_value);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kSladeClass = 2;
constexpr int32_t kOrbAlarm = 4;

// The dialogue pointer of a tip fades out.
void FadePointer(ksl::Context& ksl) {
  ksl.self[v_time] = Value(1) - ksl.self[v_anim_speed];
  ksl.self[v_inc] = -1;
}

}  // namespace

KV_SCRIPT(die_add) {
  auto& s = ksl.self;
  const Value nest = args[0];
  Value value = args[1];
  const Value side = args[2];
  ksl.Call(ksl_Script_die_init, nest, side);
  if (value != Value(0) && !ksl.Call(ksl_Script_die_in_nest, nest, false).Truth()) {
    value = value == Value(1) ? 0 : 1;
  }
  s[v_alarm][kOrbAlarm] = 1;
  const Value next = s[v_next_color].Get();
  const Value c = next != Value(-1) ? next : s[v_color].Get();
  if (ksl.global[v_g_character_class].Get() == Value(kSladeClass) && side == Value(kHero) && c == Value(1) &&
      value != Value(0) && !ksl.global[v_challenge].Get().Truth()) {
    value = 1;
    if (!s[v_anchored].Get().Truth() && nest == Value(kDef)) s[v_slade_debuff_time] = 1;
  }
  if (s[v_state].Get() != Value("")) value = 0;
  s[v_x] = s[v_xnest].Get();
  s[v_y] = s[v_ynest].Get();

  const Value list = Cell(ksl, v_g_stat, Index(nest), Index(side));
  const bool faced = s[v_value].Get() != Value(0) || s[v_ind].Get() == Value(0);
  ksl.Call(f_ds_list_add, list, faced ? value : Value(-1));
  if (ksl.Call(f_ds_list_size, list) == Value(1)) return Value();

  ksl.Call(ksl_Script_update_stat_value, nest, side, value);
  if (s[v_value].Get() != Value(0)) {
    ksl.With(kObjControl, [&] {
      if (At(ksl.self[v_die_picked_time].Get(), Index(nest), Index(side)) == Value(0)) {
        ksl.self[v_die_picked_time][Index(nest)].SetInner(Index(side), 1);
      }
    });
  }
  const Value colour = s[v_color].Get();
  if (ksl.global[v_g_tutorial_progression].Get() == Value(11) && colour == Value(4)) {
    ksl.With(kObjDialogPointer, [&] { FadePointer(ksl); });
  }
  if (!ksl.global[v_g_pink_dice_tip].Get().Truth() && colour == Value(5)) {
    ksl.With(kObjDialogPointer, [&] {
      ksl.global[v_g_pink_dice_tip] = true;
      FadePointer(ksl);
    });
  }
  return Value();
}
