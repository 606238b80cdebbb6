// The asynchronous save and load built-ins and the open group they collect into (main thread).
#include <cstring>

#include "runtime/Files/Buffer/AsyncGroupOptions.h"
#include "runtime/Files/Buffer/AsyncSaveLoad.h"
#include "runtime/Files/Buffer/AsyncSaveLoadEntries.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr const char* kDefaultGroup = "default";
constexpr const char* kMixedMessage = "mixing async save and loads in the same group";

struct PendingGroup {
  char* openName = nullptr;  // the open group, or null
  AsyncBufferEntry* saves = nullptr;
  AsyncBufferEntry* loads = nullptr;
};
PendingGroup g_Pending;

// Hands a pending list to a new request (the list is emptied first: the request owns it).
int32_t SubmitPending(bool isSave, const char* groupName) {
  AsyncBufferEntry** list = isSave ? &g_Pending.saves : &g_Pending.loads;
  AsyncBufferEntry* entries = *list;
  *list = nullptr;
  return AsyncSaveLoad_Submit(isSave, entries, groupName);
}

IBuffer* BufferArgument(RValue* args) {
  const int32_t index = KVGI32(args, 0);
  IBuffer* buffer = Buffer_Get(index);
  if (!buffer) Error_Report("Illegal Buffer Index %d", index);
  return buffer;
}

bool HasGroupNameSeparator(const char* name) { return std::strpbrk(name, " \t\r\n\\/") != nullptr; }

}  // namespace

void F_BUFFER_Save_Async(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  RValue_AssignReal(result, -1);
  if (g_Pending.loads) {
    Error_Report("%s", kMixedMessage);
    return;
  }
  IBuffer* buffer = BufferArgument(args);
  if (!buffer) return;
  const char* name = KVGS(args, 1);
  const int32_t used = buffer->UsedSize();
  int32_t offset = KVGI32(args, 2);
  int32_t size = KVGI32(args, 3);
  offset = offset < 0 ? 0 : (offset > used ? used : offset);
  if (size < 0 || size > used - offset) size = used - offset;
  AsyncBufferEntry* entry = AsyncBuffer_NewSaveEntry(name, buffer->Data() + offset, size, offset);
  entry->next = g_Pending.saves;
  g_Pending.saves = entry;
  if (g_Pending.openName) return;  // the group's id comes from buffer_async_group_end
  RValue_AssignReal(result, SubmitPending(true, kDefaultGroup));
}

void F_BUFFER_Load_Async(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  RValue_AssignReal(result, -1);
  if (g_Pending.saves) {
    Error_Report("%s", kMixedMessage);
    return;
  }
  IBuffer* buffer = BufferArgument(args);
  if (!buffer) return;
  buffer->AddAsyncRef();
  AsyncBufferEntry* entry =
      AsyncBuffer_NewLoadEntry(KVGI32(args, 0), KVGS(args, 1), KVGI32(args, 3), KVGI32(args, 2));
  entry->next = g_Pending.loads;
  g_Pending.loads = entry;
  if (g_Pending.openName) return;
  RValue_AssignReal(result, SubmitPending(false, kDefaultGroup));
}

void F_BUFFER_Async_Group_Begin(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  if (g_Pending.openName) {
    Error_Report("only one buffer group at a time");
    return;
  }
  const char* name = KVGS(args, 0);
  if (HasGroupNameSeparator(name)) {
    Error_Report("Group name should not contain whitespace or slash characters.");
    return;
  }
  g_Pending.openName = KVC_StrDup(name);
}

void F_BUFFER_Async_Group_End(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  RValue_AssignReal(result, -1);
  if (!g_Pending.openName) {
    Error_Report("no matching buffer_group_begin");
    return;
  }
  if (!g_Pending.loads && !g_Pending.saves) {
    Error_Report("no content in group to save");  // the group stays open
    return;
  }
  char* name = g_Pending.openName;
  g_Pending.openName = nullptr;  // closed first: a refused load group reports and may unwind
  const bool isSave = g_Pending.loads == nullptr;
  AsyncGroupOptions_ResetAccountIndex();
  struct FreeName {
    char* name;
    ~FreeName() { KV_FREE(name); }
  } freeName{name};
  RValue_AssignReal(result, SubmitPending(isSave, name));
}

void AsyncSaveLoad_Reset() {
  KV_FREE(g_Pending.openName);
  g_Pending.openName = nullptr;
  AsyncBuffer_ReleaseLoadReferences(g_Pending.loads);
  AsyncBuffer_FreeEntries(g_Pending.loads);
  AsyncBuffer_FreeEntries(g_Pending.saves);
  g_Pending = PendingGroup{};
  AsyncGroupOptions_Reset();
}
