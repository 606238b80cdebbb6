// Reads and writes of variables: on one object, on the global object, by target value and by
// target number (self -1, other -2, all -3, noone -4, global -5, an object index 0 .. 99999, an
// instance id from 100000), with the runtime's messages; and the global flags with the save and
// load of the globals.
//
// Invariants:
// - Ids below the number of built-in variables run the built-in getters and setters on instances
//   only; on every other object they are plain member keys.
// - A write pushes the receiving object on the collector's context stack for the assignment.
// - A target that names no instance is reported (or, in the quiet paths, answers false); it is
//   never taken for an object pointer.
// - Hits allocate nothing: a read copies the member, a write assigns into the existing member.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class ValueByteSink;
struct ValueByteReader;

constexpr int32_t TARGET_SELF = -1;
constexpr int32_t TARGET_OTHER = -2;
constexpr int32_t TARGET_ALL = -3;
constexpr int32_t TARGET_NOONE = -4;
constexpr int32_t TARGET_GLOBAL = -5;

// Set by the lookups by target when no instance answered; read by their error messages.
extern bool g_VariableNotFound;

// --- One object ----------------------------------------------------------------------------------

// out becomes unset, then: a built-in getter (instances), else the member found on the object or
// along its prototype chain, read with the array index (ARRAY_NO_INDEX for the whole value).
// Missing: false in read mode; in write mode the member is made an empty array first.
bool Variable_GetOnObject(KVObjectBase* object, int32_t slot, int32_t arrayIndex, RValue* out,
                          bool writeMode, bool grow);
// A built-in setter (instances; "unable to set built in variable %s\n" for a read-only one), else
// the member, made when missing (a property accessor of the prototype receives the write).
bool Variable_SetOnObject(KVObjectBase* object, int32_t slot, int32_t arrayIndex, const RValue* value);
// A global never set whose name is a built-in function reads as a method value of it.
bool Variable_GetGlobalSlot(int32_t slot, int32_t arrayIndex, RValue* out, bool writeMode, bool grow);
// A global set for the first time gets the member flags 7; later writes keep the flags.
bool Variable_SetGlobalSlot(int32_t slot, int32_t arrayIndex, const RValue* value);

// --- By target value (a struct value names the object itself) -------------------------------------

bool Variable_GetOnTarget(const RValue* target, int32_t slot, int32_t arrayIndex, RValue* out,
                          bool writeMode, bool grow);
bool Variable_GetBuiltInOnTarget(const RValue* target, int32_t slot, int32_t arrayIndex, RValue* out);
bool Variable_SetOnTarget(const RValue* target, int32_t slot, int32_t arrayIndex, const RValue* value);
bool Variable_SetBuiltInOnTarget(const RValue* target, int32_t slot, int32_t arrayIndex,
                                 const RValue* value);

// --- By target number -------------------------------------------------------------------------------

// Reports its own failure.
bool Variable_GetOnTargetId(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out,
                            bool writeMode, bool grow);
// A missing instance is a failure (not-found flag), reported.
bool Variable_GetOnTargetIdChecked(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out);
bool Variable_GetOnInstanceTarget(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out);
// The first active instance of the object (its list, then the pending lists); true without
// reading when there is none.
bool Variable_GetOnObjectIndex(int32_t objectIndex, int32_t slot, int32_t arrayIndex, RValue* out,
                               bool writeMode, bool grow);
// Quiet write of a user variable to every instance the target names; false when none is named.
bool Variable_SetOnTargetId(int32_t target, int32_t slot, int32_t arrayIndex, const RValue* value);
// Full write (built-in setters, checks, messages); the result of the last write.
bool Variable_SetOnTargetIdChecked(int32_t target, int32_t slot, int32_t arrayIndex, const RValue* value);
// The instance that receives a write to a target number; null after a report.
KVObjectBase* Variable_FindTargetInstance(int32_t target);
// The name of what a target designates, for messages; "<unknown_object>" when nothing.
const char* Variable_TargetName(KVObjectBase* self, KVObjectBase* other, int32_t target);

// --- Global flags and the saved globals ------------------------------------------------------------

constexpr int32_t VARIABLE_GLOBAL_FLAG_COUNT = 10000;
void Variable_InitGlobalFlags();
void Variable_FreeGlobalFlags();
// The flag byte of a user variable id; false outside the array.
bool Variable_GlobalFlag(int32_t id);
void Variable_SetGlobalFlag(int32_t id, bool on);
// The globals in the serialised value form: their count, each global's value, the flags.
void Variable_SaveGlobals(ValueByteSink* sink);
// False after "Save game format has changed" (another number of globals) or a bad form.
bool Variable_LoadGlobals(ValueByteReader* reader);
