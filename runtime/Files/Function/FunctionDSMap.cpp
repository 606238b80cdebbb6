// The map built-ins. Each holds "DsMutex" for its whole run (other threads fill maps too), except
// the secure save and load, which take it only inside their JSON conversions.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/ValueConversions.h"
#include "runtime/Files/Function/FunctionDSSupport.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSNested.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// A live map is found in the table inline; a missing one is reported by the checked lookup.
inline CDS_Map* MapArgument(RValue* args) {
  const int32_t id = KVGI32_Inline(args, 0);
  if (CDS_Map* map = DS_FindMap(id)) return map;
  return DS_GetMapChecked(id);
}

// A map operation: the built-in's work once the lock is held and argument 0 names a map.
using MapOperation = void (*)(RValue* result, CDS_Map* map, int32_t argc, RValue* args);

// Wraps an operation as a complete built-in, with one instantiation for each operation. The lock
// is taken before the lookup, so the map pointer is found and used under the same hold, and it is
// released when the function ends, also after a failed lookup or an early return inside the
// operation. The two object parameters are there only to match the built-in signature.
template <MapOperation Operation>
void MapBuiltin(RValue* result, KVObjectBase*, KVObjectBase*, int32_t argc, RValue* args) {
  DsMutexLock lock;
  if (CDS_Map* map = MapArgument(args)) Operation(result, map, argc, args);
}

// Spells out the MapOperation signature. The attributes let an operation ignore parameters it has
// no use for without compiler warnings.
#define DS_MAP_OPERATION(name)                                              \
  void name([[maybe_unused]] RValue* result, [[maybe_unused]] CDS_Map* map, \
            [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* args)

// Argument 0 is the map, so the key is argument 1 and the value argument 2. Both go through
// BuiltinArg, which is told argc, instead of indexing args directly.
const RValue* Key(RValue* args, int32_t argc) { return BuiltinArg(args, argc, 1); }
const RValue* Value(RValue* args, int32_t argc) { return BuiltinArg(args, argc, 2); }

// There is no map to look up yet, so this cannot go through MapBuiltin and takes the lock itself.
// The argument is optional, and 0 is passed on when it is absent.
KV_BUILTIN(F_DsMapCreate) {
  DsMutexLock lock;
  DSResult_Real(result, DS_MapCreateIndex(argc >= 1 ? KVGI32(args, 0) : 0));
}

KV_BUILTIN(F_DsMapDestroy) { DS_MapDestroyIndex(KVGI32(args, 0)); }

DS_MAP_OPERATION(DsMapClear) { map->Clear(); }

DS_MAP_OPERATION(DsMapCopy) {
  // The source is looked up under the lock MapBuiltin already holds. If it is missing, the target
  // map keeps its entries.
  if (CDS_Map* source = DS_GetMapChecked(KVGI32(args, 1))) map->Assign(source);
}

DS_MAP_OPERATION(DsMapSize) { DSResult_Real(result, map->GetCount()); }

DS_MAP_OPERATION(DsMapEmpty) { DSResult_Real(result, map->Empty()); }

DS_MAP_OPERATION(DsMapAdd) { DSResult_Real(result, map->Add(Key(args, argc), Value(args, argc))); }

DS_MAP_OPERATION(DsMapSet) { map->Set(Key(args, argc), Value(args, argc), nullptr); }

DS_MAP_OPERATION(DsMapSetPre) {
  map->Set(Key(args, argc), Value(args, argc), nullptr);
  // Answers with the value passed in, without marks, and not with a fresh lookup in the map.
  DSResult_Copy(result, Value(args, argc));
}

DS_MAP_OPERATION(DsMapSetPost) { map->Set(Key(args, argc), Value(args, argc), result); }

// The value of ds_map_add_list / ds_map_add_map: a real (kind word exactly 0) naming a live one.
bool NamesLive(const RValue* value, uint32_t mark, bool exactReal) {
  // The whole kind word is compared, so a number that carries a mark bit fails too, as does an
  // integer kind. The looser test below goes through RValue_Kind and accepts the integer, bool and
  // string kinds as well.
  if (exactReal && value->kind != KIND_NUMBER) return false;
  if (!exactReal && !(RValue_Kind(value) == KIND_NUMBER || RValue_Kind(value) == KIND_INT32 ||
                      RValue_Kind(value) == KIND_INT64 || RValue_Kind(value) == KIND_BOOL ||
                      RValue_Kind(value) == KIND_STRING)) {
    return false;
  }
  const int32_t id = RValue_ToInt32(value);
  // Lists and maps are searched separately, so the number of a live list does not pass as a map
  // unless a live map has that number too.
  return mark == DS_MARK_LIST ? DS_FindList(id) != nullptr : DS_FindMap(id) != nullptr;
}

const char* InvalidMessage(uint32_t mark) {
  return mark == DS_MARK_LIST ? "Invalid list index for value" : "Invalid map index for value";
}

// Uses the strict check, so the value must already be an unmarked real. On refusal neither the map
// nor result is changed. The mark is handed to the map along with the value, so the entry can
// later be told from a plain number.
void AddNested(RValue* result, CDS_Map* map, int32_t argc, RValue* args, uint32_t mark) {
  if (!NamesLive(Value(args, argc), mark, true)) {
    Error_Report("%s", InvalidMessage(mark));
    return;
  }
  DSResult_Real(result, map->AddNested(Key(args, argc), Value(args, argc), mark));
}

// Uses the loose check, then stores a rebuilt id instead of the argument. Both refusals come
// before the map is touched.
void ReplaceNested(RValue* result, CDS_Map* map, int32_t argc, RValue* args, uint32_t mark) {
  if (!NamesLive(Value(args, argc), mark, false)) {
    Error_Report("%s", InvalidMessage(mark));
    return;
  }
  // Compares the map found for the value with the one being changed, so map 4 given the value 4 is
  // refused. A list id skips this test, since it cannot name the map itself.
  if (mark == DS_MARK_MAP && DS_FindMap(RValue_ToInt32(Value(args, argc))) == map) {
    Error_Report("Unable to use same map for replace");
    return;
  }
  // The value may be an integer, bool or string at this point. Converting it to a whole number and
  // then to a real gives the stored entry one uniform kind: an integer 5 becomes the real 5.
  RValue id;
  id.flags = 0;
  RValue_FromReal(&id, RValue_ToInt32(Value(args, argc)));
  DSResult_Real(result, map->ReplaceNested(Key(args, argc), &id, mark));
}

DS_MAP_OPERATION(DsMapAddList) { AddNested(result, map, argc, args, DS_MARK_LIST); }

DS_MAP_OPERATION(DsMapAddMap) { AddNested(result, map, argc, args, DS_MARK_MAP); }

DS_MAP_OPERATION(DsMapReplace) {
  DSResult_Real(result, map->Replace(Key(args, argc), Value(args, argc)));
}

DS_MAP_OPERATION(DsMapReplaceList) { ReplaceNested(result, map, argc, args, DS_MARK_LIST); }

DS_MAP_OPERATION(DsMapReplaceMap) { ReplaceNested(result, map, argc, args, DS_MARK_MAP); }

DS_MAP_OPERATION(DsMapDelete) { map->Delete(Key(args, argc)); }

DS_MAP_OPERATION(DsMapExists) { DSResult_Real(result, map->Find(Key(args, argc)) != nullptr); }

// Keys or values into a new array, or appended to the array given as the second argument.
void ToArray(RValue* result, CDS_Map* map, int32_t argc, RValue* args, bool keys) {
  // Items go straight into the caller's array when one is given, otherwise into result, which
  // becomes a new array below.
  RValue* target = argc > 1 ? &args[1] : result;
  if (argc > 1 && RValue_Kind(target) != KIND_ARRAY) {
    Error_Report("expected array got %s\n", RValue_KindName(target));
    return;
  }
  if (argc <= 1) {
    // Whatever result held must be released before its payload is overwritten with the array
    // pointer, or that reference would be lost.
    RValue_FreeIfRef(result);
    result->arr = Array_CreateEmpty();
    result->kind = KIND_ARRAY;
  }
  // Appending starts after the last element: with an array of length 3 and a map of two entries,
  // slots 3 and 4 are filled. A target without an array object starts at 0.
  int32_t index = target->arr ? target->arr->Length() : 0;
  map->ForEachEntry([&](CDS_MapEntry* entry) {
    RValue item;
    item.flags = 0;
    RValue_InitUndefined(&item);
    // The copy drops the marks, so a nested list or map arrives in the array as its bare id.
    DSResult_Copy(&item, keys ? &entry->key : &entry->value);
    Variable_StoreSlot(target, &item, nullptr, index++);
    // The temporary's own reference is released on each pass, after the store has used it.
    RValue_FreeIfRef(&item);
  });
  // In the append case result has not been written yet, so the array is assigned to it as the
  // answer too.
  if (target != result) RValue_Assign(result, target);
}

DS_MAP_OPERATION(DsMapKeysToArray) { ToArray(result, map, argc, args, true); }

DS_MAP_OPERATION(DsMapValuesToArray) { ToArray(result, map, argc, args, false); }

DS_MAP_OPERATION(DsMapFindValue) {
  // An absent key leaves result untouched.
  if (CDS_MapEntry* entry = map->Find(Key(args, argc))) DSResult_Copy(result, &entry->value);
}

void ReportMark(RValue* result, CDS_Map* map, int32_t argc, RValue* args, uint32_t mark) {
  if (CDS_MapEntry* entry = map->Find(Key(args, argc))) {
    DSResult_Bool(result, (entry->value.kind & mark) != 0);
  }
}

DS_MAP_OPERATION(DsMapIsMap) { ReportMark(result, map, argc, args, DS_MARK_MAP); }

DS_MAP_OPERATION(DsMapIsList) { ReportMark(result, map, argc, args, DS_MARK_LIST); }

// The four find functions below answer with keys, not values, so a script can walk a map by
// passing each answer back as the key of the next call. A null entry leaves result as it was.
void KeyResult(RValue* result, const CDS_MapEntry* entry) {
  if (entry) DSResult_Copy(result, &entry->key);
}

DS_MAP_OPERATION(DsMapFindPrevious) { KeyResult(result, map->FindPrevious(Key(args, argc))); }

DS_MAP_OPERATION(DsMapFindNext) { KeyResult(result, map->FindNext(Key(args, argc))); }

DS_MAP_OPERATION(DsMapFindFirst) { KeyResult(result, map->FindFirst()); }

DS_MAP_OPERATION(DsMapFindLast) { KeyResult(result, map->FindLast()); }

DS_MAP_OPERATION(DsMapWrite) { DSResult_Text(result, map->WriteText()); }

DS_MAP_OPERATION(DsMapRead) { map->ReadText(KVGS(args, 1)); }

// The -1 rows are the two whose array argument is optional. The secure rows are not wrapped in
// MapBuiltin: the loads take a file name or a buffer as argument 0, which MapArgument would
// misread as a map id.
constexpr BuiltinTableEntry kMapBuiltins[] = {
    {"ds_map_create", F_DsMapCreate, 0},
    {"ds_map_destroy", F_DsMapDestroy, 1},
    {"ds_map_clear", MapBuiltin<DsMapClear>, 1},
    {"ds_map_copy", MapBuiltin<DsMapCopy>, 2},
    {"ds_map_size", MapBuiltin<DsMapSize>, 1},
    {"ds_map_empty", MapBuiltin<DsMapEmpty>, 1},
    {"ds_map_add", MapBuiltin<DsMapAdd>, 3},
    {"ds_map_set", MapBuiltin<DsMapSet>, 3},
    {"ds_map_set_pre", MapBuiltin<DsMapSetPre>, 3},
    {"ds_map_set_post", MapBuiltin<DsMapSetPost>, 3},
    {"ds_map_add_list", MapBuiltin<DsMapAddList>, 3},
    {"ds_map_add_map", MapBuiltin<DsMapAddMap>, 3},
    {"ds_map_replace", MapBuiltin<DsMapReplace>, 3},
    {"ds_map_replace_list", MapBuiltin<DsMapReplaceList>, 3},
    {"ds_map_replace_map", MapBuiltin<DsMapReplaceMap>, 3},
    {"ds_map_delete", MapBuiltin<DsMapDelete>, 2},
    {"ds_map_exists", MapBuiltin<DsMapExists>, 2},
    {"ds_map_keys_to_array", MapBuiltin<DsMapKeysToArray>, -1},
    {"ds_map_values_to_array", MapBuiltin<DsMapValuesToArray>, -1},
    {"ds_map_find_value", MapBuiltin<DsMapFindValue>, 2},
    {"ds_map_is_map", MapBuiltin<DsMapIsMap>, 2},
    {"ds_map_is_list", MapBuiltin<DsMapIsList>, 2},
    {"ds_map_find_previous", MapBuiltin<DsMapFindPrevious>, 2},
    {"ds_map_find_next", MapBuiltin<DsMapFindNext>, 2},
    {"ds_map_find_first", MapBuiltin<DsMapFindFirst>, 1},
    {"ds_map_find_last", MapBuiltin<DsMapFindLast>, 1},
    {"ds_map_write", MapBuiltin<DsMapWrite>, 1},
    {"ds_map_read", MapBuiltin<DsMapRead>, 2},
    {"ds_map_secure_save", F_DsMapSecureSave, 2},
    {"ds_map_secure_load", F_DsMapSecureLoad, 1},
    {"ds_map_secure_load_buffer", F_DsMapSecureLoadBuffer, 1},
    {"ds_map_secure_save_buffer", F_DsMapSecureSaveBuffer, 2},
};

}  // namespace

void FunctionDS_RegisterMap() { Function_RegisterTable(kMapBuiltins); }
