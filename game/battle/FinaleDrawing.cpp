// The last battle's finale as the enemy's pass paints it: the necromancer standing in Greed's
// place dies in a long animation with its sound cues and shakes, explodes into pixels, two
// transitions play, and Greed enters; and the letterbox bars that frame Greed's death. The
// battle's Step runs the clock (finale_timer); each stage here reads it and resets it on a change.
#include <algorithm>
#include <cmath>

#include "game/battle/BattleDraw.h"

// FinaleStage picks a function by finale_state, and that function fills the Pass with a sprite,
// frame, position and shadow for the caller to paint. The stages run 0, 1, 3, 4, 5, and NewStage
// makes each change. Cues test the timer for exact values, so each value has to be drawn once: a
// skipped one loses its cue and a repeated one plays it twice. The frame counters advance as the
// stages are drawn, so a second pass in a step would speed the animation up.
KV_VARIABLE(current_state);
KV_VARIABLE(finale_state);
KV_VARIABLE(finale_timer);
KV_VARIABLE(finale_frame);
KV_VARIABLE(finale_necro_frame);
KV_VARIABLE(finale_factor);
KV_VARIABLE(finale_ext1);
KV_VARIABLE(finale_ext2);
KV_VARIABLE(finale_ext3);
KV_VARIABLE(finale_dialog_ended);
KV_VARIABLE(finale_explosion_frame);
KV_VARIABLE(finale_bars_h);
KV_VARIABLE(finale_bars_y);
KV_VARIABLE(preboss_wait);
KV_GLOBAL(g_character_name);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(get_shadow_yshift);
KV_DECLARE_SCRIPT(set_screenshake);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(bgm_set_fade);
KV_DECLARE_SCRIPT(set_anim_state);

using ksl::Value;

namespace battle_draw {
namespace {

constexpr int32_t kSprNecroDeath = 827;
constexpr int32_t kSprTransition1 = 84;
constexpr int32_t kSprTransition2 = 690;
constexpr int32_t kSprGreedEnters = 917;
constexpr int32_t kFinaleDialog = 88;
constexpr double kStep = 1.0 / 6;
constexpr double kTransitionRate = 1.9625;

// This reaches only dialogs that exist, so Stage1 calls it after dialog_create, with -2; Stage5
// later sets 0.
void SetDialogsWait(ksl::Context& ksl, int32_t wait) {
  ksl.With(battle::kObjDialog, [&] { ksl.self[v_preboss_wait] = wait; });
}

// The timer is lost here, so a stage that still has cues to test reads it beforehand, as Stage3
// and Stage4 do.
void NewStage(ksl::Context& ksl, int32_t stage) {
  ksl.self[v_finale_timer] = 0;
  ksl.self[v_finale_state] = stage;
  ksl.self[v_finale_frame] = 0;
}

double NecroShadow(ksl::Context& ksl, double y) {
  return ksl.Call(ksl_Script_get_shadow_yshift, "necromancer", y).Real();
}

void StandingNecromancer(ksl::Context& ksl, const Event& ev, Pass& p) {
  p.sprite = CombatantSprite(ksl, "necromancer", ksl.self[v_current_state][battle::kEnemy].Get());
  p.shadowOffset = NecroShadow(ksl, ev.scroll.y);
}

void Stage0(ksl::Context& ksl, const Event& ev, Pass& p) {
  p.baseX = -ev.scroll.x;
  p.baseY = 0;
  StandingNecromancer(ksl, ev, p);
  if (Num(ksl.self[v_finale_timer]) == Num(ksl.self[v_finale_ext1])) NewStage(ksl, 1);
}

void Stage1Cues(ksl::Context& ksl, double timer) {
  switch (int32_t(timer)) {
    case 18: Sound(ksl, 90); break;
    case 84: Sound(ksl, 57); break;
    case 180:
      Sound(ksl, 166);
      ksl.Call(ksl_Script_set_screenshake, 2, 6);
      break;
    case 270:
      // If the clock stood still at 270 during the talk, each draw would open another dialog.
      ksl.self[v_finale_timer] = 271;  // the conversation starts once
      ksl.Call(ksl_Script_dialog_create, kFinaleDialog);
      SetDialogsWait(ksl, -2);
      break;
    case 300:
      Sound(ksl, 169);
      Sound(ksl, 144);
      break;
    case 340: Sound(ksl, 177); break;
    case 402:
      Sound(ksl, 30);
      Sound(ksl, 14);
      ksl.Call(ksl_Script_set_screenshake, 2, 1);
      break;
    case 426:
      ksl.self[v_finale_explosion_frame] = 0;
      Sound(ksl, 29);
      Sound(ksl, 61);
      ksl.Call(ksl_Script_set_screenshake, 40, 2);
      ksl.Call(f_event_user, 14);  // the necromancer's pixel death
      ksl.Call(ksl_Script_bgm_set_fade, 0, 0.0015);
      break;
    default: break;
  }
}

// The necromancer's death: it holds at its frame 22 until the conversation has ended.
void Stage1(ksl::Context& ksl, const Event& ev, Pass& p) {
  auto& s = ksl.self;
  const double necro = Num(s[v_finale_necro_frame]);
  if (necro < 2) {
    StandingNecromancer(ksl, ev, p);
  } else {
    p.sprite = kSprNecroDeath;
    const double last = ksl.Call(f_sprite_get_number, kSprNecroDeath).Real() - 1;
    // The first two units of the counter show the standing picture, so 15.5 gives frame 13. The
    // inner max keeps the bounds in order should the sprite report no frames.
    p.frame = std::clamp(std::floor(necro - 2), 0.0, std::max(0.0, last));
    p.shadowOffset = NecroShadow(ksl, ev.scroll.y / 2) + (p.frame >= 11 ? 5 : 0);
  }
  s[v_finale_frame] = Num(s[v_finale_frame]) + kStep;
  // The counter gains 1/6 a draw and stops at about 24, which is frame 22, unless the conversation
  // is over.
  if (necro - 2 < 22 || s[v_finale_dialog_ended].Get().Truth()) s[v_finale_necro_frame] = necro + kStep;
  p.baseX = -ev.scroll.x;
  p.baseY = -ev.scroll.y;
  const double timer = Num(s[v_finale_timer]);
  if (timer >= 306 + Num(s[v_finale_ext2])) {
    p.baseX = -10000000000.0;  // off the screen
    // With both extras at 0 he vanishes at 306 and the stage changes at 366. The change is tested
    // only once he is gone, so 366 + ext3 must not be less than 306 + ext2, and ext3 must be at
    // least 60 for the cue at 426 to play.
    if (timer == 366 + Num(s[v_finale_ext3])) NewStage(ksl, 3);
  }
  Stage1Cues(ksl, timer);
}

void Stage3(ksl::Context& ksl, Event& ev, Pass& p) {
  auto& s = ksl.self;
  p.sprite = kSprTransition1;
  p.baseX = -2 - ev.scroll.x;
  p.baseY = -ev.scroll.y;
  p.frame = Num(s[v_finale_frame]) * kTransitionRate;
  ev.shadow = false;
  // The factor divides the speed and must not be 0. At 1 the picture gains about 0.33 frames a
  // draw and reaches 98 after some 300 draws; at 2 it takes twice as long.
  s[v_finale_frame] = Num(s[v_finale_frame]) + kStep / Num(s[v_finale_factor]);
  const double timer = Num(s[v_finale_timer]);
  // The change comes after the counter is advanced, so the next stage starts from frame 0.
  if (p.frame >= 98) {
    NewStage(ksl, 4);
    s[v_finale_factor] = 2;
  }
  if (timer == 6) {
    Sound(ksl, 133);
    Sound(ksl, 135, 0.75);
    Sound(ksl, 133, 0.75);
  }
  if (timer == 216) Sound(ksl, 133, 0.75);
  if (timer == 301) Sound(ksl, 15);
}

void Stage4(ksl::Context& ksl, const Event& ev, Pass& p) {
  auto& s = ksl.self;
  p.sprite = kSprTransition2;
  p.baseX = -2 - ev.scroll.x;
  p.baseY = -ev.scroll.y;
  p.frame = Num(s[v_finale_frame]) * kTransitionRate;
  const double frames = ksl.Call(f_sprite_get_number, kSprTransition2).Real();
  // The end is noted before the frame is pulled back to the last one; afterwards the test could
  // not succeed.
  const bool complete = p.frame >= frames;
  if (complete) p.frame = frames - 1;
  p.shadowOffset = 320 - ev.scroll.y;
  s[v_finale_frame] = Num(s[v_finale_frame]) + kStep / Num(s[v_finale_factor]);
  const double timer = Num(s[v_finale_timer]);
  if (complete) NewStage(ksl, 5);
  if (timer == 40) Sound(ksl, 166);
  if (timer == 90) Sound(ksl, 133, 0.5);
  if (timer == 210) Sound(ksl, 144);
  if (timer == 230) Sound(ksl, 15, 0.5);
  if (timer == 320) {
    Sound(ksl, 3);
    Sound(ksl, 135);
  }
}

void Stage5(ksl::Context& ksl, Pass& p) {
  const double timer = Num(ksl.self[v_finale_timer]);
  // Greed's entrance picture is set only while the timer is 0 or 1. Later draws leave the pass as
  // the caller filled it.
  if (timer <= 1) {
    ksl.Call(ksl_Script_set_anim_state, battle::kEnemy, "_idle_0");
    p.frame = 0;
    p.sprite = kSprGreedEnters;
  } else if (timer == 60) {
    SetDialogsWait(ksl, 0);  // releases the waiting conversation
  }
}

}  // namespace

void FinaleStage(ksl::Context& ksl, Event& ev, Pass& p) {
  switch (ksl.self[v_finale_state].Get().Int()) {
    case 0: Stage0(ksl, ev, p); break;
    case 1: Stage1(ksl, ev, p); break;
    case 3: Stage3(ksl, ev, p); break;
    case 4: Stage4(ksl, ev, p); break;
    case 5: Stage5(ksl, p); break;
    default: break;  // Greed's own picture
  }
}

void FinaleBars(ksl::Context& ksl) {
  auto& s = ksl.self;
  const ksl::Value name = ksl.global[v_g_character_name][battle::kEnemy].Get();
  const ksl::Value state = s[v_current_state][battle::kEnemy].Get();
  // "_death" brings the bars for Greed alone, "_death2" for any enemy.
  if (!((Is(name, "greed") && Is(state, "_death")) || Is(state, "_death2"))) return;
  const double h = Num(s[v_finale_bars_h]);
  if (Num(s[v_finale_bars_y]) < 0) s[v_finale_bars_y] = Num(s[v_finale_bars_y]) + 1;  // slides in
  const double y = Num(s[v_finale_bars_y]);
  Stretched(ksl, kSprFill, 0, 0, y, 480, h, kBlack, 1);
  // The lower bar mirrors the upper one: with h 30 and y -10 they start at -10 and 250, so each
  // has 10 pixels outside the 270-pixel height until y reaches 0.
  Stretched(ksl, kSprFill, 0, 0, 270 - h - y, 480, h, kBlack, 1);
}

}  // namespace battle_draw
