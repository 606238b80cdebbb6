// virtual_key_add, virtual_key_delete, virtual_key_show, virtual_key_hide: a script names a key by
// its handle, the slot index plus one.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/InputBuiltinHandlers.h"
#include "runtime/Files/IO/VirtualKeyTable.h"

namespace {

// The record a handle names (an unused slot inside the table counts), or null after reporting.
VirtualKeyRecord* RecordOfHandle(RValue* args) {
  const int32_t slot = KVGI32(args, 0) - 1;
  if (!g_VirtualKeys.records || slot < 0 || slot >= g_VirtualKeys.count) {
    Error_Report("Illegal virtual key handle");
    return nullptr;
  }
  return &g_VirtualKeys.records[slot];
}

}  // namespace

KV_INPUT_BUILTIN(F_VirtualKeyAdd) {
  const int32_t x = KVGI32(args, 0), y = KVGI32(args, 1);
  const int32_t width = KVGI32(args, 2), height = KVGI32(args, 3), key = KVGI32(args, 4);
  VirtualKeyRecord* r = VirtualKey_FindFree();
  if (!r) {
    RValue_FromReal(result, -1);
    return;
  }
  r->flags = VIRTUAL_KEY_IN_USE;
  r->left = x;
  r->top = y;
  r->width = width;
  r->height = height;
  r->right = x + width;
  r->bottom = y + height;
  r->reserved[0] = r->reserved[1] = 0;
  r->key = key;
  r->button = 0;
  RValue_FromReal(result, r->index + 1);
}

KV_INPUT_BUILTIN(F_VirtualKeyDelete) {
  if (VirtualKeyRecord* r = RecordOfHandle(args)) r->flags = 0;
}

KV_INPUT_BUILTIN(F_VirtualKeyShow) {
  if (VirtualKeyRecord* r = RecordOfHandle(args)) r->flags |= VIRTUAL_KEY_VISIBLE;
}

KV_INPUT_BUILTIN(F_VirtualKeyHide) {
  if (VirtualKeyRecord* r = RecordOfHandle(args)) r->flags &= ~VIRTUAL_KEY_VISIBLE;
}
