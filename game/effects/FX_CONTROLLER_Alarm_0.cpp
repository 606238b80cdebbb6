// FX_CONTROLLER, Alarm 0: the attack's climax. The attack resolution times it 3 × particle_climax
// steps before the end of the attack's wait; the burst objects it would start are not part of the
// game, so the moment passes with nothing to do.
#include "game/effects/Effects.h"

KV_OBJECT_EVENT(FX_CONTROLLER, Alarm, 0) {}
