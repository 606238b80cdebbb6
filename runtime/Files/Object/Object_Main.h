// The object table: every object definition by its object index, filled once from the data
// file's OBJT chunk, completed with one internal object, and grown by object_add at run time.
//
// Invariants: g_ObjectCount is one more than the highest index handed out (empty slots of the
// chunk included); every definition in the table sits under its own objectIndex; the table owns
// its definitions, and each CEvent is owned by the definition its owner names.
#pragma once
#include <cstdint>

#include "runtime/Platform/ChainedHashMap.h"

struct CObjectDef;
struct WadChunk;

constexpr int32_t OBJECT_TABLE_BUCKETS = 512;

extern ChainedHashMap<CObjectDef>* g_ObjectTable;  // null before the OBJT chunk
extern int32_t g_ObjectCount;
extern int32_t g_InternalObjectIndex;  // -1 while there is none
// Set when some loaded object is rollback-managed (the collision pairs read it).
extern bool g_ManagedObjectsExist;
// Set when some object's sprite field carried the tag bit (shown by the debug overlay only).
extern bool g_ObjectSpriteTagSeen;

// Empties the object count and makes a new empty table (a table made before is freed first).
void ObjectTable_Create();
// The OBJT reader: ObjectTable_Create, then every record, the resolution and the internal object.
// False (reported) when the chunk is bad.
bool ObjectTable_Load(const WadChunk& chunk);
// Links parents and children, inherits events and resolves collision events for every object.
// False, with the index of an object on the loop, when a parent chain forms a cycle; nothing is
// linked then.
bool ObjectTable_Resolve(int32_t* cyclicObject);
// Adds the internal object at index g_ObjectCount and counts it.
void ObjectTable_AddInternalObject();
// Destroys every definition and the table; the counts go back to 0 (shutdown).
void ObjectTable_Free();
// Preparing the game: writes "Preparing %d objects:\n"; true.
bool Object_Prepare();

// The definition of an index, or null.
CObjectDef* Object_Get(int32_t index);
bool Object_Exists(int32_t index);
// The object's name; "<undefined>" when the table or the object is missing.
const char* Object_GetName(int32_t index);
// Exact, case-sensitive search in bucket order; -1 when no object has the name.
int32_t Object_FindByName(const char* name);
// A definition was named, added or removed: the name index is made again at the next look-up.
void Object_NamesChanged();
// A new empty definition at index g_ObjectCount, named "__KVInternalObject__<index>".
int32_t Object_Add();
// Unlinks the definition from the table and destroys it. Other objects drop the handlers they
// shared from it, so none is left pointing at a freed event.
void Object_Delete(int32_t index);
// Empties both instance lists of every object (game load); the instances are left alone.
void Object_ClearAllInstanceLists();
