// Where a house window's Close stands on the dungeon map: at the frame's bottom centre. A house's
// frame there (the inn's, the bank's, the shop's, the smithy's) grows by a row of its own for it,
// so that Close lies inside the frame under the list instead of across the frame's bottom edge.
// The map's trader window is no house: its Close keeps to the bottom edge.
#pragma once
#include <cstdint>

#include "game/town/Town.h"

namespace town {

constexpr double kMapCloseInset = 9;       // Close's top above the frame's bottom edge
constexpr double kMapHouseCloseInset = 22; // a house's: Close (19 high) and a gap, inside
constexpr double kMapHouseCloseRow = 12;   // a house's frame grows by this for its Close
constexpr double kMapListMargin = 11;      // the list's strip hidden above the frame's bottom

// Whether the window open on the map is a house's, whose frame holds its Close's row.
constexpr bool MapWindowHasCloseRow(int32_t window) { return window >= 0 && window < kBuildings; }

// Close's top below the frame's top edge, for the window open on the map.
constexpr double MapCloseTop(int32_t window, double frameHeight) {
  return frameHeight - (MapWindowHasCloseRow(window) ? kMapHouseCloseInset : kMapCloseInset);
}

// The height of the list's part of the frame on the map: a house's Close row is not the list's.
constexpr double MapListHeight(int32_t window, double frameHeight) {
  return frameHeight - kMapListMargin - (MapWindowHasCloseRow(window) ? kMapHouseCloseRow : 0);
}

}  // namespace town
