// With-statements: the instances (or the struct) a body runs for are gathered once, kept in a
// record on the value stack (a chain of up to one pending instance, or an array for three or
// more, reused from run to run), and visited by the closing instruction, which restores self and other at
// the end.
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/InstanceHead.h"
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Code/VariableAccess.h"

namespace {

// The with-statements open in running invocations, innermost last: where each record's saved
// self ends, from the stack block's top end, and the list of gathered instances it owns (null
// for a chain). The closing instruction only trusts a record that this list knows at the place
// it finds it, so bytecode cannot pass off other entries as one; a list is given back from here,
// never from a pointer on the stack.
struct OpenRecord {
  const VMExec* exec;
  int32_t baseFromTop;
  std::vector<KVObjectBase*> gathered;
};
std::vector<OpenRecord> g_OpenRecords;

// The array the next gathering fills, and the arrays closed records gave back: a with-statement in
// steady state allocates nothing.
std::vector<KVObjectBase*> g_Gathering;
std::vector<std::vector<KVObjectBase*>> g_SpareArrays;

int32_t FromTop(const VMExec* e, const uint8_t* at) { return int32_t(e->stack + e->stackSize - at); }

// The innermost record of `e` when its place is at least `offset` from the top, else null.
const OpenRecord* InnermostFrom(const VMExec* e, int32_t offset) {
  if (g_OpenRecords.empty()) return nullptr;
  const OpenRecord& back = g_OpenRecords.back();
  return back.exec == e && back.baseFromTop >= offset ? &back : nullptr;
}

// The innermost record is left behind or closed: its list goes back.
void DropInnermost() {
  std::vector<KVObjectBase*>& gathered = g_OpenRecords.back().gathered;
  if (gathered.capacity() != 0) {
    if (g_Gathering.capacity() == 0) {
      g_Gathering.swap(gathered);
    } else {
      g_SpareArrays.emplace_back().swap(gathered);
    }
  }
  g_OpenRecords.pop_back();
}

// Records whose place lies above `top` were left behind (a return, a branch or a throw out of
// the body).
void ForgetAbove(const VMExec* e, const uint8_t* top) {
  const int32_t limit = FromTop(e, top) + 1;
  while (InnermostFrom(e, limit) != nullptr) DropInnermost();
}

void Open(const VMExec* e, const uint8_t* base) {
  const int32_t offset = FromTop(e, base);
  while (InnermostFrom(e, offset) != nullptr) DropInnermost();
  g_OpenRecords.push_back({e, offset, {}});
}

// The innermost record takes the gathered array; the next gathering fills a spare one.
void OpenOverGathered(const VMExec* e, const uint8_t* base) {
  Open(e, base);
  g_OpenRecords.back().gathered.swap(g_Gathering);
  if (!g_SpareArrays.empty()) {
    g_Gathering.swap(g_SpareArrays.back());
    g_SpareArrays.pop_back();
  }
}

// A record's first entry over gathered instances, and that record's size in bytes.
constexpr uint64_t kArrayMark = ~uint64_t{0};
constexpr int32_t kArrayRecordBytes = 40;

// The record at `top` when it is the innermost open one: its saved entries, else null.
uint8_t* OpenRecordAt(VMExec* e, uint8_t* top) {
  // The usual case first, every turn of a pass over gathered instances: the innermost record is an
  // array's right at top, so no record lies above it to forget.
  if (!g_OpenRecords.empty() && g_OpenRecords.back().exec == e &&
      g_OpenRecords.back().baseFromTop == FromTop(e, top) - kArrayRecordBytes && VM_Read<uint64_t>(top) == kArrayMark) {
    return top + kArrayRecordBytes - 16;
  }
  ForgetAbove(e, top);
  if (g_OpenRecords.empty() || g_OpenRecords.back().exec != e) return nullptr;
  uint8_t* base = e->stack + e->stackSize - g_OpenRecords.back().baseFromTop;
  const ptrdiff_t size = base - top;
  if (size == kArrayRecordBytes && VM_Read<uint64_t>(top) == kArrayMark) return base - 16;
  if (size == 24 && VM_Read<uint64_t>(top) == 0) return base - 16;
  if (size == 32 && VM_Read<uint64_t>(top + 8) == 0) return base - 16;
  return nullptr;
}

constexpr int32_t kLeave = 0xF0;

uint8_t* PushEntry(uint8_t* top, uint64_t entry) {
  top -= 8;
  VM_Write<uint64_t>(top, entry);
  return top;
}
uint64_t Bits(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }
template <typename T>
T* Pointer(uint64_t bits) {
  return reinterpret_cast<T*>(uintptr_t(bits));
}

// A chain record (saved self, saved other, the end mark, and `pending` when it is not null).
uint8_t* PushChain(uint8_t* top, VMExec* e, KVObjectBase* pending) {
  Open(e, top);
  top = PushEntry(top, Bits(e->self));
  top = PushEntry(top, Bits(e->other));
  top = PushEntry(top, 0);
  if (pending != nullptr) top = PushEntry(top, Bits(pending));
  return top;
}

// The record for the gathered instances; self becomes the first to visit.
uint8_t* PushGathered(uint32_t word, uint8_t* top, VMExec* e, int32_t n) {
  KVObjectBase* savedSelf = e->self;
  KVObjectBase** slots = g_Gathering.data();  // slots[0] is null, the gathered ones follow
  if (n == 0) {
    top = PushChain(top, e, nullptr);
    VM_TakeBranch(word, e);
    return top;
  }
  if (n <= 2) {
    KVObjectBase* first = slots[1];
    KVObjectBase* second = n == 2 ? slots[2] : nullptr;
    top = PushChain(top, e, second);
    e->other = savedSelf;
    e->self = first;
    return top;
  }
  // The pass starts at the last one gathered and walks down to the null first slot.
  KVObjectBase* last = slots[n];
  OpenOverGathered(e, top);
  // The function's return, whichever way it goes, gives back what it left open.
  if (e->frame != nullptr) e->frame->marker &= ~VM_FRAME_MARK_PLAIN_WITH;
  top = PushEntry(top, Bits(savedSelf));
  top = PushEntry(top, Bits(e->other));
  top = PushEntry(top, Bits(slots));
  top = PushEntry(top, Bits(slots + n));
  top = PushEntry(top, kArrayMark);
  e->other = savedSelf;
  e->self = last;
  return top;
}

// The body runs once for `object`.
uint8_t* Once(uint8_t* top, VMExec* e, KVObjectBase* self, KVObjectBase* other) {
  top = PushChain(top, e, nullptr);
  e->self = self;
  e->other = other;
  return top;
}

uint8_t* Nothing(uint32_t word, uint8_t* top, VMExec* e) {
  top = PushChain(top, e, nullptr);
  VM_TakeBranch(word, e);
  return top;
}

uint8_t* PushEnvTarget(uint32_t word, uint8_t* top, VMExec* e) {
  if (!VM_HasEntries(e, top, 4, "DoPushEnv")) return top;
  int32_t target = VM_Read<int32_t>(top);
  top += 4;
  if (target == VM_SCOPE_STACKTOP) {
    if (!VM_HasEntries(e, top, 16, "DoPushEnv")) return top;
    RValue value = VM_Read<RValue>(top);  // aligned: the stack's values lie at 4-byte steps
    top += 16;
    switch (RValue_Kind(&value)) {
      case KIND_STRUCT:
        if (value.obj == nullptr) return Nothing(word, top, e);
        return Once(top, e, value.obj, e->self);
      case KIND_NUMBER:
      case KIND_STRING:
      case KIND_INT32:
      case KIND_INT64:
      case KIND_BOOL:
      case KIND_REF:
        target = RValue_ToInt32(&value);
        RValue_FreeIfRef(&value);
        break;
      case KIND_UNDEFINED:
        return Nothing(word, top, e);
      default:
        Error_Report("invalid with reference");
        RValue_FreeIfRef(&value);
        return Nothing(word, top, e);  // such a value names nothing that could become self
    }
  }
  if (target >= INSTANCE_ID_BASE) {
    KVObjectBase* instance = g_InstanceHooks.findById(target);
    if (instance == nullptr || !g_InstanceHooks.isAlive(instance)) return Nothing(word, top, e);
    return Once(top, e, instance, e->self);
  }
  switch (target) {
    case TARGET_SELF:
    case VM_SCOPE_BUILTIN:
      return Once(top, e, e->self, e->self);
    case TARGET_OTHER:
      return Once(top, e, e->other, e->self);
    case TARGET_GLOBAL:
      VM_Error(e, "Cannot use global in with statement");
      return top;
    case VM_SCOPE_LOCAL:
      VM_Error(e, "Cannot use local in with statement");
      return top;
    case TARGET_ALL:
      if (!g_InstanceHooks.roomRunning()) return Nothing(word, top, e);
      return PushGathered(word, top, e, g_InstanceHooks.gather(TARGET_ALL, &g_Gathering));
    default:
      break;
  }
  if (target < 0 || !g_InstanceHooks.objectExists(target)) return Nothing(word, top, e);
  return PushGathered(word, top, e, g_InstanceHooks.gather(target, &g_Gathering));
}

// Restores self and other from the record's saved entries at `at`; answers the top after them.
uint8_t* Restore(uint8_t* at, VMExec* e) {
  e->other = Pointer<KVObjectBase>(VM_Read<uint64_t>(at));
  e->self = Pointer<KVObjectBase>(VM_Read<uint64_t>(at + 8));
  return at + 16;
}

// Inline: the closing instruction asks for every instance it visits.
bool Skipped(KVObjectBase* next) {
  const InstanceHead* instance = InstanceHead_FromObject(next);
  return instance != nullptr && instance->IsGone();  // destroyed during an earlier pass
}

}  // namespace

uint8_t* VM_DoPushEnv(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  if ((word & 0x800000u) == 0) return PushEnvTarget(word, top, exec);
  if (!VM_HasEntries(exec, top, 16, "DoPushEnv")) return top;
  RValue value = VM_Read<RValue>(top);
  top += 16;
  if (RValue_Kind(&value) != KIND_STRUCT) {
    RValue_FreeIfRef(&value);
    VM_Error(exec, "FOo");
    return top;
  }
  return Once(top, exec, value.obj, exec->self);
}

namespace {

// The branch back to the body for the next instance; the body's first run follows at once (as
// after a fused branch) unless a debugger asks before each step.
[[gnu::always_inline]] inline uint8_t* BackToBody(uint32_t word, uint8_t* top, VMExec* exec) {
  const int32_t at = exec->pc - VM_InstructionSize(word);
  const int32_t pc = int32_t(VM_BranchTarget(at, word));
  const int32_t index = VM_ThreadIndexOf(pc, exec);
  if (g_VMDebugHooks.shouldTrap == nullptr) return VM_RunOnAfterBranch(top, exec, at, pc, index);
  exec->pc = pc;
  exec->threadIndex = index;
  return top;
}

// Out of line, so that the turn of a pass saves no registers.
[[gnu::noinline]] uint8_t* PopEnvInFull(uint32_t word, uint8_t* top, VMExec* exec) {
  const bool leave = VM_TypeByte(word) == kLeave;
  uint8_t* saved = OpenRecordAt(exec, top);
  if (saved == nullptr) {
    VM_Error(exec, "DoPopEnv :: Execution Error - no with-statement is open at this place in %s",
             VM_NameOf(exec));
    return top;
  }
  if (VM_Read<uint64_t>(top) == kArrayMark) {
    auto** slots = Pointer<KVObjectBase*>(VM_Read<uint64_t>(top + 16));
    auto** cursor = Pointer<KVObjectBase*>(VM_Read<uint64_t>(top + 8));
    if (!leave) {
      KVObjectBase* next = nullptr;
      while (cursor > slots && (next = *--cursor) != nullptr && Skipped(next)) next = nullptr;
      if (next != nullptr) {
        VM_Write<uint64_t>(top + 8, Bits(cursor));
        exec->self = next;
        VM_TakeBranch(word, exec);
        return top;
      }
    }
  } else if (saved - top == 16 && !leave) {
    // Chain form with an instance still to visit.
    KVObjectBase* next = Pointer<KVObjectBase>(VM_Read<uint64_t>(top));
    if (!Skipped(next)) {
      exec->self = next;
      VM_TakeBranch(word, exec);
      return top + 8;
    }
  }
  DropInnermost();
  return Restore(saved, exec);
}


// The pass's next instance (the record at top checked): self, its cursor moved past it.
[[gnu::always_inline]] inline bool StepToNext(uint8_t* top, VMExec* exec) {
  auto** const cursor = Pointer<KVObjectBase*>(VM_Read<uint64_t>(top + 8));
  KVObjectBase* const next = cursor > Pointer<KVObjectBase*>(VM_Read<uint64_t>(top + 16)) ? cursor[-1] : nullptr;
  if (next == nullptr || Skipped(next)) return false;
  VM_Write<uint64_t>(top + 8, Bits(cursor - 1));
  exec->self = next;
  return true;
}

}  // namespace

bool VM_WithTurnToNext(uint32_t word, uint8_t* top, VMExec* exec) {
  if (VM_TypeByte(word) == kLeave || g_OpenRecords.empty()) return false;
  const OpenRecord& back = g_OpenRecords.back();
  if (back.exec != exec || back.baseFromTop != FromTop(exec, top) - kArrayRecordBytes ||
      VM_Read<uint64_t>(top) != kArrayMark) {
    return false;
  }
  return StepToNext(top, exec);
}

bool VM_WithTurnAgain(uint8_t* top, VMExec* exec) { return StepToNext(top, exec); }

uint8_t* VM_DoPopEnv(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  // The usual case, every turn of a pass over gathered instances.
  if (VM_WithTurnToNext(word, top, exec)) return BackToBody(word, top, exec);
  return PopEnvInFull(word, top, exec);
}

void VM_ReleaseWithRecords(const VMExec* exec, const void* at) {
  // A record placed right at `at` is the function's own (its first with-statement).
  const int32_t offset = FromTop(exec, static_cast<const uint8_t*>(at));
  while (InnermostFrom(exec, offset) != nullptr) DropInnermost();
}

int32_t VM_WithRecordBytes(const uint8_t* top) {
  if (VM_Read<uint64_t>(top) == kArrayMark) return kArrayRecordBytes;
  if (VM_Read<uint64_t>(top) == 0) return 24;
  return VM_Read<uint64_t>(top + 8) == 0 ? 32 : 0;
}

void VM_ForgetWithRecords(const VMExec* exec) {
  while (InnermostFrom(exec, 0) != nullptr) DropInnermost();
}
