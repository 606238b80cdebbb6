// The room table: the definitions by room index with their names, the run-time rooms (the
// running copy of a room and the stored persistent copies), the current room, the room order
// from the header and the two id counters.
//
// Invariants: the name list is as long as the definitions table; a slot may hold no room (and no
// name); the run-time table only grows; the room order holds the header's indices as given.
// Main thread only.
#pragma once
#include <cstdint>

struct CRoom;
struct WadChunk;

// The running room (null before the first room and after shutdown) and its index.
extern CRoom* Run_CurrentRoom;
extern int32_t g_CurrentRoomIndex;

// --- Definitions ---
CRoom* Room_Get(int32_t index);  // null out of range or for an empty slot
bool Room_Exists(int32_t index);
int32_t Room_Count();          // slots, empty ones included
int32_t Room_CountExisting();  // slots holding a room
// The definition's name; "<undefined>" when the room does not exist.
const char* Room_GetName(int32_t index);
// The first existing room whose name is equal byte by byte, or -1.
int32_t Room_Find(const char* name);
// A new empty room "__newroom<index>" with a record of its own; answers its index.
int32_t Room_Add();
// A copy of an existing room (settings, views, record and its entries) appended; -1 when the
// source does not exist.
int32_t Room_Duplicate(int32_t source);
// Replaces the destination definition (which is freed) by a copy of the source with the source
// record's instances created in it; false when either does not exist.
bool Room_Assign(int32_t destination, int32_t source);

// --- Room order ---
// Reads the order from the header (the count's place depends on the format version). False,
// reported, when the order does not fit in the header.
bool Room_LoadOrder(const uint8_t* header, uint32_t headerLength, uint32_t formatVersion);
int32_t Room_OrderCount();
int32_t Room_First();  // -1 for an empty order
int32_t Room_Last();   // -1 for an empty order
// The neighbours in the order; -1 when the index is not in the order, is the last (next) or
// the first (previous), or the order has fewer than 2 entries.
int32_t Room_Next(int32_t index);
int32_t Room_Previous(int32_t index);

// --- Run-time rooms ---
// The running or stored copy of room `index`, or null.
CRoom* Room_GetRunning(int32_t index);
// Stores a copy in the run-time table (growing it); the slot's earlier room is not freed.
void Room_SetRunning(int32_t index, CRoom* room);

// --- Loading and shutdown ---
// The ROOM chunk into the definitions table.
bool Room_LoadChunk(const WadChunk& chunk);
// Registers the ROOM reader with the chunk pass: the table is cleared before the pass; after it
// the order and the id counters are taken from the header.
void Room_InstallChunkReader();
// Empties the definitions table, the names and the order.
void Room_ClearTable();
// No current room; every run-time room and definition deleted; order and names freed.
void Room_FreeAll();
