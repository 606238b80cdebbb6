// Variable names and ids as the object layer uses them. Ids below 100000 are built-in variables,
// from 100000 user variables. The run's name tables fill these in; until they exist the bodies in
// ObjectLayerSeams.cpp keep a plain list of names.
#pragma once
#include <cstdint>

class KVObjectBase;

// The id of a known name, or -1; adds nothing.
int32_t Variable_FindSlotFor(KVObjectBase* object, const char* name);
// The id of a name, given out when the name has none.
int32_t Variable_GetSlotForName(const char* name);
// The name of an id, or null.
const char* Variable_GetName(KVObjectBase* object, int32_t id);
// The index of a built-in variable of that name, or -1.
int32_t Variable_FindBuiltIn(const char* name);
// Counts the resets of the name tables: an id cached from a name is good while this is unchanged.
uint32_t Variable_NameTablesGeneration();
