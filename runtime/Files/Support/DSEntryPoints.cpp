#include "runtime/Files/Support/DSEntryPoints.h"

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSStackQueue.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// A key or value built for one call, released at the end of it.
struct TempValue {
  RValue value;
  TempValue() {
    value.flags = 0;
    RValue_InitUndefined(&value);
  }
  ~TempValue() { RValue_FreeIfRef(&value); }
  TempValue(const TempValue&) = delete;
  TempValue& operator=(const TempValue&) = delete;
};

bool AddToMap(CDS_Map* map, const char* key, const RValue* value) {
  TempValue keyValue;
  RValue_InitString(&keyValue.value, key);
  return map->Add(&keyValue.value, value);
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
    g_SharedUndefined.kind = KIND_UNDEFINED;
    return &g_SharedUndefined;
  }
  return &g_PoppedValue;
}

bool DS_MapAddReal(int32_t mapId, const char* key, double value) {
  TempValue number;
  RValue_FromReal(&number.value, value);
  return AddChecked(mapId, key, &number.value);
}

bool DS_MapAddString(int32_t mapId, const char* key, const char* value) {
  TempValue text;
  RValue_InitString(&text.value, value);
  return AddChecked(mapId, key, &text.value);
}

bool DS_MapAddInt64(int32_t mapId, const char* key, int64_t value) {
  TempValue number;
  RValue_FromInt64(&number.value, value);
  return AddChecked(mapId, key, &number.value);
}

bool DS_MapAddList(int32_t mapId, const char* key, int32_t listId) {
  DsMutexLock lock;
  CDS_Map* map = DS_GetMapChecked(mapId);
  if (!map) return false;
  if (!DS_FindList(listId)) {
    Error_Report("Invalid list index for value");
    return false;
  }
  TempValue keyValue;
  RValue_InitString(&keyValue.value, key);
  TempValue id;
  RValue_FromReal(&id.value, listId);
  return map->AddNested(&keyValue.value, &id.value, DS_MARK_LIST);
}

void DS_ListAddMap(int32_t listId, int32_t mapId) {
  DsMutexLock lock;
  CDS_List* list = DS_GetListChecked(listId);
  if (!list) return;
  TempValue id;
  RValue_FromReal(&id.value, mapId);
  list->AddNested(&id.value, DS_MARK_MAP);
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
  TempValue number;
  RValue_FromInt64(&number.value, value);
  list->Add(&number.value);
}

bool DS_MapAddRealSafe(int32_t mapId, const char* key, double value) {
  TempValue number;
  RValue_FromReal(&number.value, value);
  return AddQuiet(mapId, key, &number.value);
}

bool DS_MapAddBoolSafe(int32_t mapId, const char* key, bool value) {
  TempValue flag;
  RValue_FromBool(&flag.value, value ? 1 : 0);
  return AddQuiet(mapId, key, &flag.value);
}
