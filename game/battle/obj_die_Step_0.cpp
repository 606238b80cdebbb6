// obj_die, Step: a die's step, in order: its spawn delay, the preview and drop-target kinds, the
// stamina die's place beside its row, the overlay counters, the animation and its end action,
// then (unless anchored) whether the player may take it, the selectable parent's hover and press,
// the held die following the pointer until it is let go, its depth, and the flight.
#include <initializer_list>

#include "game/battle/BattleState.h"
#include "game/battle/DieStep.h"
#include "game/setup/AssetIndices.h"

// Moves a die on by one step through a chain of early exits: a waiting, preview or target die does
// its own small part and stops there, and an anchored one stops after its counters and animation.
// Animate settles the value before EndAnimation passes it on to the nest, and both run before
// MayTake, which needs to know whether an animation is still going. The result goes into active
// ahead of the inherited event, and position and depth are settled last. The helpers share the die
// through ksl.self.
KV_GLOBAL(g_die_row_xstart);
KV_GLOBAL(g_die_xstep);
KV_GLOBAL(g_stat);
KV_GLOBAL(g_paused);
KV_GLOBAL(relocate);
KV_GLOBAL(can_discard);
KV_GLOBAL(can);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_bait_tutorial);
KV_VARIABLE(spawn_delay);
KV_VARIABLE(colorblind);
KV_VARIABLE(depth);
KV_VARIABLE(target);
KV_VARIABLE(target_idle_delay);
KV_VARIABLE(target_frame);
KV_VARIABLE(target_anim_speed);
KV_VARIABLE(max_target_idle_delay);
KV_VARIABLE(target_despawn);
KV_VARIABLE(from_stamina);
KV_VARIABLE(alignment);
KV_VARIABLE(nest);
KV_VARIABLE(ind);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(ynest);
KV_VARIABLE(stamina_time);
KV_VARIABLE(debuff_time);
KV_VARIABLE(buff_time);
KV_VARIABLE(max_debuff_time);
KV_VARIABLE(slade_debuff_time);
KV_VARIABLE(slade_debuff_reverse);
KV_VARIABLE(max_slade_debuff_time);
KV_VARIABLE(frame);
KV_VARIABLE(max_frame);
KV_VARIABLE(reverse);
KV_VARIABLE(sprite);
KV_VARIABLE(state);
KV_VARIABLE(value);
KV_VARIABLE(next_value);
KV_VARIABLE(boss_reroll);
KV_VARIABLE(rerolled);
KV_VARIABLE(visible);
KV_VARIABLE(alarm);
KV_VARIABLE(anim_speed);
KV_VARIABLE(anchored);
KV_VARIABLE(active);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(locked);
KV_VARIABLE(fishnet);
KV_VARIABLE(wait);
KV_VARIABLE(type);
KV_VARIABLE(current_text);
KV_VARIABLE(color);
KV_VARIABLE(dragged);
KV_VARIABLE(AI_anim);
KV_FUNCTION(event_inherited);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(floor);

KV_DECLARE_SCRIPT(die_delete);
KV_DECLARE_SCRIPT(die_update);
KV_DECLARE_SCRIPT(die_in_nest);
KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(get_die_sprite);
KV_DECLARE_SCRIPT(get_stat_value);
KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);
KV_DECLARE_SCRIPT(mouse_btn_released);

using ksl::Value;
using namespace battle;

namespace {

// Lower depths draw in front: the preview dice lie before the held die, and the held die before
// the battle overlay at -25 and the resting dice.
constexpr int32_t kPreviewDepth = -10000002;
constexpr int32_t kHeldDepth = -10000;
constexpr int32_t kStaminaDieGap = 22;
constexpr int32_t kDespawnEffect = 78;
using namespace assets;
constexpr int32_t kPickOneOfThree = -3;
constexpr int32_t kTakingOverWait = -2;
constexpr int32_t kDialogOfLocks = 70;  // its text 4 holds the hero's dice still

bool Is(const Value& v, int32_t n) { return v == Value(n); }

// A drop target pulses (up to frame 4, back to 2, a rest, again) and, once let go, plays its
// first frames backwards and goes.
void AnimateTarget(ksl::Context& ksl) {
  auto& d = ksl.self;
  const Value speed = d[v_target_anim_speed].Get();
  if (d[v_target_idle_delay].Get() != Value(0)) {
    d[v_target_idle_delay] -= 1;
  } else if (d[v_target_frame].Get() < Value(4) * speed) {
    d[v_target_frame] += 1;
  } else {
    d[v_target_frame] = Value(2) * speed;
    d[v_target_idle_delay] = d[v_max_target_idle_delay].Get();
  }
  // A negative target_despawn means the target stays. From 0 up it overrides the pulse: a start of
  // 2 shows counts 2, 1 and 0 in three steps, and the target goes on the third.
  if (d[v_target_despawn].Get() < Value(0)) return;
  d[v_target_frame] = d[v_target_despawn].Get();
  d[v_target_despawn] -= 1;
  if (Is(d[v_target_despawn].Get(), -1)) {
    // The nest entry is removed while the instance still exists, the same order as in Alarm 0.
    ksl.Call(ksl_Script_die_delete);
    ksl.Call(f_instance_destroy);
  }
}

void CountEffects(ksl::Context& ksl) {
  auto& d = ksl.self;
  if (d[v_stamina_time].Get() != Value(0)) d[v_stamina_time] -= 1;
  const Value cap = d[v_max_debuff_time].Get();
  for (const ksl::Name* counter : {&v_debuff_time, &v_buff_time}) {
    // Zero means the effect is off and is never counted up, so a badge starts only when other code
    // sets its counter above zero. It then climbs to the cap and holds.
    const Value t = d[*counter].Get();
    if (t != Value(0) && t < cap) d[*counter] += 1;
  }
  const Value slade = d[v_slade_debuff_time].Get();
  // The badge holds at the cap shared with the other two until slade_debuff_reverse lets it run
  // on. With a cap of 20 and a maximum of 40 it passes 21 to 39, and at 40 becomes 0, which takes
  // it off the die.
  if (slade != Value(0) && (slade < cap || d[v_slade_debuff_reverse].Get().Truth())) {
    d[v_slade_debuff_time] += 1;
    if (d[v_slade_debuff_time].Get() == d[v_max_slade_debuff_time].Get()) d[v_slade_debuff_time] = 0;
  }
}

void EndAnimation(ksl::Context& ksl, const Value& ended) {
  auto& d = ksl.self;
  auto update = [&](const Value& value) {
    ksl.Call(ksl_Script_die_update, d[v_nest].Get(), d[v_ind].Get(), value, d[v_alignment].Get());
  };
  if (ended == Value("_reroll")) {
    // A die in the tray has no nest entry to update, and it is not marked as rerolled either.
    if (d[v_nest].Get() < Value(0)) return;
    // A boss reroll uses up its own flag and leaves rerolled alone, so the player's reroll by
    // pressing the die, which refuses rerolled dice, stays available.
    if (d[v_boss_reroll].Get().Truth()) {
      d[v_boss_reroll] = false;
    } else {
      d[v_rerolled] = true;
    }
    if (ksl.Call(ksl_Script_die_in_nest).Truth()) update(d[v_next_value].Get());
  } else if (ended == Value("_reroll_no_update")) {
    d[v_rerolled] = true;
    update(d[v_value].Get());
  } else if (ended == Value("_degrade")) {
    ksl.Call(f_show_debug_message, "degrading");
    update(d[v_value].Get());
    // A die worn down to 0 disappears, except the base die at index 0, which stays in its nest
    // showing 0. Animate has already cleared the state, so the animation started here is not
    // wiped.
    if (d[v_ind].Get() >= Value(1) && Is(d[v_value].Get(), 0)) ksl.Call(ksl_Script_die_anim, "_despawn");
  } else if (ended == Value("_despawn")) {
    d[v_visible] = false;
    const Value speed = d[v_anim_speed].Get();
    // The die stays alive but invisible until Alarm 0 destroys it, one step after the effect's
    // length: 8 frames at speed 2 give 17.
    d[v_alarm][0] = ksl.Call(f_sprite_get_number, kDespawnEffect) * speed + Value(1);
    ksl.Call(ksl_Script_vfx_create, d[v_x].Get(), d[v_y].Get(), kDespawnEffect, speed);
  } else if (ended == Value("_spawn")) {
    // A spawn animation played backwards is a way of leaving, so the die goes when it ends.
    if (d[v_reverse].Get() < Value(0)) ksl.Call(f_instance_destroy);
  } else if (ended == Value("_frozen")) {
    d[v_state] = "_frozen";
    // Parked one short of the end, a forward animation reaches max_frame again on the next step
    // and is parked anew, so the die holds this frame. As the frame is not negative, the die also
    // counts as animating and a hero cannot take it.
    d[v_frame] = d[v_max_frame] - Value(1);
    d[v_sprite] = ksl.Call(ksl_Script_get_die_sprite);
  }
}

// The frame counter moves by `reverse`; past `max_frame` the animation ends, its face taken.
void Animate(ksl::Context& ksl) {
  auto& d = ksl.self;
  // A negative frame means that no animation is running, and it is not advanced.
  if (d[v_frame].Get() >= Value(0)) d[v_frame] += d[v_reverse].Get();
  const Value frame = d[v_frame].Get();
  const Value last = d[v_max_frame].Get();
  const Value direction = d[v_reverse].Get();
  // max_frame is the end in either direction: forward to 12, the step from 11 to 12 ends it;
  // backward to 0, the step from 1 to 0 does.
  if (!((frame >= last && direction > Value(0)) || (frame <= last && direction < Value(0)))) return;
  // The state is kept aside and cleared before EndAnimation, which needs the old name and may
  // start the next animation.
  const Value ended = d[v_state].Get();
  d[v_frame] = -1;
  d[v_sprite] = -1;
  // A next_value of -1 means the animation changes no face.
  if (!Is(d[v_next_value].Get(), -1)) d[v_value] = d[v_next_value].Get();
  d[v_state] = "";
  EndAnimation(ksl, ended);
}

bool LockingDialogOpen(ksl::Context& ksl) {
  bool open = false;
  ksl.With(kObjDialog, [&] {
    open = open || (Is(ksl.self[v_type].Get(), kDialogOfLocks) && Is(ksl.self[v_current_text].Get(), 4));
  });
  return open;
}

// Whether the player may take the die this step: no animation, then the side's rules.
bool MayTake(ksl::Context& ksl) {
  auto& d = ksl.self;
  auto& g = ksl.global;
  bool active = d[v_frame].Get() < Value(0);
  // This makes the function more than a query, so call it once a step: 2 counts are one frame of
  // the hover highlight.
  if (active) d[v_mouseover_time] += 2;
  const Value wait = FirstField(ksl, kObjBattle, v_wait);
  const bool paused = g[v_g_paused].Get().Truth();
  const bool relocating = g[v_relocate].Get().Truth();
  if (Is(d[v_alignment].Get(), kHero)) {
    // A pause holds the hero's dice, except while one of three is being picked.
    if (paused && !Is(wait, kPickOneOfThree)) active = false;
    if (relocating) active = false;
    if (d[v_locked].Get().Truth() || d[v_fishnet].Get().Truth()) active = false;
    if (LockingDialogOpen(ksl)) active = false;
  } else {
    const bool mayTakeEnemys = g[v_can_discard].Get().Truth() || g[v_can].Get().Truth();
    if (!(mayTakeEnemys && (!paused || Is(wait, kTakingOverWait)))) active = false;
    // Comes last so that relocating wins over the animation and pause tests above; the hero's own
    // dice are held meanwhile.
    if (relocating) active = true;
  }
  return active;
}

// The tutorials' steps that hold some dice still.
bool TutorialHolds(ksl::Context& ksl) {
  auto& d = ksl.self;
  const Value colour = d[v_color].Get();
  const Value nest = d[v_nest].Get();
  const Value ind = d[v_ind].Get();
  if (Is(ksl.global[v_g_tutorial_progression].Get(), 2)) {
    const Value s = ksl.Call(ksl_Script_get_stat_value, kDef, kHero);
    const bool six = Is(d[v_value].Get(), 6);
    // With DEF at 2 only a 6 can be moved, and with DEF at 3 only a die that is not a 6.
    if ((!six && Is(s, 2)) || (six && Is(s, 3))) return true;
  }
  const Value bait = ksl.global[v_g_bait_tutorial].Get();
  // In these steps the dice already in a nest are held and those in the tray stay free.
  if ((Is(bait, 1) || Is(bait, 4) || Is(bait, 5) || Is(bait, 7)) && !Is(nest, -1)) return true;
  // Only colour 1 may move here, and within nest 1 only from index 2 up.
  if (Is(bait, 2) && (!Is(colour, 1) || (ind < Value(2) && Is(nest, 1)))) return true;
  if (Is(bait, 6) && !Is(colour, 1)) return true;
  if (Is(bait, 3) && (!Is(colour, 1) || (Is(nest, 0) && Is(ind, 3)))) return true;
  return false;
}

int32_t RestingDepth(const Value& colour) {
  if (Is(colour, kSta)) return -19;
  if (Is(colour, kAcc)) return -21;
  return -20;
}

}  // namespace

KV_OBJECT_EVENT(obj_die, Step, 0) {
  auto& d = ksl.self;
  // The step that brings the delay to 0 still returns, so a delay of 3 skips three whole steps.
  if (d[v_spawn_delay].Get() != Value(0)) {
    d[v_spawn_delay] -= 1;
    return;
  }
  if (d[v_colorblind].Get().Truth()) {
    d[v_depth] = kPreviewDepth;
    return;
  }
  if (d[v_target].Get().Truth()) {
    AnimateTarget(ksl);
    return;
  }
  if (d[v_from_stamina].Get().Truth() && Is(d[v_alignment].Get(), kHero)) {
    const Value row = Cell(ksl, v_g_stat, Index(d[v_nest].Get()), kHero);
    // Worked out anew each step, so the die keeps its place as the row grows: a start of 200, 3
    // dice and a spacing of 10 give 200 - 30 - 22 = 148. The nest must be a real one here, since
    // it indexes the stat table.
    d[v_x] = ksl.global[v_g_die_row_xstart] - ksl.Call(f_ds_list_size, row) * ksl.global[v_g_die_xstep].Get() -
             Value(kStaminaDieGap);
    d[v_y] = d[v_ynest].Get();
  }
  CountEffects(ksl);
  Animate(ksl);
  if (d[v_anchored].Get().Truth()) return;

  // MayTake stands first because && may skip the right side, and its hover count has to advance
  // whatever the tutorial says.
  d[v_active] = MayTake(ksl) && !TutorialHolds(ksl);
  ksl.Call(f_event_inherited);
  if (Is(d[v_mouseover_time].Get(), 0)) ksl.Call(ksl_Script_sound_play, kSoundPage);

  if (d[v_dragged].Get().Truth()) {
    d[v_x] = ksl.Call(f_floor, ksl.Call(ksl_Script_get_mouse_x));
    d[v_y] = ksl.Call(f_floor, ksl.Call(ksl_Script_get_mouse_y));
    d[v_depth] = kHeldDepth;
    // The release is handled after the die has moved to the pointer, so ReleaseDie finds it where
    // it was let go.
    if (ksl.Call(ksl_Script_mouse_btn_released, 1).Truth()) ReleaseDie(ksl);
  } else {
    d[v_depth] = RestingDepth(d[v_color].Get());
  }
  // A positive AI_anim marks a die in flight; Alarm 7 starts one by setting it together with the
  // start and target points.
  if (d[v_AI_anim].Get() > Value(0)) FlyDie(ksl);
}
