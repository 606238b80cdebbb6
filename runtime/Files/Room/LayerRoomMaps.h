// The room's three layer maps are made on first use with this many slots.
#pragma once
#include <cstdint>

struct CRoom;

constexpr int32_t LAYER_ROOM_MAP_CAPACITY = 128;
void LayerRoomMaps_Ensure(CRoom* room);
