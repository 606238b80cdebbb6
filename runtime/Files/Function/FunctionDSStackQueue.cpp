// The stack and queue built-ins.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/FunctionDSSupport.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSStackQueue.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// --- Stack ---------------------------------------------------------------------------------------

KV_BUILTIN(F_DsStackCreate) { DSResult_Real(result, DS_StackCreateFast()); }

KV_BUILTIN(F_DsStackDestroy) { DS_StackDestroyIndex(KVGI32(args, 0)); }

KV_BUILTIN(F_DsStackClear) {
  if (CDS_Stack* stack = DS_GetStackChecked(KVGI32(args, 0))) stack->Clear();
}

KV_BUILTIN(F_DsStackCopy) {
  // The source is looked up only once the destination is known to exist, and a missing source
  // leaves the destination as it was.
  CDS_Stack* destination = DS_GetStackChecked(KVGI32(args, 0));
  if (!destination) return;
  if (CDS_Stack* source = DS_GetStackChecked(KVGI32(args, 1))) destination->Assign(source);
}

KV_BUILTIN(F_DsStackSize) {
  if (CDS_Stack* stack = DS_GetStackChecked(KVGI32(args, 0))) DSResult_Real(result, stack->Size());
}

KV_BUILTIN(F_DsStackEmpty) {
  if (CDS_Stack* stack = DS_GetStackChecked(KVGI32(args, 0))) DSResult_Real(result, stack->Empty());
}

// No lookup happens here: the whole argument list, with the stack id still at index 0, goes to
// DS_StackPushFast.
KV_BUILTIN(F_DsStackPush) { DS_StackPushFast(argc, args); }

KV_BUILTIN(F_DsStackPop) {
  // Pop receives result and fills it itself, so there is no copy step as there is for the top
  // value.
  if (CDS_Stack* stack = DS_GetStackChecked(KVGI32(args, 0))) stack->Pop(result);
}

KV_BUILTIN(F_DsStackTop) {
  CDS_Stack* stack = DS_GetStackChecked(KVGI32(args, 0));
  if (!stack) return;
  // Top returns a pointer, which is null when there is nothing to show, and result then stays
  // untouched. Otherwise a copy without marks goes out and the stack is not changed.
  if (RValue* top = stack->Top()) DSResult_Copy(result, top);
}

KV_BUILTIN(F_DsStackWrite) {
  if (CDS_Stack* stack = DS_GetStackChecked(KVGI32(args, 0)))
    DSResult_Text(result, stack->WriteText());
}

KV_BUILTIN(F_DsStackRead) {
  CDS_Stack* stack = DS_GetStackChecked(KVGI32(args, 0));
  // KVGS and the legacy flag are evaluated only when the stack exists.
  if (stack) stack->ReadText(KVGS(args, 1), DS_ReadLegacyArgument(argc, args));
}

// --- Queue ---------------------------------------------------------------------------------------

KV_BUILTIN(F_DsQueueCreate) { DSResult_Real(result, DS_QueueCreateIndex()); }

KV_BUILTIN(F_DsQueueDestroy) { DS_QueueDestroyIndex(KVGI32(args, 0)); }

KV_BUILTIN(F_DsQueueClear) {
  if (CDS_Queue* queue = DS_GetQueueChecked(KVGI32(args, 0))) queue->Clear();
}

KV_BUILTIN(F_DsQueueCopy) {
  // Same order as the stack copy: destination first, then source, and no assignment unless both
  // are found.
  CDS_Queue* destination = DS_GetQueueChecked(KVGI32(args, 0));
  if (!destination) return;
  if (CDS_Queue* source = DS_GetQueueChecked(KVGI32(args, 1))) destination->Assign(source);
}

KV_BUILTIN(F_DsQueueSize) {
  if (CDS_Queue* queue = DS_GetQueueChecked(KVGI32(args, 0))) DSResult_Real(result, queue->Size());
}

KV_BUILTIN(F_DsQueueEmpty) {
  if (CDS_Queue* queue = DS_GetQueueChecked(KVGI32(args, 0))) DSResult_Real(result, queue->Empty());
}

KV_BUILTIN(F_DsQueueEnqueue) {
  CDS_Queue* queue = DS_GetQueueChecked(KVGI32(args, 0));
  if (!queue) return;
  // Values join in argument order. A queue id followed by two values makes argc 3, so i runs over
  // 1 and 2; with the id alone the loop does not run and the queue is unchanged.
  for (int32_t i = 1; i < argc; ++i) queue->Enqueue(&args[i]);
}

KV_BUILTIN(F_DsQueueDequeue) {
  // As with Pop, the queue writes the removed value into result.
  if (CDS_Queue* queue = DS_GetQueueChecked(KVGI32(args, 0))) queue->Dequeue(result);
}

KV_BUILTIN(F_DsQueueHead) {
  CDS_Queue* queue = DS_GetQueueChecked(KVGI32(args, 0));
  if (!queue) return;
  // Looking at the head copies it out without removing it. A null pointer leaves result as the
  // caller set it, and the tail lookup below works the same way.
  if (RValue* head = queue->Head()) DSResult_Copy(result, head);
}

KV_BUILTIN(F_DsQueueTail) {
  CDS_Queue* queue = DS_GetQueueChecked(KVGI32(args, 0));
  if (!queue) return;
  if (RValue* tail = queue->Tail()) DSResult_Copy(result, tail);
}

KV_BUILTIN(F_DsQueueWrite) {
  if (CDS_Queue* queue = DS_GetQueueChecked(KVGI32(args, 0)))
    DSResult_Text(result, queue->WriteText());
}

KV_BUILTIN(F_DsQueueRead) {
  CDS_Queue* queue = DS_GetQueueChecked(KVGI32(args, 0));
  if (queue) queue->ReadText(KVGS(args, 1), DS_ReadLegacyArgument(argc, args));
}

// The two -1 rows are push and enqueue, which accept a varying number of values after the id. A
// new stack or queue built-in needs a row here to be registered with the rest.
constexpr BuiltinTableEntry kStackAndQueueBuiltins[] = {
    {"ds_stack_create", F_DsStackCreate, 0},   {"ds_stack_destroy", F_DsStackDestroy, 1},
    {"ds_stack_clear", F_DsStackClear, 1},     {"ds_stack_copy", F_DsStackCopy, 2},
    {"ds_stack_size", F_DsStackSize, 1},       {"ds_stack_empty", F_DsStackEmpty, 1},
    {"ds_stack_push", F_DsStackPush, -1},      {"ds_stack_pop", F_DsStackPop, 1},
    {"ds_stack_top", F_DsStackTop, 1},         {"ds_stack_write", F_DsStackWrite, 1},
    {"ds_stack_read", F_DsStackRead, 2},       {"ds_queue_create", F_DsQueueCreate, 0},
    {"ds_queue_destroy", F_DsQueueDestroy, 1}, {"ds_queue_clear", F_DsQueueClear, 1},
    {"ds_queue_copy", F_DsQueueCopy, 2},       {"ds_queue_size", F_DsQueueSize, 1},
    {"ds_queue_empty", F_DsQueueEmpty, 1},     {"ds_queue_enqueue", F_DsQueueEnqueue, -1},
    {"ds_queue_dequeue", F_DsQueueDequeue, 1}, {"ds_queue_head", F_DsQueueHead, 1},
    {"ds_queue_tail", F_DsQueueTail, 1},       {"ds_queue_write", F_DsQueueWrite, 1},
    {"ds_queue_read", F_DsQueueRead, 2},
};

}  // namespace

void FunctionDS_RegisterStackAndQueue() { Function_RegisterTable(kStackAndQueueBuiltins); }
