// Handles by which the debugger names script objects (structs, methods, arrays) to the tool. A
// handle carries the object's collector slot and a serial number; a handle is followed only while
// that slot still holds the object it was issued for, so a stale or forged handle names nothing.
#pragma once
#include <cstdint>

class KVObjectBase;

// 0 for null or for an object the collector does not know.
uint64_t DebugHandle_For(KVObjectBase* object);
// The live object of the handle, or null.
KVObjectBase* DebugHandle_Resolve(uint64_t handle);
// Forgets every handle (a debugger disconnected).
void DebugHandle_Reset();
