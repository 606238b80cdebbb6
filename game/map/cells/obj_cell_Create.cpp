// obj_cell, Create: a box of the floor's overview board, a node of the hero-path search like a
// room's. Its creator places it and sets its square (xpos, ypos); the border picture and the
// step sound start as none, since nothing sets them.
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(in_path);
KV_VARIABLE(neighbours);
KV_VARIABLE(value);
KV_VARIABLE(locked);
KV_VARIABLE(parent);
KV_VARIABLE(lit);
KV_VARIABLE(hover_sound);
KV_VARIABLE(mouseover_max);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(spr_room_border);
KV_VARIABLE(snd_map_step);
KV_FUNCTION(event_inherited);
KV_FUNCTION(ds_list_create);
KV_FUNCTION(int64);

namespace {

constexpr double kUnreached = 10000000000.0;
using namespace assets;

}  // namespace

KV_OBJECT_EVENT(obj_cell, Create, 0) {
  auto& self = ksl.self;
  ksl.Call(f_event_inherited);
  self[v_in_path] = false;
  self[v_neighbours] = ksl.Call(f_ds_list_create);
  self[v_value] = ksl.Call(f_int64, kUnreached);
  self[v_locked] = true;
  self[v_hover_sound] = kSoundRowHover;
  self[v_mouseover_max] = 8;
  self[v_mouseover_time] = 8;
  self[v_spr_room_border] = -1;
  self[v_snd_map_step] = -1;
  // What the room search reads of every node it passes: no parent yet, and open to the search.
  self[v_parent] = -1;
  self[v_lit] = true;
}
