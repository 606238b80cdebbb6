// obj_die, Draw End: the options menu's colour-scheme preview dice, drawn after everything else
// in the room so that they show above the menu.
#include "game/battle/DieDrawing.h"

KV_VARIABLE(colorblind);

KV_OBJECT_EVENT(obj_die, Draw, 73) {
  if (!ksl.self[v_colorblind].Get().Truth()) return;
  const ksl::Value frame = battle::DieFrameIndex(ksl);
  battle::DrawDieBody(ksl, frame);
  battle::DrawDieFace(ksl, frame);
}
