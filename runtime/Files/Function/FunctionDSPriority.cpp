// The priority queue built-ins.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Function/FunctionDSSupport.h"
#include "runtime/Files/Support/DSStackQueue.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// Gives scripts priority queues that they name by number. Apart from create and destroy, a
// built-in resolves argument 0 through the checked lookup and does nothing more if that gives
// null. Where entries are concerned, argument 1 is the value and argument 2 its priority. The find
// functions get a pointer from the queue and copy what it points to, while the delete-min and
// delete-max functions let the queue write result itself.
CDS_Priority* PriorityArgument(RValue* args) { return DS_GetPriorityChecked(KVGI32(args, 0)); }

KV_BUILTIN(F_DsPriorityCreate) { DSResult_Real(result, DS_PriorityCreateIndex()); }

KV_BUILTIN(F_DsPriorityDestroy) { DS_PriorityDestroyIndex(KVGI32(args, 0)); }

KV_BUILTIN(F_DsPriorityClear) {
  if (CDS_Priority* queue = PriorityArgument(args)) queue->Clear();
}

KV_BUILTIN(F_DsPriorityCopy) {
  // Both queues must exist. The source is looked up only after the destination is found, and
  // nothing is assigned if either is missing.
  CDS_Priority* destination = PriorityArgument(args);
  if (!destination) return;
  if (CDS_Priority* source = DS_GetPriorityChecked(KVGI32(args, 1))) destination->Assign(source);
}

KV_BUILTIN(F_DsPrioritySize) {
  if (CDS_Priority* queue = PriorityArgument(args)) DSResult_Real(result, queue->Size());
}

KV_BUILTIN(F_DsPriorityEmpty) {
  // Empty's answer goes out through DSResult_Real, so the script receives a number.
  if (CDS_Priority* queue = PriorityArgument(args)) DSResult_Real(result, queue->Empty());
}

KV_BUILTIN(F_DsPriorityAdd) {
  if (CDS_Priority* queue = PriorityArgument(args)) {
    queue->Add(BuiltinArg(args, argc, 1), BuiltinArg(args, argc, 2));
  }
}

KV_BUILTIN(F_DsPriorityChangePriority) {
  if (CDS_Priority* queue = PriorityArgument(args)) {
    queue->ChangePriority(BuiltinArg(args, argc, 1), BuiltinArg(args, argc, 2));
  }
}

KV_BUILTIN(F_DsPriorityFindPriority) {
  CDS_Priority* queue = PriorityArgument(args);
  if (!queue) return;
  // The search is by value and the answer is its priority. A null pointer leaves result untouched.
  if (RValue* priority = queue->FindPriority(BuiltinArg(args, argc, 1))) {
    DSResult_Copy(result, priority);
  }
}

KV_BUILTIN(F_DsPriorityDeleteValue) {
  if (CDS_Priority* queue = PriorityArgument(args)) queue->DeleteValue(BuiltinArg(args, argc, 1));
}

KV_BUILTIN(F_DsPriorityDeleteMin) {
  if (CDS_Priority* queue = PriorityArgument(args)) queue->DeleteMin(result);
}

KV_BUILTIN(F_DsPriorityFindMin) {
  CDS_Priority* queue = PriorityArgument(args);
  if (!queue) return;
  // FindMin only hands back a pointer, so the answer has to be copied into result. With a null
  // pointer result stays as it was.
  if (RValue* value = queue->FindMin()) DSResult_Copy(result, value);
}

KV_BUILTIN(F_DsPriorityDeleteMax) {
  if (CDS_Priority* queue = PriorityArgument(args)) queue->DeleteMax(result);
}

KV_BUILTIN(F_DsPriorityFindMax) {
  CDS_Priority* queue = PriorityArgument(args);
  if (!queue) return;
  if (RValue* value = queue->FindMax()) DSResult_Copy(result, value);
}

KV_BUILTIN(F_DsPriorityWrite) {
  // DSResult_Text takes over the buffer that WriteText returns, so it must not be freed here.
  if (CDS_Priority* queue = PriorityArgument(args)) DSResult_Text(result, queue->WriteText());
}

KV_BUILTIN(F_DsPriorityRead) {
  CDS_Priority* queue = PriorityArgument(args);
  // The third argument is read only when exactly three were passed. It goes through KVGB here, not
  // through DS_ReadLegacyArgument as in the list, stack and queue reads.
  if (queue) queue->ReadText(KVGS(args, 1), argc == 3 && KVGB(args, 2));
}

constexpr BuiltinTableEntry kPriorityBuiltins[] = {
    {"ds_priority_create", F_DsPriorityCreate, 0},
    {"ds_priority_destroy", F_DsPriorityDestroy, 1},
    {"ds_priority_clear", F_DsPriorityClear, 1},
    {"ds_priority_copy", F_DsPriorityCopy, 2},
    {"ds_priority_size", F_DsPrioritySize, 1},
    {"ds_priority_empty", F_DsPriorityEmpty, 1},
    {"ds_priority_add", F_DsPriorityAdd, 3},
    {"ds_priority_change_priority", F_DsPriorityChangePriority, 3},
    {"ds_priority_find_priority", F_DsPriorityFindPriority, 2},
    {"ds_priority_delete_value", F_DsPriorityDeleteValue, 2},
    {"ds_priority_delete_min", F_DsPriorityDeleteMin, 1},
    {"ds_priority_find_min", F_DsPriorityFindMin, 1},
    {"ds_priority_delete_max", F_DsPriorityDeleteMax, 1},
    {"ds_priority_find_max", F_DsPriorityFindMax, 1},
    {"ds_priority_write", F_DsPriorityWrite, 1},
    {"ds_priority_read", F_DsPriorityRead, 2},
};

}  // namespace

void FunctionDS_RegisterPriority() { Function_RegisterTable(kPriorityBuiltins); }
