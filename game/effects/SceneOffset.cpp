/*
 * Reads the offset from the first background instance visited; if that one fails the
 * extended-scene test, later instances are not tried and zeros remain.
 */
#include "game/effects/SceneOffset.h"

KV_VARIABLE(bg_x);
KV_VARIABLE(bg_y);
KV_VARIABLE(ext_bg_enabled);

namespace effects {

Offset SceneOffset(ksl::Context& ksl, bool onlyExtended) {
  Offset offset;
  bool seen = false;
  ksl.With(kObjBg, [&] {
    if (seen) return;
    seen = true;
    if (onlyExtended && !ksl.self[v_ext_bg_enabled].Get().Truth()) return;
    offset.x = ksl.self[v_bg_x].Get();
    offset.y = ksl.self[v_bg_y].Get();
  });
  return offset;
}

}  // namespace effects
