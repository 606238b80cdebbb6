// The hero spot (structure type 33), the one place in every room where the hero figure stands:
// the tests it adds to a candidate tile, the take-over when its search gives up, and its set-up
// once placed.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace floor_gen {

constexpr int32_t kHeroSpot = 33;

// The candidate's verdict after the hero spot's own tests, run for the candidate; cellType is the
// g_types entry of its room's cell.
bool HeroSpotVerdict(ksl::Context& ksl, const ksl::Value& room, const ksl::Value& cellType, bool verdict);
// The room's last map structure turned into the hero spot, every one of them at the unit scale;
// noone when the room holds none.
ksl::Value TakeOverStructure(ksl::Context& ksl, const ksl::Value& room);
// The placed spot's facing, its story-floor places, the room's hero position, the hero put there
// in the hero's own room, and the fishing and volcano arrangements.
void SetUpHeroSpot(ksl::Context& ksl, const ksl::Value& spot, const ksl::Value& room, int32_t x, int32_t y,
                   const ksl::Value& cellType);

}  // namespace floor_gen
