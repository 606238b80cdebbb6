// What the room phases of a floor build share: a cell's room record (found by a point query at
// the cell's pixel), its tile rectangle, a tile's point probe, the smallest room a cell takes, and
// the debug trace with numbers.
#pragma once
#include <cstdint>

#include "game/map/generation/Floor.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

namespace floor_gen {

using assets::kObjMapInteractable;

// A room's rectangle of tiles, border included.
struct TileRect {
  int32_t x, y, width, height;
};

// The room record of cell (x, y); noone when the cell has none.
ksl::Value RoomOf(ksl::Context& ksl, int32_t x, int32_t y);
// The room record's tile rectangle.
TileRect RectOf(const ksl::Value& room);
// The instance of the object (or a child) under the centre of tile (tx, ty); noone for none.
ksl::Value TileAt(ksl::Context& ksl, int32_t object, int32_t tx, int32_t ty);
inline bool TileHolds(ksl::Context& ksl, int32_t object, int32_t tx, int32_t ty) {
  return map_tiles::Found(TileAt(ksl, object, tx, ty));
}
// The cell's smallest room side (axis 0 width, 1 height): the zone's least, or the planned
// structure's side plus its two walls when larger.
ksl::Value MinRoomSide(ksl::Context& ksl, const ksl::Value& cx, const ksl::Value& cy, int32_t axis);

}  // namespace floor_gen
