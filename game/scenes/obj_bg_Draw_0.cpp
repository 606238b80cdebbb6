// obj_bg, Draw: whether the room has a foreground pass, then the scene of User event 15, drawn
// through the 480 x 270 surface surf_bg where it must outlive the room's own drawing (the map
// while a floor is generated, which the GUI layer covers with it; the credits, shown at twice
// the size) and straight into the view elsewhere; over the victory room's scene, the spoils.
#include "game/scenes/Scene.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(fg_mode);
KV_VARIABLE(surf_bg);
KV_VARIABLE(victory_spoils_yshift);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(choice);
KV_FUNCTION(event_user);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_surface);
KV_FUNCTION(draw_surface_stretched);
KV_FUNCTION(instance_exists);
KV_FUNCTION(audio_sound_pitch);
KV_FUNCTION(audio_sound_gain);

KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(sound_play);

namespace scenes {
namespace {

constexpr int32_t kSprSpoilsPanel = 374;
constexpr int32_t kSprSpoilsChoice = 10;
using namespace assets;

// The scene drawn into surf_bg, made again whenever it does not exist.
ksl::Value DrawSceneIntoSurface(ksl::Context& ksl) {
  if (!ksl.Call(f_surface_exists, ksl.self[v_surf_bg].Get()).Truth()) {
    ksl.self[v_surf_bg] = ksl.Call(f_surface_create, kCanvasWidth, kCanvasHeight);
  }
  const ksl::Value surface = ksl.self[v_surf_bg].Get();
  ksl::SurfaceSetTarget(surface.Int());
  ksl.Call(f_event_user, 15);
  ksl.Call(f_surface_reset_target);
  return surface;
}

// The spoils panel slides down from 40 pixels above its place in 20 frames and lands with a low
// sound; an open unlock popup hides it and holds it at -10 until the popup closes.
void DrawVictorySpoils(ksl::Context& ksl) {
  const bool chosen = ksl.global[v_choice].Get().Truth();
  const ksl::Value frame = ksl.global[v_choice].Get();
  const double x = chosen ? 169 : 155;
  const double y = chosen ? 112 : 114;
  ksl.Call(ksl_Script_draw_rect_ext, 0, 0, kCanvasWidth, kCanvasHeight, kBlack, 0.5);
  const bool popup = ksl.Call(f_instance_exists, kObjNewUnlock).Truth();
  ksl::Member yshift = ksl.self[v_victory_spoils_yshift];
  if (!popup) ksl::DrawSprite(ksl, kSprSpoilsPanel, frame.Real(), 0, yshift.Get().Real());
  ksl::DrawSprite(ksl, kSprSpoilsChoice, frame.Real(), x, y);
  if (!(yshift.Get() < ksl::Value(0))) return;
  yshift += 2;
  if (popup) yshift = -10;
  if (yshift.Get() == ksl::Value(0)) {
    const ksl::Value voice = ksl.Call(ksl_Script_sound_play, chosen ? kSoundDiggerDeath : kSoundDodge);
    ksl.Call(f_audio_sound_pitch, voice, 0.75);
    ksl.Call(f_audio_sound_gain, voice, 0.25, 0);
  }
}

}  // namespace
}  // namespace scenes

KV_OBJECT_EVENT(obj_bg, Draw, 0) {
  using namespace scenes;
  const int32_t room = CurrentRoom();
  ksl.self[v_fg_mode] = room == kRoomBattle || room == kRoomIntro;
  if (ksl.global[v_g_tutorial_progression].Get() == ksl::Value(1)) ksl.self[v_fg_mode] = false;

  if (room == kRoomMap && ksl.global[v_g_generation_time].Get().Truth()) {
    ksl.Call(f_draw_surface, DrawSceneIntoSurface(ksl), 0, 0);
  } else if (room == kRoomCredits) {
    ksl.Call(f_draw_surface_stretched, DrawSceneIntoSurface(ksl), 0, 0, 2 * kCanvasWidth, 2 * kCanvasHeight);
  } else {
    ksl.Call(f_event_user, 15);
    if (room == kRoomSpoils) DrawVictorySpoils(ksl);
  }
}
