// Where a house window's Close stands on the dungeon map: at the frame's bottom centre. The shop's
// frame there grows by a row of its own for it, so that Close lies inside the frame under the
// list instead of across the frame's bottom edge.
#pragma once
#include <cstdint>

namespace town {

constexpr double kMapCloseInset = 9;       // Close's top above the frame's bottom edge
constexpr double kMapShopCloseInset = 22;  // the shop's: Close (19 high) and a gap, inside
constexpr double kMapShopCloseRow = 12;    // the shop's frame grows by this for its Close
constexpr double kMapListMargin = 11;      // the list's strip hidden above the frame's bottom

// Close's top below the frame's top edge, for the window open on the map.
constexpr double MapCloseTop(int32_t window, double frameHeight) {
  constexpr int32_t kShopWindow = 3;
  return frameHeight - (window == kShopWindow ? kMapShopCloseInset : kMapCloseInset);
}

// The height of the list's part of the frame on the map: the shop's Close row is not the list's.
constexpr double MapListHeight(int32_t window, double frameHeight) {
  constexpr int32_t kShopWindow = 3;
  return frameHeight - kMapListMargin - (window == kShopWindow ? kMapShopCloseRow : 0);
}

}  // namespace town
