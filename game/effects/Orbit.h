// What the two orbit effects share (the shards around a boss, an ailment's icon around the hero):
// the clock they turn by, the layer a point of the orbit belongs to, and a sprite with its
// one-pixel black outline of four offset copies.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace effects {

constexpr double kOrbitTurnRate = 3;  // radians per second
constexpr double kOrbitHalfWidth = 44;

// Seconds since the game started (0 while the clock gives none).
double OrbitSeconds(ksl::Context& ksl);

// The back layer (0) holds the far half of the orbit, the front layer (1) the near half, depth 0
// included; any other layer holds nothing.
inline bool InLayer(const ksl::Value& layer, double depth) {
  return (layer == ksl::Value(0) && depth < 0) || (layer == ksl::Value(1) && depth >= 0);
}

void DrawOutlined(const ksl::Context& ksl, int32_t sprite, double frame, double x, double y, double scale,
                  uint32_t colour, double alpha, double outlineAlpha);

}  // namespace effects
