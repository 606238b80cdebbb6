// The layer side of a room's life: a definition's layers built from the data file, a running
// room's copies of them, the start and stop of a room's elements, the freeing of all of a room's
// layers, and the layer records of a saved room state.
#pragma once
#include <cstdint>

class IBuffer;
struct CRoom;
struct WadChunk;

// Builds the definition's layers from the layer table at file offset `tableAt` (0: none). Every
// offset and count is checked against the image first; a bad table is a load error naming the
// room and the layer, and the room keeps no layer of it. False then.
bool Layer_LoadRoomLayers(CRoom* room, const WadChunk& chunk, uint32_t tableAt);
void Layer_CopyRoomLayers(CRoom* destination, const CRoom* source);
void Layer_StartRoom(CRoom* room);
void Layer_StopRoom(CRoom* room);
void Layer_FreeAllLayers(CRoom* room);

// The layer count and every layer's saved record, in list order.
void Layer_WriteSavedLayers(const CRoom* room, IBuffer* buffer);
// One saved layer record; with a room the layer is linked into it (and its elements started when
// it is the current room). False, with the room untouched, when the record is damaged.
bool Layer_ReadSavedLayer(CRoom* room, IBuffer* buffer);
// The names of saved tilemaps that were placed (kept for the program's life); at exit.
void Layer_FreeSavedNames();

// Installs the layer system into the room, room-state, frame and variable hooks and registers its
// two collector roots.
void Layer_InstallHooks();
