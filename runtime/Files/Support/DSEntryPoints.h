// Direct entry points into the data structures for compiled game code, other subsystems and
// native extensions (these last may call from any thread: every map and list operation here
// holds "DsMutex"). Each checks its ids in every build and reports an id that names no
// structure as a script error.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

// args[0] names a stack; args[1 .. argc-1] are pushed in order. Fewer than 2 arguments or an
// invalid id report the missing-structure error.
void DS_StackPushFast(int32_t argc, RValue* args);
// The popped value (valid until the next pop), a shared undefined value when the stack is
// empty, or null after reporting an invalid id.
RValue* DS_StackPopFast(int32_t id);

// Add key -> value when the key is absent; true when added. An invalid map id is reported.
bool DS_MapAddReal(int32_t mapId, const char* key, double value);
bool DS_MapAddString(int32_t mapId, const char* key, const char* value);
bool DS_MapAddInt64(int32_t mapId, const char* key, int64_t value);
// Adds key -> the list id marked as a nested list the map owns; "Invalid list index for value"
// when the list does not exist.
bool DS_MapAddList(int32_t mapId, const char* key, int32_t listId);
// Appends the map id marked as a nested map the list owns.
void DS_ListAddMap(int32_t listId, int32_t mapId);
void DS_MapClearIndex(int32_t mapId);
void DS_ListClearIndex(int32_t listId);
void DS_ListAddInt64(int32_t listId, int64_t value);

// The quiet forms other subsystems use: false (no report) for a null key or an id that names
// no map; else add and true.
bool DS_MapAddRealSafe(int32_t mapId, const char* key, double value);
bool DS_MapAddBoolSafe(int32_t mapId, const char* key, bool value);
