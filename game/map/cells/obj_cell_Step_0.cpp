// obj_cell, Step: a cell takes the pointer unless the game is paused, its square is under fog
// (outside the town) or the hero stands on it; then the clickable element's own step runs.
#include "game/items/ItemRecord.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_paused);
KV_GLOBAL(g_fog);
KV_GLOBAL(g_show_fog);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_VARIABLE(active);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(room);
KV_FUNCTION(event_inherited);

namespace {

constexpr int32_t kTown = 2;

}  // namespace

KV_OBJECT_EVENT(obj_cell, Step, 0) {
  using ksl::Value;
  auto& self = ksl.self;
  auto& g = ksl.global;
  const Value xpos = self[v_xpos].Get(), ypos = self[v_ypos].Get();
  bool active = !g[v_g_paused].Get().Truth();
  if (active && items::At(g[v_g_fog].Get(), xpos.Int(), ypos.Int()).Truth() && g[v_g_show_fog].Get().Truth()) {
    active = ksl::BuiltInVariable(v_room) == Value(kTown);
  }
  if (xpos == g[v_g_hero_x].Get() && ypos == g[v_g_hero_y].Get()) active = false;
  self[v_active] = active;
  ksl.Call(f_event_inherited);
}
