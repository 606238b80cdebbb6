#include "runtime/Files/Code/VMBuffer.h"

#include <cstdio>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSource.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMRunOn.h"
#include "runtime/Files/Code/VMThreadedCodeCache.h"
#include "runtime/Files/Code/VMVerifier.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kOpPush = 0;
constexpr int32_t kOpPushLocal = 1;
constexpr int32_t kOpPushBuiltin = 3;
constexpr int32_t kOpPop = 5;
constexpr int32_t kOpConv = 7;
constexpr int32_t kOpBranch = 22;
constexpr int32_t kOpBranchFalse = 24;
constexpr int32_t kOpCall = 25;
constexpr int32_t kOpPushEnv = 26;
constexpr int32_t kOpPopEnv = 27;
constexpr int32_t kPopEnvLeave = 0xF0;  // popenv's type byte for leaving the with-statement at once
constexpr uint32_t kLocalScope = 0xFFF9;  // instance -7
constexpr uint32_t kSelfScope = 0xFFFF;   // instance -1
constexpr int32_t kScriptStackId = 499999;
constexpr int32_t kScriptIdBase = 100000;

bool IsBranch(uint32_t word) {
  if (VM_IsBreak(word)) return false;
  const int32_t op = VM_Operation(word);
  if (op >= kOpBranch && op <= kOpBranchFalse) return true;
  if (op == kOpPushEnv) return true;
  return op == kOpPopEnv && VM_TypeByte(word) != kPopEnvLeave;
}

bool IsCallById(uint32_t word) {
  return !VM_IsBreak(word) && VM_Operation(word) == kOpCall && VM_FirstType(word) == VM_TYPE_INT32 &&
         VM_HasOperand(word);
}

}  // namespace

bool VM_IsScriptCallById(uint32_t word, const uint8_t* operand) {
  if (!IsCallById(word)) return false;
  const int32_t id = VM_Read<int32_t>(operand);
  return id >= kScriptIdBase && id < FUNCTION_ID_EXTENSION_BASE && id != kScriptStackId;
}

namespace {

// Instructions whose handler reads an inline operand that the word must then carry.
bool NeedsOperand(uint32_t word) {
  if (VM_IsBreak(word)) return false;
  const int32_t op = VM_Operation(word);
  if (op >= kOpPushLocal && op <= kOpPushBuiltin) return true;
  if (op != kOpPush) return false;
  const int32_t type = VM_FirstType(word);
  return type <= VM_TYPE_BOOL || type == VM_TYPE_STRING || type == VM_TYPE_DEBUG_STRING;
}

bool IsFastPopLocal(uint32_t word) {
  return !VM_IsBreak(word) && VM_Operation(word) == kOpPop && VM_TypeByte(word) == 0x55 &&
         (word & 0xFFFF) == kLocalScope && VM_HasOperand(word);
}

// The form of a pop into a local (IsFastPopLocal) for its reference at `operand`.
VMHandler FastPopLocalOf(const uint8_t* operand) {
  constexpr uint32_t kPlain = VM_REF_NO_INDEX | VM_REF_SCOPE_IN_WORD;
  const bool plain = (VM_Read<uint32_t>(operand) & kPlain) == kPlain;
  if (VM_StackVerifierOn()) return plain ? VM_VerifiedPopPlainLocal : VM_VerifiedPopLocal;
  return plain ? VM_FastPopPlainLocal : VM_FastPopLocal;
}

}  // namespace

bool VM_IsPlainSelfPop(uint32_t word, const uint8_t* operand) {
  if (VM_IsBreak(word) || VM_Operation(word) != kOpPop || !VM_HasOperand(word) || (word & 0xFFFF) != kSelfScope) {
    return false;
  }
  const int32_t form = VM_FirstType(word);
  const int32_t type = VM_SecondType(word);
  constexpr uint32_t kPlain = VM_REF_NO_INDEX | VM_REF_SCOPE_IN_WORD;
  constexpr uint32_t kForm = kPlain | VM_REF_MAKE_ARRAY | VM_REF_INSTANCE_ID;
  // Only these forms carry the reference operand: another form's word may end the code.
  if (form != VM_TYPE_INT32 && form != VM_TYPE_VARIABLE) return false;
  const uint32_t reference = VM_Read<uint32_t>(operand);
  return (type == VM_TYPE_INT32 || type == VM_TYPE_DOUBLE || type == VM_TYPE_VARIABLE) &&
         (reference & kForm) == kPlain && VMHandlerTable[kOpPop] == VM_DoPop;
}

namespace {

// The handler of the instruction at `at`, `left` bytes before the code's end.
VMHandler ChooseHandler(const uint8_t* at, int32_t left) {
  const uint32_t word = VM_Read<uint32_t>(at);
  const uint8_t* operand = at + 4;
  if (VMHandler fused = VM_ChooseFusedHandler(at, left)) return fused;
  if (VMHandler push = VM_ChooseFastPush(word, at)) return push;
  if (IsFastPopLocal(word)) return FastPopLocalOf(operand);
  if (VM_IsPlainSelfPop(word, operand)) return VM_FastPopSelf;
  if (!VM_IsBreak(word) && VM_Operation(word) == kOpConv && (word & 0xF00) == 0 && VM_TypeByte(word) == 0x52) {
    return VM_FastConvIntToVar;
  }
  if (VMHandler compare = VM_ChooseFastCompare(word)) return compare;
  if (VMHandler arithmetic = VM_ChooseFastArithmetic(word)) return arithmetic;
  if (VMHandler branch = VM_ChooseFastBranch(word)) return branch;
  if (VM_IsScriptCallById(word, operand)) return VM_FastCallScript;
  if (IsCallById(word)) {
    const int32_t id = VM_Read<int32_t>(operand);
    if (id >= 0 && id < kScriptIdBase) return VM_FastCallBuiltin;
  }
  return VMHandlerTable[VM_Operation(word)];
}

// How the handler of the instruction at `at` may be run at once: a fused run's kind, a plain one
// for the single instructions' forms that go on into the next instruction themselves (VM_GoOn),
// a return's for the return, and a call's for the plain calls of a script or a built-in (which go
// on into the callee's first instruction or the next one themselves); the others only from the
// run loop.
VMJoin JoinKindAt(const uint8_t* at, VMHandler handler) {
  const VMJoin fused = VM_JoinKindOf(handler);
  if (fused != VM_JOIN_NONE || handler == nullptr) return fused;
  if (handler == VM_DoRet) return VM_JOIN_RETURNS;
  if (handler == VM_FastCallScript || handler == VM_FastCallBuiltin) return VM_JOIN_CALLS;
  const uint32_t word = VM_Read<uint32_t>(at);
  const bool goesOn = handler == VM_DoPushLocal || handler == VM_DoPushI ||
                      (IsFastPopLocal(word) && handler == FastPopLocalOf(at + 4)) || handler == VM_FastConvIntToVar ||
                      handler == VM_ChooseFastPush(word, at) || handler == VM_ChooseFastCompare(word) ||
                      handler == VM_ChooseFastArithmetic(word) || handler == VM_ChooseFastBranch(word);
  return goesOn ? VM_JOIN_PLAIN : VM_JOIN_NONE;
}

// The thread slot of the instruction at byte `off` of `code` (`size` bytes), whose handler the
// table holds: its register form, or the run of its own form at once (its place stored first).
VMRunOn ThreadFormOf(const uint8_t* code, int32_t off, int32_t size, const int32_t* index, const VMHandler* table) {
  const VMHandler handler = table[index[off / 4]];
  if (VMRunOn form = VM_FusedRunOnOf(code, off, index, table)) return form;
  if (VMRunOn form = VM_FusedAtOnceOf(handler)) return form;
  if (handler == VM_DoRet && size == 4) return VM_AtOnce<VM_DoRet, 4>;
  if (handler == VM_FastCallScript && size == 8) return VM_CallScriptRunOn;
  if (handler == VM_FastCallBuiltin && size == 8) return VM_CallBuiltinRunOn;
  for (VMRunOn (*formOf)(VMHandler, int32_t) : {VM_PushRunOnOf, VM_FastRunOnOf, VM_CompareRunOnOf,
                                                VM_ArithmeticRunOnOf, VM_BranchRunOnOf, VM_FastPushRunOnOf}) {
    if (VMRunOn form = formOf(handler, size)) return form;
  }
  return VM_RunJoined;
}

// The first fault of the code, or null: instructions and operands inside the block, branches
// onto instruction words or the end, call ids that can name something, local slots in range.
const char* FindFault(const VMBuffer& b, const int32_t* index, int32_t* at, char* text, size_t size) {
  for (int32_t off = 0; off < b.codeSize;) {
    *at = off;
    const uint32_t word = VM_Read<uint32_t>(b.codeWords + off);
    const int32_t length = VM_InstructionSize(word);
    if (length > b.codeSize - off) return "its operand runs past the end of the code";
    const uint8_t* operand = b.codeWords + off + 4;
    // The flag alone is not enough: a type of eight or more gives the operand no bytes.
    if (NeedsOperand(word) && length == 4) return "its operand is missing";
    if (NeedsOperand(word) && VM_Operation(word) == kOpPush && VM_FirstType(word) == VM_TYPE_STRING &&
        g_DataStrings.offsets != nullptr) {
      const int32_t string = VM_Read<int32_t>(operand);
      if (string < 0 || uint32_t(string) >= g_DataStrings.count) {
        std::snprintf(text, size, "it pushes string %d of %u", string, g_DataStrings.count);
        return text;
      }
    }
    if (IsBranch(word)) {
      const int64_t target = VM_BranchTarget(off, word);
      if (target < 0 || target > b.codeSize || (target < b.codeSize && index[target / 4] < 0)) {
        std::snprintf(text, size, "its branch target %lld is not an instruction of the code",
                      static_cast<long long>(target));
        return text;
      }
    }
    if (IsCallById(word)) {
      const int32_t id = VM_Read<int32_t>(operand);
      if (id < 0 || (id < kScriptIdBase && !Function_IsBuiltin(id))) {
        std::snprintf(text, size, "it calls function id %d, which does not exist", id);
        return text;
      }
    }
    const bool localRead = !VM_IsBreak(word) && VM_Operation(word) == kOpPushLocal;
    if ((IsFastPopLocal(word) || localRead) && b.localsCount > 0) {
      const int32_t slot = int32_t(VM_Read<uint32_t>(operand) & 0x07FFFFFF);
      if (slot >= b.localsCount) {
        std::snprintf(text, size, "it names local slot %d of %d", slot, b.localsCount);
        return text;
      }
    }
    off += length;
  }
  return nullptr;
}

}  // namespace

VMBuffer::VMBuffer(const uint8_t* words, int32_t size, int32_t locals, int32_t arguments, bool owns)
    : codeWords(words), codeSize(size & ~3), localsCount(locals), argWord(arguments), ownsWords(owns) {}

VMBuffer::~VMBuffer() {
  ReleaseThreadedCode();
  if (ownsWords) KV_FREE(const_cast<uint8_t*>(codeWords));
}

bool VMBuffer::PrepareThreadedCode(const char* entryName) {
  if (handlers != nullptr) return true;
  if (VMTranslation* shared = ThreadedCodeCache_Find(codeWords)) {
    ++shared->users;
    translation = shared;
    handlers = shared->handlers;
    indexTable = shared->indexTable;
    joins = shared->joins;
    thread = shared->thread;
    return true;
  }
  const int32_t words = codeSize / 4;
  int32_t count = 0;
  for (int32_t off = 0; off < codeSize; ++count) off += VM_InstructionSize(VM_Read<uint32_t>(codeWords + off));
  auto* index = static_cast<int32_t*>(KV_ALLOC_CLEAR(sizeof(int32_t) * uint64_t(words + 1)));
  for (int32_t k = 0; k < words; ++k) index[k] = -1;
  int32_t number = 0;
  for (int32_t off = 0; off < codeSize; ++number) {
    index[off / 4] = number;
    off += VM_InstructionSize(VM_Read<uint32_t>(codeWords + off));
  }
  // The end's own number, whose join byte holds none: a branch there goes on into nothing.
  index[words] = count;
  char text[160];
  int32_t at = 0;
  const char* fault = FindFault(*this, index, &at, text, sizeof text);
  if (fault == nullptr) fault = VM_VerifyStack(*this, index, &at, text, sizeof text);
  if (fault != nullptr) {
    KV_FREE(index);
    Error_Report("Bytecode of %s refused: the instruction at offset %d: %s",
                 entryName != nullptr ? entryName : "<unnamed code>", at, fault);
    return false;
  }
  auto* table = static_cast<VMHandler*>(KV_ALLOC_CLEAR(sizeof(VMHandler) * uint64_t(count + 1)));
  for (int32_t off = 0; off < codeSize;) {
    const uint32_t word = VM_Read<uint32_t>(codeWords + off);
    table[index[off / 4]] = ChooseHandler(codeWords + off, codeSize - off);
    off += VM_InstructionSize(word);
  }
  auto* kinds = static_cast<uint8_t*>(KV_ALLOC_CLEAR(uint64_t(count + 1)));
  auto* slots = static_cast<VMThreadSlot*>(KV_ALLOC_CLEAR(sizeof(VMThreadSlot) * uint64_t(count + 1)));
  for (int32_t off = 0, k = 0; off < codeSize; ++k) {
    const int32_t size = VM_InstructionSize(VM_Read<uint32_t>(codeWords + off));
    kinds[k] = VM_JoinByte(JoinKindAt(codeWords + off, table[k]), size);
    slots[k].run = ThreadFormOf(codeWords, off, size, index, table);
    const uint32_t word = VM_Read<uint32_t>(codeWords + off);
    if (IsBranch(word)) {  // FindFault checked the target
      const int64_t target = VM_BranchTarget(off, word);
      slots[k].jumpSlotBytes = int32_t(index[target / 4] - k) * int32_t(sizeof(VMThreadSlot));
      slots[k].jumpCodeBytes = int32_t(target - off);
    }
    off += size;
  }
  slots[count].run = VM_RunJoined;  // the end: its join byte holds none
  translation = new VMTranslation{table, index, kinds, slots, 1};
  ThreadedCodeCache_Insert(codeWords, translation);
  handlers = table;
  indexTable = index;
  joins = kinds;
  thread = slots;
  return true;
}

void VMBuffer::ReleaseThreadedCode() {
  if (translation == nullptr) return;
  if (--translation->users == 0) {
    if (ThreadedCodeCache_Find(codeWords) == translation) ThreadedCodeCache_Remove(codeWords);
    KV_FREE(translation->handlers);
    KV_FREE(translation->indexTable);
    KV_FREE(translation->joins);
    KV_FREE(translation->thread);
    delete translation;
  }
  translation = nullptr;
  handlers = nullptr;
  indexTable = nullptr;
  joins = nullptr;
  thread = nullptr;
  plainCallArgs = INT32_MAX;
}

uint8_t* VM_LeaveAt(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  const VMBuffer* buffer = e->buffer;
  e->pc = int32_t(at - buffer->codeWords);
  e->threadIndex = int32_t(slot - buffer->thread);
  return top;
}

uint8_t* VM_RunJoined(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  const VMBuffer* buffer = e->buffer;
  const int32_t index = int32_t(slot - buffer->thread);
  const int32_t pc = int32_t(at - buffer->codeWords);
  const uint8_t join = buffer->joins[index];
  if (VM_JoinKind(join) == VM_JOIN_NONE) {
    e->pc = pc;
    e->threadIndex = index;
    return top;
  }
  return VM_RunHandlerAtOnce(top, e, buffer, pc, index, join);
}

void VM_SetUpPlainCall(VMBuffer* buffer, const CCode* code) {
  if (buffer->handlers == nullptr) return;
  buffer->plainCallArgs = code->IsConstructor() ? INT32_MAX : int32_t(code->argCount);
  buffer->plainCallCells = code->HasNoLocals() ? VM_PLAIN_NO_LOCALS : buffer->localsCount;
}
