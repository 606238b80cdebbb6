// The list built-ins.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/FunctionDSSupport.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSNested.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"

namespace {

// Lets scripts work on lists they name by number. Apart from create and destroy, a built-in here
// turns argument 0 into a CDS_List through the checked lookup, stops if that gives null, and
// leaves the real work to a method of the list. Answers reach the script through the DSResult
// helpers or are written into result by the list itself, so a call that stops early leaves result
// as its caller set it. The table at the end ties script names to these functions for
// registration.
CDS_List* ListArgument(RValue* args) { return DS_GetListChecked(KVGI32_Inline(args, 0)); }

KV_BUILTIN(F_DsListCreate) { DSResult_Real(result, DS_ListCreateIndex()); }

KV_BUILTIN(F_DsListDestroy) { DS_ListDestroyIndex(KVGI32(args, 0)); }

KV_BUILTIN(F_DsListClear) {
  DsMutexLock lock;
  if (CDS_List* list = ListArgument(args)) list->Clear();
}

KV_BUILTIN(F_DsListCopy) {
  // The destination is resolved first, so the source is not even looked up when it is missing. A
  // missing source leaves the destination as it was.
  CDS_List* destination = ListArgument(args);
  if (!destination) return;
  if (CDS_List* source = DS_GetListChecked(KVGI32(args, 1))) destination->Assign(source);
}

KV_BUILTIN(F_DsListSize) {
  if (CDS_List* list = ListArgument(args)) DSResult_Real(result, list->count);
}

KV_BUILTIN(F_DsListEmpty) {
  if (CDS_List* list = ListArgument(args)) DSResult_Real(result, list->count == 0);
}

KV_BUILTIN(F_DsListAdd) {
  // With fewer than two arguments the lookup is skipped and list stays null, so the null check
  // below ends the call even if Error_Report returns.
  CDS_List* list = argc > 1 ? ListArgument(args) : nullptr;
  if (argc < 2) Error_Report("%s", kDsMissingMessage);
  if (!list) return;
  // Values are appended in argument order: a list id followed by 5 and 6 makes argc 3, so 5 goes
  // in at i = 1 and 6 at i = 2.
  for (int32_t i = 1; i < argc; ++i) list->Add(&args[i]);
}

KV_BUILTIN(F_DsListInsert) {
  if (CDS_List* list = ListArgument(args)) list->Insert(KVGI32(args, 1), BuiltinArg(args, argc, 2));
}

KV_BUILTIN(F_DsListReplace) {
  if (CDS_List* list = ListArgument(args))
    list->Replace(KVGI32(args, 1), BuiltinArg(args, argc, 2));
}

KV_BUILTIN(F_DsListDelete) {
  if (CDS_List* list = ListArgument(args)) list->Delete(KVGI32(args, 1));
}

KV_BUILTIN(F_DsListFindIndex) {
  if (CDS_List* list = ListArgument(args))
    DSResult_Real(result, list->FindIndex(BuiltinArg(args, argc, 1)));
}

KV_BUILTIN(F_DsListFindValue) {
  CDS_List* list = ListArgument(args);
  if (!list) return;
  if (RValue* item = list->GetItem(KVGI32(args, 1))) DSResult_Copy(result, item);
}

// The kind word carries mark bits beside the kind itself, hence the mask instead of a comparison.
// An index with no item leaves result untouched, which is not the same as answering false.
void ReportMark(RValue* result, RValue* args, uint32_t mark) {
  CDS_List* list = ListArgument(args);
  if (!list) return;
  if (RValue* item = list->GetItem(KVGI32(args, 1)))
    DSResult_Bool(result, (item->kind & mark) != 0);
}

KV_BUILTIN(F_DsListIsMap) { ReportMark(result, args, DS_MARK_MAP); }
KV_BUILTIN(F_DsListIsList) { ReportMark(result, args, DS_MARK_LIST); }

void MarkItem(RValue* result, RValue* args, uint32_t mark) {
  CDS_List* list = ListArgument(args);
  if (!list) return;
  const int32_t index = KVGI32(args, 1);
  // A refused mark answers -1. On success the item is copied out, but DSResult_Copy strips marks,
  // so the script never sees the bit just set.
  if (!list->MarkItem(index, mark)) {
    DSResult_Real(result, -1);
    return;
  }
  DSResult_Copy(result, list->GetItem(index));
}

KV_BUILTIN(F_DsListMarkAsList) { MarkItem(result, args, DS_MARK_LIST); }
KV_BUILTIN(F_DsListMarkAsMap) { MarkItem(result, args, DS_MARK_MAP); }

KV_BUILTIN(F_DsListSort) {
  if (CDS_List* list = ListArgument(args)) list->Sort(KVGB(args, 1));
}

KV_BUILTIN(F_DsListShuffle) {
  if (CDS_List* list = ListArgument(args)) list->Shuffle();
}

KV_BUILTIN(F_DsListWrite) {
  if (CDS_List* list = ListArgument(args)) DSResult_Text(result, list->WriteText());
}

KV_BUILTIN(F_DsListRead) {
  CDS_List* list = ListArgument(args);
  if (!list) return;
  // A string argument without text ends the call before ReadText, so the list keeps its content.
  if (RValue_Kind(BuiltinArg(args, argc, 1)) == KIND_STRING &&
      !RValue_AsString(BuiltinArg(args, argc, 1)))
    return;
  list->ReadText(KVGS(args, 1), DS_ReadLegacyArgument(argc, args));
}

KV_BUILTIN(F_DsListSet) {
  const int32_t id = KVGI32(args, 0);
  CDS_List* list = DS_GetListChecked(id);
  if (!list) return;
  const int32_t index = KVGI32(args, 1);
  if (index < 0) {
    if (g_ReleaseConsole) g_ReleaseConsole->Output("LIST %d index is negative (%d)\n", id, index);
    return;
  }
  list->Set(index, BuiltinArg(args, argc, 2), nullptr);
}

KV_BUILTIN(F_DsListSetPost) {
  // Set receives result directly here, so what the script gets back is decided inside Set, unlike
  // in the two other setters, which pass null.
  if (CDS_List* list = ListArgument(args))
    list->Set(KVGI32(args, 1), BuiltinArg(args, argc, 2), result);
}

KV_BUILTIN(F_DsListSetPre) {
  CDS_List* list = ListArgument(args);
  if (!list) return;
  const int32_t index = KVGI32(args, 1);
  list->Set(index, BuiltinArg(args, argc, 2), nullptr);
  // The answer is the argument itself, not a read back from the list: storing 7 at index 2 gives
  // 7, while index -1 leaves result alone.
  if (index >= 0) DSResult_Copy(result, BuiltinArg(args, argc, 2));
}

// The -1 belongs to ds_list_add, the one built-in here that loops over argc.
constexpr BuiltinTableEntry kListBuiltins[] = {
    {"ds_list_create", F_DsListCreate, 0},
    {"ds_list_destroy", F_DsListDestroy, 1},
    {"ds_list_clear", F_DsListClear, 1},
    {"ds_list_copy", F_DsListCopy, 2},
    {"ds_list_size", F_DsListSize, 1},
    {"ds_list_empty", F_DsListEmpty, 1},
    {"ds_list_add", F_DsListAdd, -1},
    {"ds_list_insert", F_DsListInsert, 3},
    {"ds_list_replace", F_DsListReplace, 3},
    {"ds_list_delete", F_DsListDelete, 2},
    {"ds_list_find_index", F_DsListFindIndex, 2},
    {"ds_list_find_value", F_DsListFindValue, 2},
    {"ds_list_is_map", F_DsListIsMap, 2},
    {"ds_list_is_list", F_DsListIsList, 2},
    {"ds_list_mark_as_list", F_DsListMarkAsList, 2},
    {"ds_list_mark_as_map", F_DsListMarkAsMap, 2},
    {"ds_list_sort", F_DsListSort, 2},
    {"ds_list_shuffle", F_DsListShuffle, 1},
    {"ds_list_write", F_DsListWrite, 1},
    {"ds_list_read", F_DsListRead, 2},
    {"ds_list_set", F_DsListSet, 3},
    {"ds_list_set_post", F_DsListSetPost, 3},
    {"ds_list_set_pre", F_DsListSetPre, 3},
};

}  // namespace

void FunctionDS_RegisterList() { Function_RegisterTable(kListBuiltins); }
