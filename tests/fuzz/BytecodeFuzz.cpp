// libFuzzer target of the bytecode loader and interpreter: any bytes as the words of one code
// record go through the load checks (the words, the branch targets, the stack's depth and kinds
// over every path) and, when accepted, run in the interpreter with self, other and the globals of
// a small world. Every runtime error the run raises ends it as an exception; none may crash,
// hang or reach memory the run did not make. Code with a backward branch, or a try whose handler
// lies before it, is checked but not run (a loop is the watchdog's business, which takes seconds). A run may take only a bounded amount of
// new address space: an array store at an index the code computed (from a float's bits, say) asks
// for gigabytes, which the machine would hand out and the growth then fill; capped, the request
// fails as on a full machine and the engine raises its out-of-memory error, which ends the run like
// any other. Run by hand (clang, best in the
// sanitizer build), from the seeds BytecodeSeeds writes:
//   <build>/tests/fuzz/fuzz_bytecode <corpus folder> <build>/tests/fuzz/bytecode_corpus
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>

#include <sys/resource.h>

#include "host/HostHeap.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMInstruction.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Thread.h"
#include "tests/fuzz/FuzzIntrinsics.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

struct RunError {};

// New address space a run may take: far more than any code record of 4 KB needs but the growth of
// an array to a computed index.
constexpr uint64_t kRunAddressSpace = uint64_t(256) << 20;

// For the scope: the process's address space capped at its size plus kRunAddressSpace, and a failed
// allocation raising a script error as start-up has it. Both are given back after (the replay runs
// every target in one process).
class BoundedRun {
 public:
  BoundedRun() : capped_(getrlimit(RLIMIT_AS, &saved_) == 0 && host::CapAddressSpace(kRunAddressSpace)) {
    MemoryManager_SetOutOfMemoryHandler([](const char* text, bool raise) {
      if (raise) Error_ReportText(text);
    });
  }
  ~BoundedRun() {
    MemoryManager_SetOutOfMemoryHandler(nullptr);
    if (capped_) setrlimit(RLIMIT_AS, &saved_);
  }
  BoundedRun(const BoundedRun&) = delete;
  BoundedRun& operator=(const BoundedRun&) = delete;

 private:
  rlimit saved_{};
  bool capped_;
};

// A try's handler positions are the two constants pushed (and made values) just before its hook's
// call. A handler at or before the call is a loop too: each raise resumes there and the code runs
// into the try again. Positions that are not such constants count as backward.
bool TryHandlerBefore(int32_t callAt, const int32_t* pushed, int32_t known) {
  if (known < 2) return true;
  for (int32_t i = 0; i < 2; ++i) {
    if (pushed[i] != -1 && pushed[i] <= callAt) return true;
  }
  return false;
}

bool IsTryHookCall(uint32_t word, const uint8_t* operand) {
  if (VM_Operation(word) != 25 || (word & 0xFFFF) != 2 || VM_FirstType(word) != VM_TYPE_INT32 || !VM_HasOperand(word)) {
    return false;
  }
  const int32_t id = VM_Read<int32_t>(operand);
  return Function_IsBuiltin(id) && Function_Entry(id).handler == F_TryHook;
}

bool HasBackwardBranch(const uint8_t* words, int32_t size) {
  int32_t pushed[2] = {0, 0};  // the last two int32 constants pushed, the latest first
  int32_t known = 0;           // how many of them stand on the stack's top
  for (int32_t off = 0; off < size;) {
    const uint32_t word = VM_Read<uint32_t>(words + off);
    const int32_t op = VM_Operation(word);
    if (!VM_IsBreak(word) && op >= 22 && op <= 27 && VM_BranchOffset(word) <= 0) return true;
    const int32_t next = off + VM_InstructionSize(word);
    const uint8_t* operand = words + off + 4;
    const bool immediate = !VM_IsBreak(word) && (op == 4 || (op == 0 && VM_FirstType(word) == VM_TYPE_INT16));
    const bool constant = !VM_IsBreak(word) && op == 0 && VM_FirstType(word) == VM_TYPE_INT32 &&
                          VM_HasOperand(word) && next <= size;
    const int32_t to = VM_SecondType(word);
    const bool kept = !VM_IsBreak(word) && op == 7 && VM_FirstType(word) == VM_TYPE_INT32 && (VM_Mode(word) & 3) == 0 &&
                      (to == VM_TYPE_INT32 || to == VM_TYPE_VARIABLE);  // a conversion that keeps the constant
    if (immediate || constant) {
      pushed[1] = pushed[0];
      pushed[0] = immediate ? VM_Immediate(word) : VM_Read<int32_t>(operand);
      known = std::min(known + 1, 2);
    } else if (!VM_IsBreak(word) && next <= size && IsTryHookCall(word, operand)) {
      if (TryHandlerBefore(off, pushed, known)) return true;
      known = 0;
    } else if (!kept) {
      known = 0;
    }
    off = next;
  }
  return false;
}

}  // namespace

KV_FUZZ_TARGET(bytecode) {
  static KVObjectBase* self = [] {
    MemoryManager_Init();
    Thread_InitMainThread();  // where a failed allocation may raise
    Variable_BuiltIn_Init();
    FuzzIntrinsics_Register();
    VM_SetLocalsCount(4);
    Error_SetHandler([](const char*) { throw RunError{}; });
    g_GlobalObject = Struct_Create();
    KVObjectBase* made = Struct_Create();
    Method_SharedPrototype();
    // The globals, self and the shared prototypes stay; what a run makes is the collector's
    // after it, as a frame's garbage is (uncollected, the errors of a long run fill the memory).
    GC_KeepRegisteredObjects();
    GC_SetAllocationGeneration(0);
    return made;
  }();
  if (size < 4 || size > 4096) return 0;
  const int32_t bytes = int32_t(size & ~size_t(3));
  auto* words = static_cast<uint8_t*>(KV_ALLOC(size_t(bytes)));
  std::memcpy(words, data, size_t(bytes));
  CCode code(0x3FFFFFF0, 0);
  code.name = "fuzzed";
  code.code = new VMBuffer(words, bytes, 4, 0, true);
  bool accepted = false;
  try {
    accepted = code.code->PrepareThreadedCode(code.name);
  } catch (const RunError&) {
  }
  if (accepted && !HasBackwardBranch(words, bytes)) {
    RValue result{};
    RValue_InitUndefined(&result);
    try {
      BoundedRun bound;
      VM_ExecCode(&code, self, self, &result, nullptr, 0, nullptr, nullptr);
    } catch (...) {
    }
    RValue_FreeIfRef(&result);
  }
  delete code.code;
  code.code = nullptr;
  code.name = nullptr;
  VM_Reset();
  GC_CollectAll();
  return 0;
}
