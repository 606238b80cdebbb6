// obj_new_unlock, Draw GUI: the popup's scene over the dimmed screen. The lock slides in, opens,
// slides aside, then the panel zooms in from the centre. The panel is painted into the shared
// surface after the surface is shown, so it appears from the second frame of its phase on.
#include "game/scenes/UnlockPopup.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_unlock_surface);
KV_GLOBAL(g_AI_pick_curve);
KV_GLOBAL(g_speech_bubble_curve);
KV_VARIABLE(phase);
KV_VARIABLE(time);
KV_VARIABLE(anim_speed);
KV_VARIABLE(lock_xstart);
KV_VARIABLE(lock_xend);
KV_VARIABLE(lock_xx);
KV_VARIABLE(lock_yy);
KV_VARIABLE(bg_alpha);
KV_VARIABLE(alarm);
KV_VARIABLE(current_lock_frame);
KV_VARIABLE(spd);
KV_VARIABLE(appear_time);
KV_VARIABLE(appear_speed);
KV_VARIABLE(popup_x);
KV_VARIABLE(popup_y);
KV_VARIABLE(title);
KV_VARIABLE(txt);
KV_VARIABLE(inside_height);
KV_VARIABLE(ability_unlocked);
KV_VARIABLE(attack_name);
KV_VARIABLE(attack_desc);
KV_VARIABLE(char_unlocked);
KV_VARIABLE(char_spr);
KV_VARIABLE(building_unlocked);
KV_VARIABLE(shard_unlocked);
KV_VARIABLE(shard_name);
KV_VARIABLE(shard_desc);
KV_VARIABLE(shard_x);
KV_VARIABLE(shard_y);
KV_VARIABLE(room_speed);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(display_get_gui_width);
KV_FUNCTION(display_get_gui_height);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_rectangle_colour);
KV_FUNCTION(draw_surface_ext);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);

KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(sound_play);

namespace {

using ksl::Value;
using namespace unlock_popup;

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kPanelPlain = 0;
// User event 0 measures the panels with these same numbers, so a change here alone would draw a
// panel whose height was measured for another.
constexpr int32_t kPanelAttack = 12;
constexpr int32_t kPanelUnlock = 14;

void DrawDimming(ksl::Context& ksl) {
  ksl.Call(f_draw_set_alpha, ksl.self[v_bg_alpha].Get());
  ksl.Call(f_draw_rectangle_colour, 0, 0, ksl.Call(f_display_get_gui_width), ksl.Call(f_display_get_gui_height), 0, 0,
           0, 0, false);
  // Draw alpha outlasts the call; without this reset, whatever is drawn next would fade with the
  // backdrop.
  ksl.Call(f_draw_set_alpha, 1);
}

void DrawLock(ksl::Context& ksl, const Value& frame) {
  ksl::DrawSpriteExt(ksl, kSprLock, frame.Real(), ksl.self[v_lock_xx].Get().Real(), ksl.self[v_lock_yy].Get().Real(),
                     1, 1, 0, kWhite, 1);
}

Value LastLockFrame(ksl::Context& ksl) { return ksl.Call(f_sprite_get_number, kSprLock) - Value(1); }

// Alarms count steps, so this is 0.4 seconds at the room's set speed: 24 steps at 60.
Value AlarmTime() { return ksl::BuiltInVariable(v_room_speed) * Value(0.4); }

void SlideIn(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value c = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), s[v_time].Get());
  s[v_lock_xx] = s[v_lock_xstart].Get() + (s[v_lock_xend].Get() - s[v_lock_xstart].Get()) * c;
  s[v_time] += s[v_anim_speed].Get();
  DrawDimming(ksl);
  DrawLock(ksl, 0);
  if (s[v_bg_alpha].Get() < Value(0.9)) s[v_bg_alpha] += 0.05;
  // Tested for equality, so anim_speed has to divide 1 evenly: twenty draws of 0.05 arrive at 1,
  // but steps of 0.3 would pass from 0.9 to 1.2 and the phase would not end.
  if (s[v_time].Get() == Value(1)) {
    s[v_phase] = 1;
    s[v_alarm][0] = AlarmTime();
  }
}

void OpenLock(ksl::Context& ksl) {
  auto& s = ksl.self;
  DrawDimming(ksl);
  DrawLock(ksl, s[v_current_lock_frame].Get());
  if (s[v_alarm][0].Get() < Value(0)) s[v_current_lock_frame] += 0.3;
  // Ten steps of 0.3 make 3. Equality picks out that one draw, where >= would repeat the sound on
  // later ones.
  if (s[v_current_lock_frame].Get() == Value(3)) ksl.Call(ksl_Script_sound_play, kSoundUnlock);
  // Steps of 0.3 need not land on the last frame: if that is 8, the 27th step gives 8.1.
  if (s[v_current_lock_frame].Get() >= LastLockFrame(ksl)) {
    s[v_phase] = 2;
    s[v_alarm][1] = AlarmTime();
  }
}

// Holds the open lock until alarm 1 has run out and reads below 0, then moves it left by spd a
// draw. On a GUI 640 wide, a lock at 320 moving by 12 stops after 14 draws at 152, the first place
// not right of 160. DrawDetail later places pictures from that lock_xx.
void SlideOut(ksl::Context& ksl) {
  auto& s = ksl.self;
  DrawDimming(ksl);
  DrawLock(ksl, LastLockFrame(ksl));
  if (!(s[v_alarm][1].Get() < Value(0))) return;
  s[v_lock_xx] -= s[v_spd].Get();
  if (s[v_bg_alpha].Get() > Value(0.6)) s[v_bg_alpha] -= 0.05;
  if (s[v_lock_xx].Get() <= ksl.Call(f_display_get_gui_width) / Value(4)) s[v_phase] = 3;
}

// The panel's detail: the attack's own panel, or the hero's picture, the building's icon and the
// shard's picture with its panel.
void DrawDetail(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value x = s[v_popup_x].Get();
  const Value y = s[v_popup_y].Get();
  // An attack popup ends here, so a hero, building or shard set beside it is not drawn; without an
  // attack, those three can appear together.
  if (s[v_ability_unlocked].Get().Truth()) {
    ksl.Call(ksl_Script_draw_tooltip, x + Value(50), y + s[v_inside_height].Get() + Value(3), s[v_attack_name].Get(),
             s[v_attack_desc].Get(), kPanelAttack);
    return;
  }
  const double lockX = s[v_lock_xx].Get().Real();
  const double lockY = s[v_lock_yy].Get().Real();
  if (s[v_char_unlocked].Get().Truth()) ksl::DrawSprite(ksl, s[v_char_spr].Get().Int(), 0, lockX + 200, y.Real() + 120);
  // The building and shard numbers are also the image numbers, counted from 0, so -1 means none;
  // the hero is tested for truth, so there 0 means none.
  const Value building = s[v_building_unlocked].Get();
  if (building != Value(-1)) ksl::DrawSprite(ksl, kSprBuildings, building.Real(), lockX + 80, lockY - 10);
  const Value shard = s[v_shard_unlocked].Get();
  if (shard != Value(-1)) {
    ksl::DrawSprite(ksl, kSprShards, shard.Real(), lockX + 60, lockY - 42);
    ksl.Call(ksl_Script_draw_tooltip, x + s[v_shard_x].Get() + Value(120), y + s[v_shard_y].Get() + Value(65),
             s[v_shard_name].Get(), s[v_shard_desc].Get(), kPanelPlain);
  }
}

void ShowPanel(ksl::Context& ksl) {
  auto& s = ksl.self;
  DrawDimming(ksl);
  if (s[v_appear_time].Get() < Value(1)) s[v_appear_time] += s[v_appear_speed].Get();
  // This stands for the global itself, so a surface created below is kept for the next draw. The
  // engine can drop surfaces, hence the check on every draw.
  auto surface = ksl.global[v_g_unlock_surface];
  const bool live = !surface.Get().IsUndefined() && ksl.Call(f_surface_exists, surface.Get()).Truth();
  if (live) {
    const Value e =
        ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_speech_bubble_curve].Get(), s[v_appear_time].Get());
    // Scaling works from the top left corner, so this offset holds the centre still: at e = 0.5
    // the surface starts a quarter of the way in and covers half of each side.
    const Value shrink = Value(1) - e;
    ksl.Call(f_draw_surface_ext, surface.Get(), shrink * Value(kSurfaceWidth / 2), shrink * Value(kSurfaceHeight / 2),
             e, e, 0, kWhite, 1);
  }
  DrawLock(ksl, LastLockFrame(ksl));
  if (!live) surface = ksl.Call(f_surface_create, kSurfaceWidth, kSurfaceHeight);
  ksl.Call(f_surface_set_target, surface.Get());
  // Removes the panel painted on the last draw; a new surface has undefined content until cleared.
  ksl.Call(f_draw_clear_alpha, 0, 0);
  ksl.Call(ksl_Script_draw_tooltip, s[v_popup_x].Get(), s[v_popup_y].Get(), s[v_title].Get(), s[v_txt].Get(),
           kPanelUnlock);
  DrawDetail(ksl);
  ksl.Call(f_surface_reset_target);
}

}  // namespace

KV_OBJECT_EVENT(obj_new_unlock, Draw, 64) {
  // Each phase function sets the next phase itself, which then starts with the following draw.
  // Phase 3 sets none, so the panel stays until the popup is destroyed.
  switch (ksl.self[v_phase].Get().Int()) {
    case 0:
      SlideIn(ksl);
      break;
    case 1:
      OpenLock(ksl);
      break;
    case 2:
      SlideOut(ksl);
      break;
    case 3:
      ShowPanel(ksl);
      break;
  }
}
