/*
 * Turns plain C++ arguments (ids, text, numbers) into script values and hands them to the stack,
 * map or list that an id names. The scalar map adders build the value first, then go through
 * AddChecked or AddQuiet, which lock, look the map up and finish in AddToMap. The list and
 * nested-list functions lock before they build their values. A popped stack value comes back
 * through storage shared by all calls.
 */
#include "runtime/Files/Support/DSEntryPoints.h"

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScopedValue.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSStackQueue.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// Runs with the mutex already held by AddChecked or AddQuiet, so the temporary key is released
// before the lock is.
bool AddToMap(CDS_Map* map, const char* key, const RValue* value) {
  ScopedValue keyValue;
  RValue_InitString(keyValue.Get(), key);
  return map->Add(keyValue.Get(), value);
}

bool AddChecked(int32_t mapId, const char* key, const RValue* value) {
  DsMutexLock lock;
  CDS_Map* map = DS_GetMapChecked(mapId);
  return map && AddToMap(map, key, value);
}

bool AddQuiet(int32_t mapId, const char* key, const RValue* value) {
  if (!key) return false;
  DsMutexLock lock;
  CDS_Map* map = DS_FindMap(mapId);
  return map && AddToMap(map, key, value);
}

RValue g_PoppedValue{{0}, 0, KIND_UNDEFINED};
RValue g_SharedUndefined{{0}, 0, KIND_UNDEFINED};

}  // namespace

void DS_StackPushFast(int32_t argc, RValue* args) {
  // With argc 0 or 1, args[0] is not read and the null stack leads to the report; with argc 4 the
  // loop pushes args[1], args[2] and args[3].
  CDS_Stack* stack = argc > 1 ? DS_FindStack(RValue_ToInt32(&args[0])) : nullptr;
  if (!stack) {
    Error_Report("%s", kDsMissingMessage);
    return;
  }
  for (int32_t i = 1; i < argc; ++i) stack->Push(&args[i]);
}

RValue* DS_StackPopFast(int32_t id) {
  CDS_Stack* stack = DS_GetStackChecked(id);
  if (!stack) return nullptr;
  if (!stack->Pop(&g_PoppedValue)) {
    // Callers get a writable pointer to this shared object and may have changed its kind, so it is
    // set again before each hand-out.
    g_SharedUndefined.kind = KIND_UNDEFINED;
    return &g_SharedUndefined;
  }
  return &g_PoppedValue;
}

bool DS_MapAddReal(int32_t mapId, const char* key, double value) {
  ScopedValue number;
  RValue_FromReal(number.Get(), value);
  return AddChecked(mapId, key, number.Get());
}

bool DS_MapAddString(int32_t mapId, const char* key, const char* value) {
  ScopedValue text;
  RValue_InitString(text.Get(), value);
  return AddChecked(mapId, key, text.Get());
}

bool DS_MapAddInt64(int32_t mapId, const char* key, int64_t value) {
  ScopedValue number;
  RValue_FromInt64(number.Get(), value);
  return AddChecked(mapId, key, number.Get());
}

bool DS_MapAddList(int32_t mapId, const char* key, int32_t listId) {
  DsMutexLock lock;
  CDS_Map* map = DS_GetMapChecked(mapId);
  if (!map) return false;
  // Looked up under the same lock as the map and before anything is added, so a missing list
  // leaves the map unchanged.
  if (!DS_FindList(listId)) {
    Error_Report("Invalid list index for value");
    return false;
  }
  ScopedValue keyValue;
  RValue_InitString(keyValue.Get(), key);
  ScopedValue id;
  // The id is stored as a real, list 7 as 7.0; the mark passed to AddNested is what tells it from
  // an ordinary 7.
  RValue_FromReal(id.Get(), listId);
  return map->AddNested(keyValue.Get(), id.Get(), DS_MARK_LIST);
}

void DS_ListAddMap(int32_t listId, int32_t mapId) {
  DsMutexLock lock;
  CDS_List* list = DS_GetListChecked(listId);
  if (!list) return;
  ScopedValue id;
  RValue_FromReal(id.Get(), mapId);
  list->AddNested(id.Get(), DS_MARK_MAP);
}

void DS_MapClearIndex(int32_t mapId) {
  DsMutexLock lock;
  if (CDS_Map* map = DS_GetMapChecked(mapId)) map->Clear();
}

void DS_ListClearIndex(int32_t listId) {
  DsMutexLock lock;
  if (CDS_List* list = DS_GetListChecked(listId)) list->Clear();
}

void DS_ListAddInt64(int32_t listId, int64_t value) {
  DsMutexLock lock;
  CDS_List* list = DS_GetListChecked(listId);
  if (!list) return;
  ScopedValue number;
  RValue_FromInt64(number.Get(), value);
  list->Add(number.Get());
}

bool DS_MapAddRealSafe(int32_t mapId, const char* key, double value) {
  ScopedValue number;
  RValue_FromReal(number.Get(), value);
  return AddQuiet(mapId, key, number.Get());
}

bool DS_MapAddBoolSafe(int32_t mapId, const char* key, bool value) {
  ScopedValue flag;
  RValue_FromBool(flag.Get(), value ? 1 : 0);
  return AddQuiet(mapId, key, flag.Get());
}
