// The hero's room on the dungeon map, which the map camera follows and the reticle rests on.
#pragma once
#include "game/cursor/Cursor.h"

namespace cursor {

// The room's middle relative to its origin.
constexpr double kRoomMiddleX = 12;
constexpr double kRoomMiddleY = 16;

struct HeroRoom {
  bool usable = false;  // found, alive and a map structure
  double x = 0, y = 0, yShift = 0;
};
HeroRoom FindHeroRoom(ksl::Context& ksl);
// The reticle's y on the room: its middle, lifted by the map's shift.
double RoomReticleY(const HeroRoom& room);

}  // namespace cursor
