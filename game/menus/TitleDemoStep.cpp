// The attract demo's step: the run's music, the scene order (each run starts with another hero and
// shows all four), the scripted animation of both fighters, the hero's attack with its banner, the
// enemy's one reaction, the scene changes and the card's portrait frame.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/menus/TitleDemo.h"
#include "game/menus/TitleSequence.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(intro_loop);
KV_GLOBAL(g_cc_red);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_character_VFX_x);
KV_GLOBAL(g_character_VFX_y);
KV_VARIABLE(application_surface);
KV_VARIABLE(state);
KV_VARIABLE(init_countdown);
KV_VARIABLE(time_started);
KV_VARIABLE(timer);
KV_VARIABLE(scene);
KV_VARIABLE(scene_real);
KV_VARIABLE(scene_timer);
KV_VARIABLE(intro_loop_cur);
KV_VARIABLE(demo_scene_dur);
KV_VARIABLE(demo_transit_dur);
KV_VARIABLE(demo_char);
KV_VARIABLE(demo_spr);
KV_VARIABLE(demo_frame);
KV_VARIABLE(demo_frame_eased);
KV_VARIABLE(demo_state);
KV_VARIABLE(demo_wait);
KV_VARIABLE(hud_attack_id);
KV_VARIABLE(hud_attack_string);
KV_VARIABLE(hud_attack_side);
KV_VARIABLE(hud_attack_time);
KV_VARIABLE(shake_time);
KV_VARIABLE(shake_time_max);
KV_VARIABLE(port_ind);
KV_VARIABLE(port_ind_init);
KV_VARIABLE(box);
KV_VARIABLE(arr_bios_text);
KV_VARIABLE(ext_bg);
KV_VARIABLE(bg_focus_side);
KV_VARIABLE(buf_col);
KV_VARIABLE(atk_bright_dest);
KV_VARIABLE(typewriter_reset);
KV_FUNCTION(surface_resize);
KV_FUNCTION(array_create);
KV_FUNCTION(array_get);
KV_FUNCTION(array_set);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(ds_map_find_value);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(bgm_set_fade);
KV_DECLARE_SCRIPT(get_sec);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(typeset);
KV_DECLARE_SCRIPT(set_particles);
KV_DECLARE_SCRIPT(set_screenshake);
KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(hfx_set);
KV_DECLARE_SCRIPT(sprite_get_ease);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;

namespace title {

namespace {

constexpr int32_t kSprHitEffect = 1028;
using namespace assets;
// Indexed by the number of demo runs so far, modulo 5.
constexpr double kTracks[5] = {86, 42, 171, 95, 0};
constexpr const char* kStateNames[5] = {"idle_1", "idle_2", "attack", "death", "hurt"};
// The order must match kStateNames, since a state's number picks the name from which its sprite is
// looked up.
enum : int32_t { kIdle1, kIdle2, kAttack, kDeath, kHurt };

// The script of one fight. The hero and enemy names are parts of sprite names and also keys for
// effect positions, so they must match the assets. hitFrame is the eased frame of the attack at
// which the blow lands, attackText the text number of the banner, and portrait the card's first
// frame.
struct Scene {
  const char* hero;
  double hitFrame;
  const char* enemy;
  double background, attack;
  int32_t attackText;
  double portrait;
};
// Indexed by scene_real, the hero's number, and not by scene, which only counts how many fights
// have been shown.
constexpr Scene kScenes[4] = {{"fleet", 12, "raccoon", 251, 5, 3223, 0},
                              {"slade", 10, "spearman", 127, 13, 3245, 2},
                              {"artemis", 10, "skeleton", 1043, 20, 3257, 2},
                              {"hamir", 8, "mineral_digger", 953, 17, 3251, 0}};

// In the per-fighter arrays side 0 is the hero and side 1 the enemy.
Value Get(ksl::Context& ksl, const ksl::Name& array, int32_t side) {
  return ksl.Call(f_array_get, ksl.self[array].Get(), side);
}
void Put(ksl::Context& ksl, const ksl::Name& array, int32_t side, const Value& value) {
  ksl.Call(f_array_set, ksl.self[array].Get(), side, value);
}
// The value is worked out by the caller before self changes to the background, so it may come from
// the demo's own variables.
void OnBg(ksl::Context& ksl, const ksl::Name& name, const Value& value) {
  ksl.With(Value(kObjBg), [&] { ksl.self[name] = value; });
}
double FocusSide() { return buttons::Field(kObjBg, v_bg_focus_side).Get().Real(); }

Value TwoZeros(ksl::Context& ksl) { return ksl.Call(f_array_create, 2, 0); }

void HeroAttacks(ksl::Context& ksl, int32_t real) {
  auto s = ksl.self;
  OnBg(ksl, v_buf_col, double(kWhite));
  OnBg(ksl, v_atk_bright_dest, 0.5);
  s[v_hud_attack_side] = 0;
  // A time of 1 together with the id set below starts the banner, which the drawing code then
  // counts on by itself.
  s[v_hud_attack_time] = 1;
  if (real == 1) ksl.Call(ksl_Script_set_particles, 2, 1, 0);
  if (real == 2) {
    ksl.Call(ksl_Script_set_particles, 3, 3, 0);
    ksl.Call(ksl_Script_set_screenshake, 2, 1);
    // This must come after the white set at the top, which it replaces for the third hero.
    OnBg(ksl, v_buf_col, ksl.global[v_g_cc_red].Get());
  }
  // The last hero's shake lasts until the sequence ends and stops it.
  if (real == 3) ksl.Call(ksl_Script_set_screenshake, 2, 999);
  s[v_hud_attack_id] = kScenes[real].attack;
  s[v_hud_attack_string] = ksl.Call(ksl_Script_gtxt, kScenes[real].attackText);
}

void EnemyIsHit(ksl::Context& ksl, int32_t real, const char* id) {
  const Value x = ksl.Call(f_ds_map_find_value, ksl.global[v_g_character_VFX_x].Get(), id);
  const Value y = ksl.Call(f_ds_map_find_value, ksl.global[v_g_character_VFX_y].Get(), id);
  ksl.Call(ksl_Script_vfx_create, x, y, kSprHitEffect, 3);
  ksl.Call(ksl_Script_hfx_set, 6, 0);
  // Refilling the count starts the enemy's push, which the drawing code runs down frame by frame.
  ksl.self[v_shake_time] = ksl.self[v_shake_time_max].Get();
  constexpr double kShake[4][2] = {{3, 1.5}, {3, 1}, {30, 1.5}, {60, 1.5}};
  if (real == 0) ksl.Call(ksl_Script_set_particles, 1, 1, 0);
  ksl.Call(ksl_Script_set_screenshake, kShake[real][0], kShake[real][1]);
  OnBg(ksl, v_atk_bright_dest, 1);
}

// One fighter's step: its scripted state, then its sprite and frame.
void UpdateSide(ksl::Context& ksl, int32_t side, int32_t real) {
  auto s = ksl.self;
  const double timer = s[v_scene_timer].Get().Real();
  int32_t st = Get(ksl, v_demo_state, side).Int();
  // A scene's first step puts both fighters back to idle, whatever state the last scene left them
  // in.
  if (timer == 1) st = kIdle1;
  // This is the length of the sprite chosen on the previous step, the one demo_frame has been
  // counting in so far.
  const double frames = ksl.Call(f_sprite_get_number, Get(ksl, v_demo_spr, side)).Real();
  const Scene& scene = kScenes[real];
  const char* id = side == 0 ? scene.hero : scene.enemy;
  if (side == 0) {
    if (timer == kAttackAt) {
      HeroAttacks(ksl, real);
      st = kAttack;
      Put(ksl, v_demo_frame, 0, 0);
      // A wait of 1 runs out further down in this same step and sets the frame to 1, which starts
      // the attack moving at once.
      Put(ksl, v_demo_wait, 0, 1);
      OnBg(ksl, v_bg_focus_side, -0.5);
    }
    // The blow lands when the eased frame reaches hitFrame. Moving the focus from -0.5 to 1 makes
    // this test fail from then on, so it lands once per scene.
    if (timer >= kAttackAt && FocusSide() == -0.5 && Get(ksl, v_demo_frame_eased, 0).Real() >= scene.hitFrame) {
      OnBg(ksl, v_bg_focus_side, 1);
    }
    // Past its last frame the attack gives way to the second idle, which rests on frame 0 before
    // it plays.
    if (timer > kAttackAt && st == kAttack && Get(ksl, v_demo_frame, 0).Real() > frames - 1) {
      st = kIdle2;
      Put(ksl, v_demo_frame, 0, 0);
      Put(ksl, v_demo_wait, 0, 30);
    }
  } else {
    // Leaving the first idle is what keeps the enemy from reacting twice, as the focus stays at 1.
    if (FocusSide() == 1 && st == kIdle1) {
      EnemyIsHit(ksl, real, id);
      // The enemies of scenes 0 and 2 die; those of 1 and 3 are only hurt and go back to idling.
      st = real % 2 == 0 ? kDeath : kHurt;
      Put(ksl, v_demo_frame, 1, 0);
      Put(ksl, v_demo_wait, 1, 20);
    }
    if (Get(ksl, v_demo_frame, 1).Real() > frames - 1) {
      if (st == kHurt) {
        st = kIdle2;
        if (real != 3) Put(ksl, v_demo_wait, 1, 30);
      } else {
        Put(ksl, v_demo_wait, 1, 9999);  // holds its last frame, dead or idle, till the scene ends
      }
    }
  }
  const std::string name = kStateNames[st];
  Put(ksl, v_demo_char, side, id);
  // The name is put together from fighter and state, for example spr_fleet_attack. As the state is
  // settled above, a change shows its new sprite in the same step.
  const Value sprite = ksl.Call(f_asset_get_index, Value(("spr_" + std::string(id) + "_" + name).c_str()));
  Put(ksl, v_demo_spr, side, sprite);
  Put(ksl, v_demo_state, side, st);
  const double wait = Get(ksl, v_demo_wait, side).Real();
  double frame = Get(ksl, v_demo_frame, side).Real();
  // A frame rests while its wait runs, and the end of the wait sets it to 1. With no wait left,
  // only frames from 1 up advance, so an animation that wraps round to below 1 stops there until a
  // new wait is set.
  if (wait > 0) {
    Put(ksl, v_demo_wait, side, wait - 1);
    if (wait - 1 == 0) Put(ksl, v_demo_frame, side, 1);
  } else if (frame >= 1) {
    // The speed is the number of steps per frame: at 6, each step adds a sixth of a frame.
    double speed = 6;
    if (side == 1 && st == kIdle1 && real == 1) speed = 4;
    if (side == 0 && st == kIdle1 && real == 2) speed = 3;
    if (side == 0 && st == kAttack && real == 3) speed = 7;
    const double count = ksl.Call(f_sprite_get_number, sprite).Real();
    // A sprite without frames would make fmod divide by 0 and leave NaN in the frame, hence the
    // test.
    frame = count > 0 ? std::fmod(frame + 1 / speed, count) : 0;
    Put(ksl, v_demo_frame, side, frame);
  }
  // Written last, so the hero's hit test above compares against the eased frame of the step
  // before.
  Put(ksl, v_demo_frame_eased, side,
      ksl.Call(ksl_Script_sprite_get_ease, id, Value(("_" + name).c_str()), Get(ksl, v_demo_frame, side)));
}

void ShowBio(ksl::Context& ksl, double real) {
  // The texts lie in pairs, headline then description, so hero 2 has entries 4 and 5. The cap at 6
  // keeps the last description at entry 7.
  const int32_t entry = int32_t(std::min(2 * real, 6.0)) + 1;
  const Value box = ksl.Call(ksl_Script_typeset, ksl.Call(f_array_get, ksl.self[v_arr_bios_text].Get(), entry));
  buttons::CallOn(ksl, box, v_typewriter_reset);
  ksl.self[v_box] = box;
}

}  // namespace

bool DemoStep(ksl::Context& ksl) {
  auto s = ksl.self;
  // The background must exist before anything below, since the focus side is read from it.
  if (!buttons::Exists(ksl, kObjBg)) ksl.Call(ksl_Script_instance_create, 0, 0, kObjBg);
  if (s[v_init_countdown].Get().Real() > 0) {
    s[v_init_countdown] = s[v_init_countdown].Get().Real() - 1;
    ksl.Call(f_surface_resize, ksl::BuiltInVariable(v_application_surface), kFilmWidth, kFilmHeight);
  }
  // A negative start time means the run has not begun. Music and clock start once, on the step
  // that finds the countdown at 0.
  if (s[v_time_started].Get().Real() < 0 && s[v_init_countdown].Get().Real() == 0) {
    const double loop = ksl.global[v_intro_loop].Get().Real();
    // With 7 runs behind it, 7 mod 5 = 2 picks the third track. The count then goes up, so the
    // next run gets the following one.
    ksl.Call(ksl_Script_bgm_play, kTracks[int32_t(std::fmod(loop, 5))], 1);
    s[v_time_started] = ksl.Call(ksl_Script_get_sec);
    ksl.global[v_intro_loop] = loop + 1;
  }
  // Until the run has started both timers stand still, so the fight cannot get ahead of its music.
  if (s[v_time_started].Get().Real() >= 0) {
    s[v_timer] = s[v_timer].Get().Real() + 1;
    s[v_scene_timer] = s[v_scene_timer].Get().Real() + 1;
  }
  const double scene = s[v_scene].Get().Real();
  const double d = std::fmod(s[v_intro_loop_cur].Get().Real(), 5);
  // The run's number shifts the first hero: with d = 3, scenes 0 to 3 show heroes 2, 3, 0 and 1.
  // For d = 0 and d = 1 the order is unshifted.
  s[v_scene_real] = d > 1 ? std::fmod(scene + d - 1, 4) : scene;
  int32_t real = s[v_scene_real].Get().Int();
  OnBg(ksl, v_ext_bg, kScenes[real].background);
  const double timer = s[v_scene_timer].Get().Real();
  if (timer < s[v_demo_scene_dur].Get().Real() + s[v_demo_transit_dur].Get().Real()) {
    // The hero goes first so that a blow landing in this step is seen by the enemy in the same
    // step.
    UpdateSide(ksl, 0, real);
    UpdateSide(ksl, 1, real);
  }
  bool changed = false, exit = false;
  if (timer >= kSceneEnd) {
    if (scene < 3) {
      s[v_scene] = scene + 1;
      // scene_real was worked out from the old scene, so it is moved on by hand here; the next
      // step's formula arrives at the same number.
      real = (real + 1) % 4;
      s[v_scene_real] = real;
      s[v_scene_timer] = 0;
      OnBg(ksl, v_bg_focus_side, 0);
      s[v_demo_spr] = TwoZeros(ksl);
      s[v_demo_frame] = TwoZeros(ksl);
      // The waits stagger the first idles: the scene timer starts again at 0, so the hero begins
      // to move at timer 50 and the enemy at 110.
      Put(ksl, v_demo_wait, 0, 50);
      Put(ksl, v_demo_wait, 1, 110);
      s[v_port_ind] = 0;
      ShowBio(ksl, real);
      changed = true;
    } else {
      // After the last scene the timer is not reset. It runs on from 830 to 950 while the music
      // fades, and then the demo reports its end.
      ksl.Call(ksl_Script_bgm_set_fade, 0, 0.01);
      exit = timer >= kDemoEnd;
    }
  }
  // The first scene has no change before it, so port_ind_init lets its portrait frame be set once.
  // After that only a scene change sets it, which keeps the player's paging intact.
  if (changed || !s[v_port_ind_init].Get().Truth()) {
    s[v_port_ind_init] = true;
    s[v_port_ind] = kScenes[real].portrait;
  }
  return exit;
}

void DemoPortraitInput(ksl::Context& ksl) {
  auto s = ksl.self;
  // Paging works only while the card is up, from the end of the fight on.
  if (s[v_state].Get() != Value(kStateDemo) || s[v_scene_timer].Get().Real() < s[v_demo_scene_dur].Get().Real()) return;
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) return;
  if (!ksl.Call(ksl_Script_input, 10).Truth() && !ksl.Call(ksl_Script_input, 11).Truth()) return;
  // Actions 2 and 0 page by one frame, 3 and 1 by ten.
  double step = 0;
  if (ksl.Call(ksl_Script_input_pressed, 2).Truth()) step -= 1;
  if (ksl.Call(ksl_Script_input_pressed, 0).Truth()) step += 1;
  if (ksl.Call(ksl_Script_input_pressed, 3).Truth()) step -= 10;
  if (ksl.Call(ksl_Script_input_pressed, 1).Truth()) step += 10;
  // Opposite presses in one step cancel out, and then neither the sound nor the frame changes.
  if (step == 0) return;
  ksl.Call(ksl_Script_sound_play, kSoundPage);
  // The frame stops at the ends and does not wrap: 4 less 10 gives 0.
  s[v_port_ind] = std::clamp(s[v_port_ind].Get().Real() + step, 0.0, 999.0);
}

}  // namespace title
