// The terrain cells' shared reads: which of a cell's four grid neighbours hold an object, the
// zone's suffix of the sprite names built from text, and the one lookup of such a sprite.
#pragma once
#include <cstdint>

#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

namespace map_terrain {

using assets::kObjDeepAbyss, assets::kObjDeepFloorCorner, assets::kObjLava, assets::kObjMap,
      assets::kObjMapDecoration, assets::kObjWater;

// Bits of a neighbour mask: above, left, right, below.
constexpr int32_t kUp = 1, kLeft = 2, kRight = 4, kDown = 8, kAllSides = 15;

// Whether self moved by (dx, dy) meets an instance of `object`.
bool MeetsAt(ksl::Context& ksl, int32_t dx, int32_t dy, int32_t object);

// U + 2 L + 4 R + 8 D of the neighbours one cell away that hold `object`.
int32_t PresentSides(ksl::Context& ksl, int32_t object);

// The sprite-name suffix of the current zone: "" for the caves and any unknown zone.
const char* ZoneSuffix(ksl::Context& ksl);

// The sprite named `prefix` + the zone's suffix + `tail` (-1 when the data file has none).
ksl::Value ZoneSprite(ksl::Context& ksl, const char* prefix, const char* tail = "");

}  // namespace map_terrain
