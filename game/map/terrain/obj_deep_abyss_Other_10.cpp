// obj_deep_abyss, user event 0: `tile` is 48 plus the missing deep-abyss neighbours (48
// surrounded .. 63 alone); it writes and draws nothing itself.
#include "game/map/terrain/Terrain.h"

KV_VARIABLE(tile);

using namespace map_terrain;

KV_OBJECT_EVENT(obj_deep_abyss, Other, 10) {
  ksl.self[v_tile] = 48 + (kAllSides & ~PresentSides(ksl, kObjDeepAbyss));
}
