// The lock's pop-in scale, shared by its wheels and arrows.
#include "game/map/lock/BunkerLock.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_speech_bubble_curve);
KV_VARIABLE(speech_bubble_time);
KV_FUNCTION(animcurve_channel_evaluate);

namespace bunker_lock {

namespace {

using namespace assets;

}  // namespace

double PopInScale(ksl::Context& ksl) {
  const ksl::Value time = ksl.Instances(kObjControl)[v_speech_bubble_time].Get();
  return ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_speech_bubble_curve].Get(), time).Real();
}

}  // namespace bunker_lock
