// obj_inv_btn, user event 5 (the blacksmith shows the weapon): the battle board's dice row is laid
// out under the popup and rebuilt for the hovered weapon.
#include "game/items/SlotButton.h"

KV_VARIABLE(id);
KV_VARIABLE(alignment);
KV_GLOBAL(g_die_row_xstart);
KV_GLOBAL(g_die_row_ystart);
KV_GLOBAL(g_die_row_xstep);
KV_GLOBAL(weapon_hover);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(clear_board);

using namespace slot_button;
using ksl::Value;

KV_OBJECT_EVENT(obj_inv_btn, Other, 15) {
  auto& g = ksl.global;
  g[v_g_die_row_xstart] = 28;
  g[v_g_die_row_ystart] = 100;
  g[v_g_die_row_xstep] = 61;
  if (Room() == items::kRoomRunEnd) {
    g[v_g_die_row_xstart] = 344;
    g[v_g_die_row_ystart] = 98;
  }
  g[v_weapon_hover] = ksl.self[v_id].Get();
  ksl.Call(ksl_Script_clear_board, Value());
  if (ksl.self[v_alignment].Get() > Value(1)) {
    ksl.With(kObjDie, [&] {
      if (Is(ksl.self[v_alignment].Get(), 1)) ksl.Call(f_instance_destroy);
    });
  }
}
