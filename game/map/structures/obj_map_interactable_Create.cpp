// obj_map_interactable, Create: a map structure widens the map camera's scroll bounds to its own
// position and starts the hero figure's drawing state.
#include "game/map/structures/ScrollBounds.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(time);
KV_VARIABLE(y_shift);
KV_VARIABLE(fleet);
KV_VARIABLE(fishing_xscale);
KV_VARIABLE(fishing_xshift);
KV_VARIABLE(partner_xshift);
KV_VARIABLE(partner_yshift);
KV_VARIABLE(partner_resetted);
KV_VARIABLE(necro_revealed);
KV_VARIABLE(chibi_back);
KV_VARIABLE(chibi_turn);
KV_VARIABLE(chibi_turn_dest);
KV_FUNCTION(event_inherited);

KV_OBJECT_EVENT(obj_map_interactable, Create, 0) {
  auto& self = ksl.self;
  ksl.Call(f_event_inherited);
  map_structures::WidenScrollBounds(ksl, self[v_x].Get(), self[v_y].Get());
  self[v_time] = 0;
  self[v_y_shift] = 0;
  self[v_fleet] = false;
  self[v_fishing_xscale] = 1;
  self[v_fishing_xshift] = 0;
  self[v_partner_xshift] = 0;
  self[v_partner_yshift] = 0;
  self[v_partner_resetted] = 0;
  self[v_necro_revealed] = 0;
  self[v_chibi_back] = false;
  self[v_chibi_turn] = 0;
  self[v_chibi_turn_dest] = 0;
}
