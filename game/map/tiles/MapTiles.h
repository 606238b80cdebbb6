// The map tiles' shared numbers and probes: the objects a floor is made of, the 24-pixel grid,
// and the few reads every tile event makes (a neighbour one cell away, a field of another
// instance, a tilemap cell).
#pragma once
#include <cstdint>
#include <initializer_list>

#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace map_tiles {

using assets::kObjAbyss, assets::kObjBackWall, assets::kObjBridge, assets::kObjDeepFloor, assets::kObjDoor,
      assets::kObjFloor, assets::kObjFloorCorner, assets::kObjLight, assets::kObjMapNonSolid,
      assets::kObjMapObject, assets::kObjRoom, assets::kObjWall, assets::kObjWallCorner;

constexpr int32_t kCell = 24;      // pixels of one map cell
constexpr int32_t kHalf = 12;      // a quarter cell's offset
constexpr int32_t kNoone = -4;     // what a probe that finds nothing answers
constexpr double kUnreached = 10000000000.0;  // a search's "not found yet" (a 64-bit integer)

// The four probe directions of the room graph and the flood, in their order: left, right, up, down.
struct Step {
  int32_t dx, dy;
};
constexpr Step kDirections[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// An instance a probe found (not noone, not -1).
inline bool Found(const ksl::Value& instance) {
  return instance.Kind() == KIND_REF || (instance.IsNumber() && instance.Real() >= 0);
}

// Field `name` of the instance the value names.
inline ksl::TargetMember FieldOf(const ksl::Value& instance, const ksl::Name& name) {
  return ksl::TargetMember(instance.Int(), name.Id());
}

// Whether the value equals one of the numbers.
inline bool IsOneOf(const ksl::Value& v, std::initializer_list<int32_t> numbers) {
  for (int32_t n : numbers) {
    if (v == ksl::Value(n)) return true;
  }
  return false;
}

// The zone's sheet of wall-corner and back-wall shapes; -1 for a zone that has none.
inline int32_t WallPieceSprite(const ksl::Value& zone) {
  constexpr int32_t kSprites[6] = {744, -1, -1, 568, 444, 881};
  for (int32_t z = 0; z < 6; ++z) {
    if (zone == ksl::Value(z)) return kSprites[z];
  }
  return -1;
}

// The mask of self's four neighbours one cell away that are the object (place_meeting with
// self's mask): 1 above, 2 left, 4 right, 8 below.
int32_t NeighbourMask(ksl::Context& ksl, int32_t object);

// The abyss tile of the cell at (x, y) by the back walls round it (abyss_rim::TileByBackWalls):
// the plain abyss's with no back wall above it, else its rim's.
int32_t AbyssTileByBackWalls(ksl::Context& ksl, const ksl::Value& x, const ksl::Value& y);

// The g_types entry of self's room (its parent_room's grid square); -1 for a tile of no room.
ksl::Value RoomType(ksl::Context& ksl);

// A corner piece of the object at (x, y) showing sub-image `img` of its zone's sprite.
ksl::Value AddPiece(ksl::Context& ksl, int32_t object, const ksl::Value& x, const ksl::Value& y, const ksl::Value& img);

// The inner-corner pieces (`object`, sub-images 0-3 by quarter) of a tile at (x, y) whose `tile`
// says which neighbours it lacks: one at each quarter whose diagonal neighbour answers
// corner_collision(.., deep) and whose side neighbour does not.
void AddInnerCorners(ksl::Context& ksl, int32_t object, bool deep, const ksl::Value& tile, const ksl::Value& x,
                     const ksl::Value& y);

}  // namespace map_tiles
