// obj_bridge, Create: one cell of a bridge, standing until its room collapses; the generator
// marks a crystal bridge's cells and gives them their picture.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(fall);
KV_VARIABLE(crystal);
KV_VARIABLE(max_fall_time);
KV_FUNCTION(event_inherited);

KV_OBJECT_EVENT(obj_bridge, Create, 0) {
  ksl.Call(f_event_inherited);
  ksl.self[v_fall] = 0;
  ksl.self[v_crystal] = false;
  ksl.self[v_max_fall_time] = 21;  // sub-images 0-7 at three drawn frames each
}
