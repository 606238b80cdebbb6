// FX_CONTROLLER, Alarm 0: the attack's climax, timed by the attack resolution 3 × particle_climax
// steps before the end of the attack's wait. The burst User event 0 chose goes off on the struck
// figure: the scene's middle moved by the defender's offset.
#include <algorithm>

#include "game/effects/Burst.h"
#include "game/effects/Effects.h"

KV_VARIABLE(particle_object_type);
KV_VARIABLE(particle_x);
KV_VARIABLE(particle_y);
KV_VARIABLE(depth);
KV_FUNCTION(instance_create_depth);

using namespace effects;

namespace {
constexpr int32_t kSceneMiddleX = 240;
constexpr int32_t kSceneMiddleY = 165;
// The members the wound slots' table names; any other choice starts nothing.
constexpr int32_t kBuiltBursts[] = {kObjBurstDazed, kObjBurstSlow,  kObjBurstPierce, kObjBurstDrain,
                                    kObjBurstStun,  kObjBurstSmash, kObjBurstKnockOut};
}  // namespace

KV_OBJECT_EVENT(FX_CONTROLLER, Alarm, 0) {
  auto& s = ksl.self;
  const ksl::Value object = s[v_particle_object_type].Get();
  if (!object.IsNumber() || std::find(std::begin(kBuiltBursts), std::end(kBuiltBursts), object.Int()) == std::end(kBuiltBursts)) {
    return;
  }
  ksl.Call(f_instance_create_depth, s[v_particle_x] + ksl::Value(kSceneMiddleX), s[v_particle_y] + ksl::Value(kSceneMiddleY),
           s[v_depth].Get(), object);
}
