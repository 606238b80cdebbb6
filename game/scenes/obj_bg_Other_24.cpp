// obj_bg, User event 14: the layered scene of the room, drawn as parallax layers of one scene
// sprite (frame i = layer i, 0 the farthest). The background pass draws the layers behind the
// room's instances; where the room has a foreground (fg_mode), a second pass with fg_is_drawing
// set draws the front layers over them, darkened with the attack brightness.
#include <initializer_list>

#include "game/scenes/LayerPass.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(ext_bg);
KV_VARIABLE(ext_bg_enabled);
KV_VARIABLE(bg_fx);
KV_VARIABLE(bg_x);
KV_VARIABLE(bg_y);
KV_VARIABLE(bg_xreal);
KV_VARIABLE(bg_yreal);
KV_VARIABLE(bg_xdest);
KV_VARIABLE(bg_ydest);
KV_VARIABLE(fg_mode);
KV_VARIABLE(fg_is_drawing);
KV_VARIABLE(atk_bright);
KV_VARIABLE(surf_layer_redraw_cooldown);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_bg_object);
KV_GLOBAL(finale_progression);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(string);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);

KV_DECLARE_SCRIPT(get_sec);
KV_DECLARE_SCRIPT(draw_shard_fx);

namespace scenes {
namespace {

constexpr double kBaseX = -80;
constexpr double kBaseY = -90;
constexpr int32_t kPropsLayer = 2;
constexpr double kTitleParallax = 0.18;

// Depth d and effect e of layer i under the scene's effect kind.
void LayerDepthAndEffect(int32_t fx, int32_t i, int32_t* d, int32_t* e) {
  *d = i;
  *e = 0;
  switch (fx) {
    case 3:
      if (i == 0) *e = 3;
      if (i == 1) *d = 0;
      break;
    case 4:
      if (i <= 1) *e = 4;
      break;
    case 5:
      if (i == 1 || i == 2) *e = 5;
      break;
    case 6:
      if (i == 2) *e = 6;
      break;
    case 7:
      if (i == 0) *d = 1;
      if (i == 1) *e = 7;
      if (i == 3) {
        *e = 7;
        *d = 2;
      }
      break;
    case 11:
      if (i <= 2) *d = 2;
      if (i == 1) *e = 7;
      if (i == 2) *e = 11;
      break;
    case 9:
      *e = 9;
      break;
    default:
      break;
  }
}

void DrawPlainLayer(ksl::Context& ksl, LayerPass& pass, int32_t i, double ox, double oy) {
  if (i == 0 && ksl.global[v_finale_progression].Get() >= ksl::Value(2)) DrawFinalGate(ksl, pass, ox, oy);
  ksl::DrawSprite(ksl, pass.sprite, i, kBaseX + ox, kBaseY + oy);
  const double dark = 1 - ksl.self[v_atk_bright].Get().Real();
  if (pass.foreground && dark > 0) {
    ksl::DrawSpriteExt(ksl, pass.sprite, i, kBaseX + ox, kBaseY + oy, 1, 1, 0, kBlack, dark);
  }
}

// The zone's props, frames of its sprite "spr_bg_objects_<zone>" listed when the fight began.
void DrawBattleProps(ksl::Context& ksl, double ox, double oy) {
  const ksl::Value list = ksl.global[v_g_bg_object].Get();
  const int32_t count = ksl.Call(f_ds_list_size, list).Int();
  if (count <= 0) return;
  const ksl::Value name =
      ksl::Value("spr_bg_objects_") + ksl.Call(f_string, ksl.global[v_g_current_zone].Get());
  const int32_t sprite = ksl.Call(f_asset_get_index, name).Int();
  for (int32_t k = 0; k < count; ++k) {
    ksl::DrawSprite(ksl, sprite, ksl.Call(f_ds_list_find_value, list, k).Real(), ox, oy);
  }
}

void DrawLayer(ksl::Context& ksl, LayerPass& pass, int32_t fx, int32_t i) {
  int32_t d = 0;
  int32_t e = 0;
  LayerDepthAndEffect(fx, i, &d, &e);
  const double ox = d * (e == 9 ? kTitleParallax : pass.parallax) * -pass.x;
  const double oy = d * pass.parallax * -pass.y;
  switch (e) {
    case 0:
      DrawPlainLayer(ksl, pass, i, ox, oy);
      break;
    case 9:
      DrawTitleLayer(ksl, pass, i, ox, oy);
      break;
    case 11:
      DrawBossLayer(ksl, pass, i, ox, oy);
      break;
    default:
      DrawZoneLayer(ksl, pass, i, e, ox, oy);
      break;
  }
  if (i != kPropsLayer) return;
  if (pass.room == kRoomBattle || pass.room == kRoomSpoils) DrawBattleProps(ksl, ox, oy);
  DrawBattleMist(ksl, pass, ox, oy);
}

// Each cache counts down to its next redraw; the second is kept off the first one's frame.
void StepCacheCounters(ksl::Context& ksl, const LayerPass& pass) {
  for (int32_t k = 0; k < 2; ++k) {
    ksl::Member counter = ksl.self[v_surf_layer_redraw_cooldown][k];
    if (counter.Get() > ksl::Value(0)) {
      counter -= 1;
    } else {
      counter = pass.redrawPeriod;
    }
  }
  ksl::Member second = ksl.self[v_surf_layer_redraw_cooldown][1];
  if (ksl.self[v_surf_layer_redraw_cooldown][0].Get() == second.Get()) second += pass.redrawPeriod / 2;
}

// One run of the pass, obj_bg as self.
void RunLayerPass(ksl::Context& ksl) {
  LayerPass pass;
  // A clock that answers nothing (undefined) stands still at 0.
  const ksl::Value seconds = ksl.Call(ksl_Script_get_sec);
  pass.t = seconds.IsUndefined() ? 0 : seconds.Real();
  pass.foreground = ksl.self[v_fg_mode].Get().Truth() && ksl.self[v_fg_is_drawing].Get().Truth();
  pass.soundTest = SoundTestOpen(ksl);
  pass.room = CurrentRoom();

  ChooseScene(ksl, pass);
  if (!RoomDrawsScene(ksl, pass)) return;
  if (!ksl.self[v_ext_bg_enabled].Get().Truth()) {
    for (const ksl::Name* field : {&v_bg_xreal, &v_bg_yreal, &v_bg_xdest, &v_bg_ydest}) ksl.self[*field] = 0;
    return;
  }
  pass.sprite = ksl.self[v_ext_bg].Get().Int();
  SetUpScene(ksl, pass);
  UpdateCamera(ksl, pass);

  const int32_t fx = ksl.self[v_bg_fx].Get().Int();
  int32_t first = 0;
  int32_t end = pass.layerCount;
  if (ksl.self[v_fg_mode].Get().Truth()) {
    if (pass.foreground) {
      first = pass.fgAtLayer;
    } else {
      end = pass.fgAtLayer;
    }
  }
  for (int32_t i = first; i < end; ++i) DrawLayer(ksl, pass, fx, i);
  StepCacheCounters(ksl, pass);

  if (pass.room == kRoomBattle && OpponentIs(ksl, "fleet")) {
    ksl.Call(ksl_Script_draw_shard_fx, 296 - ksl.self[v_bg_x].Get().Real(), 168 - ksl.self[v_bg_y].Get().Real(),
             pass.foreground, -1, -1, -1, -1, 1, 1);
  }
}

}  // namespace
}  // namespace scenes

KV_OBJECT_EVENT(obj_bg, Other, 24) { scenes::RunLayerPass(ksl); }
