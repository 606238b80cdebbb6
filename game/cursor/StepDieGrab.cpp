// A die picked up with the pad: the confirm action drags it as the mouse does, and this phase
// turns the drag into navigation. At the grab it leaves an invisible placeholder at the die's home
// and puts the cursor on the fitting drop target (by the die's nest, else its colour, else the
// topmost); at the drop it clears up and puts the cursor back on the die; while carried, back (or
// a short wait with nowhere to drop) sends the die home through a forced release.
#include <algorithm>
#include <vector>

#include "game/cursor/NavigationStep.h"

KV_VARIABLE(gp_die_grabbed);
KV_VARIABLE(gp_die_OG);
KV_VARIABLE(gp_die_OG_nest);
KV_VARIABLE(gp_die_target);
KV_VARIABLE(gp_shuriken_autorelease_countdown);
KV_VARIABLE(gp_shuriken_autorelease_countdown_def);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_btn_autohover);
KV_VARIABLE(gp_cursor_extra);
KV_VARIABLE(gp_battle_last_dice_placed);
KV_VARIABLE(gp_battle_last_die);
KV_VARIABLE(dragged);
KV_VARIABLE(nest);
KV_VARIABLE(xnest);
KV_VARIABLE(ynest);
KV_VARIABLE(target);
KV_VARIABLE(color);
KV_VARIABLE(sprite_index);
KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_VARIABLE(y);
KV_VARIABLE(force_release);
KV_GLOBAL(dice_drafted);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(array_create);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(gp_battle_init_vars);

namespace cursor {
namespace {

constexpr int32_t kDraftComplete = 6;
constexpr int32_t kReleaseConfirm = 4;

bool DraftComplete(ksl::Context& ksl) { return ksl.global[v_dice_drafted].Get() == Value(kDraftComplete); }

void DestroyPlaceholder(ksl::Context& ksl) {
  const Value placeholder = ksl.self[v_gp_die_target].Get();
  if (Live(ksl, placeholder)) ksl.With(placeholder, [&] { ksl.Call(f_instance_destroy); });
}

// The die that follows the pointer now, recorded with its nest and a placeholder at its home.
void RecordTheDraggedDie(ksl::Context& ksl) {
  auto& s = ksl.self;
  const int32_t dice = InstanceCount(ksl, kObjDie);
  for (int32_t i = 0; i < dice; ++i) {
    const Value die = InstanceAt(ksl, kObjDie, i);
    const ksl::Target d = Of(die);
    if (!d[v_dragged].Get().Truth()) continue;
    s[v_gp_die_OG] = die;
    s[v_gp_die_OG_nest] = d[v_nest].Get();
    DestroyPlaceholder(ksl);
    const Value placeholder = ksl.Call(ksl_Script_instance_create, d[v_xnest].Get(), d[v_ynest].Get(), kObjSelectable);
    s[v_gp_die_target] = placeholder;
    const ksl::Target p = Of(placeholder);
    p[v_sprite_index] = d[v_sprite_index].Get();
    p[v_active] = false;
    p[v_visible] = false;
    return;
  }
}

// The drop targets from the top down; the cursor goes to the one at the die's nest, else at its
// colour, else the topmost.
void OntoADropTarget(ksl::Context& ksl, const Value& die) {
  std::vector<Value> targets;
  std::vector<double> ys;
  const int32_t dice = InstanceCount(ksl, kObjDie);
  for (int32_t i = 0; i < dice; ++i) {
    const Value d = InstanceAt(ksl, kObjDie, i);
    if (Of(d)[v_target].Get().Truth()) targets.push_back(d);
  }
  for (const Value& t : targets) ys.push_back(Of(t)[v_y].Get().Real());
  std::vector<size_t> order(targets.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ys[a] < ys[b]; });
  const double count = double(targets.size());
  const Value nest = Of(die)[v_nest].Get(), colour = Of(die)[v_color].Get();
  int32_t pick = -1;
  if (nest != Value(-1) && count > nest.Real()) {
    pick = nest.Int();
  } else if (count > colour.Real()) {
    pick = colour.Int();
  } else if (count > 0) {
    pick = 0;
  }
  if (pick >= 0) ksl.self[v_gp_current_btn] = targets[order[size_t(pick)]];
}

void Drop(ksl::Context& ksl) {
  auto& s = ksl.self;
  DestroyPlaceholder(ksl);
  const Value die = s[v_gp_die_OG].Get();
  if (Live(ksl, die)) {
    const Value homeNest = s[v_gp_die_OG_nest].Get();
    const bool backToTheDie = Of(die)[v_nest].Get() == homeNest || homeNest != Value(-1) || DraftComplete(ksl);
    if (backToTheDie) {
      if (s[v_gp_btn_autohover].Get() == Value(-1)) s[v_gp_current_btn] = die;
      if (DraftComplete(ksl)) {
        ksl.Call(ksl_Script_gp_battle_init_vars);
        s[v_gp_battle_last_dice_placed] = ksl.Call(f_array_create, 4, s[v_gp_cursor_extra].Get());
        s[v_gp_battle_last_die] = -1;
      }
    }
  }
  s[v_gp_die_OG] = -1;
  s[v_gp_die_OG_nest] = -1;
  s[v_gp_die_target] = -1;
  s[v_gp_die_grabbed] = false;
}

bool AnyDropTarget(ksl::Context& ksl) {
  const int32_t dice = InstanceCount(ksl, kObjDie);
  for (int32_t i = 0; i < dice; ++i) {
    if (Of(InstanceAt(ksl, kObjDie, i))[v_target].Get().Truth()) return true;
  }
  return false;
}

// Back, or the wait with nowhere to drop run out: the die goes home under a forced release.
void Carry(ksl::Context& ksl) {
  auto& s = ksl.self;
  const bool noTarget = !AnyDropTarget(ksl);
  if (noTarget) s[v_gp_shuriken_autorelease_countdown] -= 1;
  if (!s[v_gp_die_grabbed].Get().Truth()) return;
  if (!Pressed(ksl, kActBack) && !(noTarget && s[v_gp_shuriken_autorelease_countdown].Get() == Value(0))) return;
  const Value home = s[v_gp_die_target].Get();
  s[v_gp_current_btn] = home;
  CursorOnto(ksl, home);
  ksl.Instances(kObjGp)[v_force_release][kReleaseConfirm] = true;
  s[v_gp_shuriken_autorelease_countdown] = s[v_gp_shuriken_autorelease_countdown_def].Get();
}

}  // namespace

void DieGrabAndDrop(ksl::Context& ksl, StepLocals& step) {
  auto& s = ksl.self;
  if (!s[v_gp_die_grabbed].Get().Truth() && step.drag_active) {
    RecordTheDraggedDie(ksl);
    const Value die = s[v_gp_die_OG].Get();
    if (Live(ksl, die)) {
      OntoADropTarget(ksl, die);
      s[v_gp_shuriken_autorelease_countdown] = s[v_gp_shuriken_autorelease_countdown_def].Get();
      s[v_gp_die_grabbed] = true;
    }
  }
  if (s[v_gp_die_grabbed].Get().Truth() && !step.drag_active) {
    Drop(ksl);
  } else {
    Carry(ksl);
  }
}

}  // namespace cursor
