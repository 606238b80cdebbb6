#include "runtime/Files/Debug/DebugHandles.h"

#include <cstdint>
#include <unordered_map>

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/KVObjectBase.h"

namespace {

// By collector slot: the object a handle of that slot was issued for, and its serial.
struct Issued {
  KVObjectBase* object;
  uint32_t serial;
};
std::unordered_map<int32_t, Issued> g_Issued;
uint32_t g_NextSerial = 1;

}  // namespace

uint64_t DebugHandle_For(KVObjectBase* object) {
  if (object == nullptr || object->gcSlot < 0 || GC_ObjectInSlot(object->gcSlot) != object) return 0;
  Issued& issued = g_Issued[object->gcSlot];
  if (issued.object != object || issued.serial == 0) {
    issued.object = object;
    issued.serial = g_NextSerial++;
    if (g_NextSerial == 0) g_NextSerial = 1;
  }
  return uint64_t(issued.serial) << 32 | uint32_t(object->gcSlot + 1);
}

KVObjectBase* DebugHandle_Resolve(uint64_t handle) {
  // The low word is slot + 1 of a slot in [0, INT32_MAX): 0 and words past it name no slot.
  const uint32_t slotWord = uint32_t(handle);
  const uint32_t serial = uint32_t(handle >> 32);
  if (slotWord == 0 || slotWord > uint32_t(INT32_MAX) || serial == 0) return nullptr;
  const int32_t slot = int32_t(slotWord - 1);
  auto it = g_Issued.find(slot);
  if (it == g_Issued.end() || it->second.serial != serial) return nullptr;
  KVObjectBase* object = GC_ObjectInSlot(slot);
  return object == it->second.object && object->gcSlot == slot ? object : nullptr;
}

void DebugHandle_Reset() { g_Issued.clear(); }
