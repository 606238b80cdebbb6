/*
 * Both lookups answer null without reading the room, id or name.
 */
#include "runtime/Files/Room/LayerSeam.h"

void* Layer_Find(CRoom*, int32_t) { return nullptr; }
void* Layer_FindByName(CRoom*, const char*) { return nullptr; }
