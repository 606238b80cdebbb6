// The global flag array and the save and load of the globals. Global slot n of a saved game is
// the n-th declared global (the global name table), whose member id is the id of its name.
#include <cstring>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueSerialise.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The array and its count change together. A count of zero makes lookups answer false without
// touching the pointer, and after a load the count is the saved one, not necessarily
// VARIABLE_GLOBAL_FLAG_COUNT.
uint8_t* g_GlobalFlags = nullptr;
int32_t g_GlobalFlagCount = 0;

// Lowest byte first, whatever the machine's order: 258 becomes 2, 1, 0, 0.
void WriteInt32(ValueByteSink* sink, int32_t number) {
  uint8_t bytes[4];
  auto bits = static_cast<uint32_t>(number);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  sink->WriteBytes(bytes, 4);
}

bool ReadInt32(ValueByteReader* reader, int32_t* number) {
  // The first test keeps the subtraction from going below zero. On failure neither the position
  // nor the output changes.
  if (reader->position > reader->length || reader->length - reader->position < 4) {
    Error_Report("Save game format has changed");
    return false;
  }
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(reader->data[reader->position + i]) << (8 * i);
  reader->position += 4;
  *number = static_cast<int32_t>(bits);
  return true;
}

// The member of global n, or null when the global object or the name is missing.
RValue* GlobalCell(int32_t n, bool create) {
  const char* name = Variable_GlobalName(n);
  if (g_GlobalObject == nullptr || name == nullptr) return nullptr;
  int32_t id = Variable_FindSlot(name);
  // The built-in table is asked only when the name has no user slot.
  if (id < 0) id = Variable_FindBuiltIn(name);
  if (id < 0) return nullptr;
  // Saving passes false so that it adds no members to the global object; loading passes true.
  return create ? g_GlobalObject->SlotRef(id) : g_GlobalObject->FindOwnMember(id);
}

}  // namespace

void Variable_InitGlobalFlags() {
  Variable_FreeGlobalFlags();
  g_GlobalFlags = static_cast<uint8_t*>(KV_ALLOC_CLEAR(VARIABLE_GLOBAL_FLAG_COUNT));
  g_GlobalFlagCount = VARIABLE_GLOBAL_FLAG_COUNT;
}

void Variable_FreeGlobalFlags() {
  KV_FREE(g_GlobalFlags);
  g_GlobalFlags = nullptr;
  g_GlobalFlagCount = 0;
}

bool Variable_GlobalFlag(int32_t id) {
  // Ids below the user base give a negative index and fall outside the array.
  int32_t n = id - VARIABLE_USER_BASE;
  return n >= 0 && n < g_GlobalFlagCount && g_GlobalFlags[n] != 0;
}

void Variable_SetGlobalFlag(int32_t id, bool on) {
  int32_t n = id - VARIABLE_USER_BASE;
  if (n >= 0 && n < g_GlobalFlagCount) g_GlobalFlags[n] = on ? 1 : 0;
}

void Variable_SaveGlobals(ValueByteSink* sink) {
  int32_t count = Variable_GlobalNameCount();
  WriteInt32(sink, count);
  RValue unset;
  unset.flags = 0;
  RValue_InitUnset(&unset);
  for (int32_t n = 0; n < count; ++n) {
    const RValue* cell = GlobalCell(n, false);
    // An absent global still writes one unset value, so that value n in the stream stays global n.
    RValue_WriteSerialised(cell != nullptr ? cell : &unset, sink);
  }
  WriteInt32(sink, g_GlobalFlagCount);
  for (int32_t i = 0; i < g_GlobalFlagCount; ++i) WriteInt32(sink, g_GlobalFlags[i]);
}

// Reads in exactly the order Variable_SaveGlobals writes. Globals are assigned as they are read,
// so a failure part way leaves the earlier ones changed; the flag array is replaced only at the
// end.
bool Variable_LoadGlobals(ValueByteReader* reader) {
  int32_t count = 0;
  if (!ReadInt32(reader, &count)) return false;
  if (count != Variable_GlobalNameCount()) {
    Error_Report("Save game format has changed");
    return false;
  }
  for (int32_t n = 0; n < count; ++n) {
    RValue value;
    value.flags = 0;
    if (!RValue_ReadSerialised(&value, reader)) return false;
    if (RValue* cell = GlobalCell(n, true)) {
      GCContextScope context(g_GlobalObject);
      RValue_Assign(cell, &value);
    }
    // Released on every pass, whether or not a cell took the value.
    RValue_FreeIfRef(&value);
  }
  int32_t flagCount = 0;
  if (!ReadInt32(reader, &flagCount)) return false;
  // Each flag takes four bytes, so 9 remaining bytes allow at most 2. This bounds the allocation
  // and also means the reads in the loop below cannot run out, which is why their result is not
  // checked.
  if (flagCount < 0 || flagCount > static_cast<int32_t>((reader->length - reader->position) / 4)) {
    Error_Report("Save game format has changed");
    return false;
  }
  auto* flags = static_cast<uint8_t*>(KV_ALLOC_CLEAR(flagCount > 0 ? static_cast<uint64_t>(flagCount) : 1));
  for (int32_t i = 0; i < flagCount; ++i) {
    int32_t flag = 0;
    ReadInt32(reader, &flag);
    flags[i] = flag != 0 ? 1 : 0;
  }
  KV_FREE(g_GlobalFlags);
  g_GlobalFlags = flags;
  g_GlobalFlagCount = flagCount;
  return true;
}
