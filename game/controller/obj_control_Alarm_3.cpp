// obj_control, Alarm 3: a fresh map controller for the next floor, which is then generated.
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(generate_floor);

KV_OBJECT_EVENT(obj_control, Alarm, 3) {
  using namespace assets;
  ksl.With(kObjMap, [&] { ksl.Call(f_instance_destroy); });
  ksl.Call(ksl_Script_instance_create, 0, 0, kObjMap);
  ksl.Call(ksl_Script_generate_floor);
}
