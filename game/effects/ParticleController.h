// The battle's attack particle controller (FX_CONTROLLER): the two shared particle systems it
// advances by hand and the burst it chooses for each attack that deals damage.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace effects {

constexpr int32_t kParticleSystems = 2;
constexpr int32_t kCachedParticleTypes = 4;

// Key codes the controller's development switches read.
constexpr int32_t kKeyEnd = 35;
constexpr int32_t kKeyOne = 49;
constexpr int32_t kKeyTwo = 50;

// The time scale starts at 1 and settles towards the slow-motion scale at this rate per step.
constexpr double kTimeScaleStart = 1;
constexpr double kTimeScaleSettled = 0.5;
constexpr double kTimeScaleRate = 0.15;

// Destroys the systems of `partSystem` and the types of `partType` that are still live.
void FreeSharedParticles(ksl::Context& ksl);

}  // namespace effects
