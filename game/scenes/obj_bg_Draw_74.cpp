// obj_bg, Draw GUI Begin: while a floor is generated the scene covers the map being built under it.
#include "game/scenes/Scene.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(surf_bg);
KV_GLOBAL(g_generation_time);
KV_FUNCTION(surface_exists);
KV_FUNCTION(draw_surface);

KV_OBJECT_EVENT(obj_bg, Draw, 74) {
  if (scenes::CurrentRoom() != scenes::kRoomMap || !ksl.global[v_g_generation_time].Get().Truth()) return;
  const ksl::Value surface = ksl.self[v_surf_bg].Get();
  if (!ksl.Call(f_surface_exists, surface).Truth()) return;
  ksl.Call(f_draw_surface, surface, 0, 0);
  // The scene fills the screen: a panel over all that was drawn before it.
  if (ksl::DrawRecording()) ksl::RecordPanel("scene over the map", 0, 0, 480, 270);
}
