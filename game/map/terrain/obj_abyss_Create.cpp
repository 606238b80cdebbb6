// obj_abyss, Create: a map cell where the ground falls away. It is a hover target of its room,
// and it may seed a deep abyss under itself: likelier beside one deep abyss, certain inside four.
#include "game/map/terrain/Terrain.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(index);
KV_VARIABLE(can_hover);
KV_FUNCTION(event_inherited);
KV_FUNCTION(irandom);
KV_DECLARE_SCRIPT(instance_create);

using namespace map_terrain;

KV_OBJECT_EVENT(obj_abyss, Create, 0) {
  ksl.Call(f_event_inherited);
  auto& self = ksl.self;
  self[v_index] = 0;
  self[v_can_hover] = true;
  if (MeetsAt(ksl, 0, 0, kObjDeepAbyss)) return;
  constexpr int32_t kChance[5] = {20, 60, 30, 50, 100};  // percent, by deep neighbours
  const int32_t deep = __builtin_popcount(PresentSides(ksl, kObjDeepAbyss));
  if (ksl.Call(f_irandom, 99) < ksl::Value(kChance[deep])) {
    ksl.Call(ksl_Script_instance_create, self[v_x].Get(), self[v_y].Get(), kObjDeepAbyss);
  }
}
