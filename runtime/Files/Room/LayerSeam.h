// The layer lookups that instance creation needs, until the room layers exist: a room has no
// layers yet, so neither lookup finds one. The layer code replaces this file with its own.
#pragma once
#include <cstdint>

struct CRoom;

// The room's layer with that id, or null.
void* Layer_Find(CRoom* room, int32_t layerId);
// The room's first layer (lowest depth first) whose name equals the text ignoring ASCII case, or
// null (also for a null text).
void* Layer_FindByName(CRoom* room, const char* name);
