// rm_map, creation code: the map's lighting object, which paints the light, shadow and lava
// layers from the lit rooms' lights.
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(instance_create);

namespace {

using namespace assets;

}  // namespace

KV_ROOM_CREATE(rm_map) { ksl.Call(ksl_Script_instance_create, 0, 0, kObjLightning); }
