// The door's pictures by zone: its lock, its drawbridge and its frame. Zones run 0 caves,
// 1 oasis, 2 lava, 3 mineral, 4 crypts, 5 corrupted; -1 where a zone has no such picture.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace map_tiles {

struct DoorLook {
  int32_t lockVertical, lock;
  int32_t bridgeVertical, bridge;
  int32_t frame;  // six frames: the door (by orientation), then above/below, then left/right
};

constexpr DoorLook kDoorLooks[6] = {
    {558, 451, 550, 422, 888},   // caves
    {11, 496, 196, 506, -1},     // oasis: the islands' single frame 894
    {775, 182, 9, 875, -1},      // lava: the islands' single frame 1018
    {293, 105, 424, 236, 486},   // mineral
    {293, 105, 844, 325, 802},   // crypts
    {293, 105, 830, 365, 1013},  // corrupted
};
constexpr int32_t kLockedFrame = 920;  // a locked door without a lock picture of its own
constexpr int32_t kOasisFrame = 894;
constexpr int32_t kLavaFrame = 1018;

// The zone's row; null outside zones 0 to 5.
inline const DoorLook* DoorLookOf(const ksl::Value& zone) {
  for (int32_t z = 0; z < 6; ++z) {
    if (zone == ksl::Value(z)) return &kDoorLooks[z];
  }
  return nullptr;
}

}  // namespace map_tiles
