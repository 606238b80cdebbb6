// obj_kohler_bg_part, Draw: one piece of the scrolling backdrop of the chapter-one boss fight (a
// wall section, debris or rocks) draws its picture, then leaves once it has scrolled past the
// right edge; so it is drawn on the frame it goes.
#include "game/scenes/Scene.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(sprite);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(instance_destroy);

KV_OBJECT_EVENT(obj_kohler_bg_part, Draw, 0) {
  const double x = ksl.self[v_x].Get().Real();
  ksl::DrawSprite(ksl, ksl.self[v_sprite].Get().Int(), 0, x, ksl.self[v_y].Get().Real());
  if (x > scenes::kCanvasWidth) ksl.Call(f_instance_destroy);
}
