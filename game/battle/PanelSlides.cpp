// The battle Step's head-up upkeep: the stats, wound and (first tutorial) inventory panels slide
// into place along the pick curve, their widgets moving with them; the trap cues under the
// combatants come into view, loop, spring and close; the enemy passive the showcase presents is
// highlighted; the shutter sound plays once as the opening shutters pass 0.8.
#include "game/battle/BattleController.h"
#include "game/battle/BattleState.h"
#include "game/setup/ObjectIndices.h"

// Three per-frame steps work on the battle instance's timers and flags. SlidePanels advances the
// timers, turns them into panel positions through the shared curve, and then places the widgets
// from those positions, so panel and widgets move in the same frame. AnimateTrapCues gathers this
// frame's requests, runs one cue per side and clears the requests again.
// HighlightPassiveAndShutterSound marks the presented passive's icon and plays a sound guarded by
// a flag.
KV_DECLARE_SCRIPT(sound_play);

KV_GLOBAL(g_AI_pick_curve);
KV_GLOBAL(g_stats_section_y);
KV_GLOBAL(g_wounds_section_x);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_wound_is_a_trap);
KV_GLOBAL(g_pointer);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_character_name);
KV_GLOBAL(challenge);
KV_VARIABLE(stats_time);
KV_VARIABLE(stats_anim_speed);
KV_VARIABLE(wounds_time);
KV_VARIABLE(wounds_anim_speed);
KV_VARIABLE(wounds_inc);
KV_VARIABLE(inv_time);
KV_VARIABLE(inv_anim_speed);
KV_VARIABLE(anchored);
KV_VARIABLE(ynest);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(mouseover);
KV_VARIABLE(wait);
KV_VARIABLE(current_state);
KV_VARIABLE(trap_is_active_enemy);
KV_VARIABLE(trap_is_active_player);
KV_VARIABLE(trap_visual_active);
KV_VARIABLE(player_trap_visual_active);
KV_VARIABLE(enemy_trap_frame);
KV_VARIABLE(player_trap_frame);
KV_VARIABLE(hud_trap_time);
KV_VARIABLE(hud_trap_time_player);
KV_VARIABLE(hud_trap_time_max);
KV_VARIABLE(shutters_time);
KV_VARIABLE(shutters_played);
KV_VARIABLE(hud_passives_display);
KV_VARIABLE(hud_passives_countdown);
KV_VARIABLE(hud_passives_index);
KV_VARIABLE(hud_enemy_passives);
KV_VARIABLE(hud_show_description);
KV_VARIABLE(hud_triggered);
KV_VARIABLE(highlighted);
KV_VARIABLE(id);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(audio_sound_pitch);
KV_FUNCTION(string_pos);
KV_FUNCTION(array_length);
KV_FUNCTION(instance_exists);

using ksl::Value;

namespace battle {
namespace {

using namespace assets;
constexpr int32_t kStatButton = 117;
constexpr int32_t kBottomBarButton = 128;
// Panel x for hero and enemy, in that order, since the arrays are indexed by kHero and kEnemy.
constexpr double kWoundsHidden[2] = {-100, 580};
constexpr double kWoundsShown[2] = {14, 466};

// A timer between 0 and 1 (exclusive) moves on by its step.
void Advance(ksl::Context& ksl, const ksl::Name& timer, const Value& step) {
  // A timer at 0 stays there until something else gives it a first push. The last step is not
  // clamped: 0.95 + 0.1 leaves 1.05, which is what the curve then receives. With a negative step
  // the timer runs back and stops at or below 0.
  const Value t = ksl.self[timer].Get();
  if (t > Value(0) && t < Value(1)) ksl.self[timer] = t + step;
}

Value Curve(ksl::Context& ksl, const ksl::Name& timer) {
  return ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), ksl.self[timer].Get());
}

// x of a widget of a wound panel: its shown place moved with its side's panel.
Value OnWoundPanel(ksl::Context& ksl, const Value& sections) {
  // Any alignment other than the enemy's counts as the hero's. A hero widget with xstart 30 is at
  // 30 - 14 - 100 = -84 while the panel is hidden and at 30 once it is shown.
  const int32_t a = ksl.self[v_alignment].Get().Int() == kEnemy ? kEnemy : kHero;
  return ksl.self[v_xstart].Get() - Value(kWoundsShown[a]) + At(sections, a);
}

// One side's trap cue: F the frame shown, V requested, A springing, T the springing's time.
struct TrapCue {
  // The names are held by reference, so one routine can read and write either side's variables.
  const ksl::Name& frame;
  const ksl::Name& visual;
  const ksl::Name& active;
  const ksl::Name& time;
  bool hero;
};

// Frame -1 means hidden. Frames 0 to 5 bring the cue in, 5 to 28 loop, and 28 to 32 close it.
void AnimateCue(ksl::Context& ksl, const TrapCue& cue) {
  auto& s = ksl.self;
  const bool requested = s[cue.visual].Get().Truth();
  // Takes a hidden cue from -1 to 0, so it passes the next test and animates in this same call.
  if (requested && s[cue.frame].Get() < Value(0)) s[cue.frame] += 1;
  if (!(s[cue.frame].Get() >= Value(0))) return;
  const bool springing = s[cue.active].Get().Truth();
  // Springing keeps the loop going without a request until its time is up.
  if (requested || (springing && s[cue.time].Get() < s[v_hud_trap_time_max].Get())) {
    s[cue.frame] += 0.3;
    if (s[cue.frame].Get() > Value(28)) s[cue.frame] = 5;
    if (!springing) return;
    // Time stands at 0 for one call of a springing, so the sound starts once. If a request left
    // the time at -1, the first springing call lifts it to 0 and the sound comes with the next.
    if (s[cue.time].Get() == Value(0)) {
      constexpr int32_t kSpringSound = 44;
      ksl.Call(ksl_Script_sound_play, kSpringSound);
      ksl.Call(f_audio_sound_pitch, kSpringSound, 0.5);
    }
    s[cue.time] += 1;
    // A sprung cue vanishes at once, without the closing frames.
    if (s[cue.time].Get() == s[v_hud_trap_time_max].Get()) s[cue.frame] = -1;
    return;
  }
  s[cue.frame] += 0.3;
  // The hero's cue jumps straight to closing, while the enemy's first plays out its loop. From
  // frame 10 the hero's is gone after 15 calls, the enemy's after 74.
  if (cue.hero && s[cue.frame].Get() < Value(28)) s[cue.frame] = 28;
  if (s[cue.frame].Get() > Value(32)) s[cue.frame] = -1;
}

}  // namespace

void SlidePanels(ksl::Context& ksl) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  Advance(ksl, v_stats_time, s[v_stats_anim_speed].Get());
  // wounds_inc scales the step and gives it its direction, so the same timer can open or close the
  // wound panels.
  Advance(ksl, v_wounds_time, s[v_wounds_anim_speed].Get() * s[v_wounds_inc].Get());
  Advance(ksl, v_inv_time, s[v_inv_anim_speed].Get());

  g[v_g_stats_section_y] = Value(kStatsHiddenY) + Value(kStatsShownY - kStatsHiddenY) * Curve(ksl, v_stats_time);
  // The distance from the shown place, 0 once the panel has arrived. The widgets' ystart and ynest
  // are thus their places on the shown panel.
  const Value d = g[v_g_stats_section_y].Get() - Value(kStatsShownY);
  ksl.With(kObjDie, [&] {
    // Dice that are not anchored keep their own y.
    if (ksl.self[v_anchored].Get().Truth()) ksl.self[v_y] = ksl.self[v_ynest].Get() + d;
  });
  ksl.With(kObjStaminaBtn, [&] { ksl.self[v_y] = ksl.self[v_ystart].Get() + d; });
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kStatButton)) ksl.self[v_y] = ksl.self[v_ystart].Get() + d;
  });

  const Value w = Curve(ksl, v_wounds_time);
  for (int32_t i = kHero; i <= kEnemy; ++i) {
    // Halfway along the curve the hero's panel is at -100 + 57 = -43 and the enemy's at 580 - 57 =
    // 523.
    g[v_g_wounds_section_x][i] = Value(kWoundsHidden[i]) + Value(kWoundsShown[i] - kWoundsHidden[i]) * w;
  }
  // Read after the loop, so the widgets get this frame's positions.
  const Value sections = g[v_g_wounds_section_x].Get();
  const bool challenge = g[v_challenge].Get().Truth();
  ksl.With(kObjWoundBtn, [&] { ksl.self[v_x] = OnWoundPanel(ksl, sections); });
  ksl.With(kObjHearts, [&] {
    ksl.self[v_x] = OnWoundPanel(ksl, sections);
    ksl.self[v_y] = ksl.self[v_ystart].Get();
  });
  ksl.With(kObjStatusEffect, [&] {
    ksl.self[v_x] = OnWoundPanel(ksl, sections);
    ksl.self[v_y] = challenge ? Value(220) : ksl.self[v_ystart].Get();
  });
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kBottomBarButton)) {
      // 466 is the enemy panel's shown x, so these buttons travel with that panel.
      ksl.self[v_x] = ksl.self[v_xstart].Get() - Value(466) + At(sections, kEnemy);
    }
  });

  // Everything below runs only at tutorial step 1; upkeep for every battle belongs above this
  // return.
  if (g[v_g_tutorial_progression].Get() != Value(1)) return;
  const Value v = Curve(ksl, v_inv_time);
  ksl.With(kObjInvBtn, [&] { ksl.self[v_y] = ksl.self[v_ystart].Get() + Value(102) * v; });
}

void AnimateTrapCues(ksl::Context& ksl) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  const bool challenge = g[v_challenge].Get().Truth();
  const Value traps = g[v_g_wound_is_a_trap].Get();
  const Value pointers = g[v_g_pointer].Get();
  // The enemy's cue is requested while its pointer rests on a trap that is not yet springing.
  if (!challenge && At(traps, kEnemy, At(pointers, kEnemy).Int()).Truth() && !s[v_trap_is_active_enemy].Get().Truth()) {
    s[v_trap_visual_active] = true;
    s[v_hud_trap_time] = -1;
  }
  Value hovered(-1);
  ksl.With(kObjWoundBtn, [&] {
    if (ksl.self[v_mouseover].Get().Truth() && ksl.self[v_alignment].Get() == Value(kHero)) {
      hovered = ksl.self[v_type].Get();
    }
  });
  // While paused or waiting, the hero's own pointer replaces the mouse. Otherwise -1 means no
  // wound is hovered, and the test below keeps it from being used as an index.
  if (g[v_g_paused].Get().Truth() || s[v_wait].Get() > Value(0)) hovered = At(pointers, kHero);
  if (!challenge && hovered != Value(-1) && At(traps, kHero, hovered.Int()).Truth() &&
      !s[v_trap_is_active_player].Get().Truth()) {
    s[v_player_trap_visual_active] = true;
    s[v_hud_trap_time_player] = -1;
  }
  // string_pos answers 0 when the text is absent. This has to come after the request above in
  // order to cancel it.
  if (ksl.Call(f_string_pos, "_death", At(s[v_current_state].Get(), kEnemy)) > Value(0)) s[v_trap_visual_active] = false;
  // Until the shutters' time is 0 the cues hold their frames, yet the requests are still dropped
  // below.
  if (FirstField(ksl, kObjControl, v_shutters_time) == Value(0)) {
    AnimateCue(ksl, {v_enemy_trap_frame, v_trap_visual_active, v_trap_is_active_enemy, v_hud_trap_time, false});
    AnimateCue(ksl, {v_player_trap_frame, v_player_trap_visual_active, v_trap_is_active_player, v_hud_trap_time_player, true});
  }
  s[v_trap_visual_active] = false;
  s[v_player_trap_visual_active] = false;
}

void HighlightPassiveAndShutterSound(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value index = s[v_hud_passives_index].Get();
  const Value passives = s[v_hud_enemy_passives].Get();
  // The length test comes before the lookup, so an index past the last passive highlights nothing.
  if (s[v_hud_passives_display].Get().Truth() && s[v_hud_passives_countdown].Get() <= Value(0) &&
      index < ksl.Call(f_array_length, passives)) {
    const Value icon = At(passives, index.Int());
    // The slot may be undefined or its instance already gone, so both are checked before the icon
    // is used.
    if (!icon.IsUndefined() && ksl.Call(f_instance_exists, icon).Truth() && At(s[v_hud_show_description].Get(), index.Int()).Truth() &&
        !At(s[v_hud_triggered].Get(), index.Int()).Truth()) {
      ksl.With(kObjStatusEffect, [&] {
        if (ksl.self[v_alignment].Get() == Value(kEnemy) && ksl.self[v_id].Get() == icon) ksl.self[v_highlighted] = true;
      });
    }
  }
  if (s[v_shutters_played].Get().Truth()) return;
  const bool dummy = At(ksl.global[v_g_character_name].Get(), kEnemy) == Value("dummy");
  ksl.With(kObjControl, [&] {
    // A time of 0.85 is left for a later call, 0.79 passes. Without a control instance the flag
    // stays unset and the next call tries again.
    if (!(ksl.self[v_shutters_time].Get() <= Value(0.8))) return;
    // Inside With, self is the control instance, so the battle's flag is reached through other. It
    // is set against the dummy too, where the sound is left out.
    ksl.other[v_shutters_played] = true;
    if (!dummy) ksl.Call(ksl_Script_sound_play, 150);
  });
}

}  // namespace battle
