// FX_CONTROLLER, Clean Up: when the battle room ends, the two particle systems and four cached
// types go with the controller. Nothing advances them outside the battle, so particles left in
// them would stay frozen over the rooms that follow.
#include "game/effects/ParticleController.h"

KV_OBJECT_EVENT(FX_CONTROLLER, CleanUp, 0) { effects::FreeSharedParticles(ksl); }
