// The map controller's zone table: per zone the tile set of the three map tilemaps, the
// background's blend colour, the wall layer's depth, the room spacing and the smallest room.
#pragma once
#include <cstdint>

namespace map_screen {

struct ZoneLook {
  int32_t tileset;
  int32_t red, green, blue;
  int32_t wallDepth;
  int32_t roomSpacing;
  int32_t minWidth, minHeight;
};

constexpr int32_t kZones = 6;
constexpr ZoneLook kZoneLooks[kZones] = {
    {1, 48, 29, 25, 70, 0, 3, 3},    // caves
    {7, 14, 82, 183, 200, 1, 4, 4},  // oasis
    {0, 255, 119, 0, 200, 0, 4, 4},  // lava
    {5, 21, 18, 55, 70, 0, 3, 3},    // mineral
    {2, 23, 5, 37, 70, 0, 4, 5},     // crypts
    {3, 23, 5, 37, 70, 0, 4, 5},     // corrupted
};

constexpr int32_t kFloorDepth = 150;
constexpr int32_t kDeepFloorDepth = 180;

}  // namespace map_screen
