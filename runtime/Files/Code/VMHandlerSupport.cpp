// What the variable, call and with-statement handlers share: the decoding of variable
// references, the checks that keep a handler inside the entries its function pushed, and small
// value moves.
#include <cstdint>
#include <cstring>

#include "runtime/Files/Code/CodeSource.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VM_Exec.h"

namespace {

// The limit, 67,108,864 bytes, keeps a request well inside int32_t, to which VM_MakeRoom narrows
// it before adding the headroom.
constexpr int64_t kLargestPush = int64_t(64) << 20;  // bytes one instruction may push

}  // namespace

// The stack grows downward and the running function's entries end at its frame, so the distance
// from top up to the frame is what it has left.
void VM_ReportMissingEntries(VMExec* exec, const uint8_t* top, int64_t bytes, const char* handler) {
  const uint8_t* end = reinterpret_cast<const uint8_t*>(exec->frame);
  VM_Error(exec, "%s :: Execution Error - %lld bytes of stack entries wanted, %lld there in %s", handler,
           static_cast<long long>(bytes), static_cast<long long>(end - top), VM_NameOf(exec));
}

bool VM_MakeRoom(VMExec* exec, uint8_t** top, int64_t bytes) {
  if (bytes > kLargestPush) {
    VM_Error(exec, "Execution Error - %lld bytes pushed at once in %s", static_cast<long long>(bytes),
             VM_NameOf(exec));
    return false;
  }
  if (exec->stack == nullptr) return true;  // a bare context (tests of single handlers)
  *top = VM_GrowStack(*top, exec, int32_t(bytes) + VM_STACK_HEADROOM);
  return true;
}

// An index lies on top and the scope below it. With neither the no-index nor the scope-in-word bit
// set, need is 8: the index is read at top, the scope at top + 4, and rest becomes top + 8. After
// a false answer, scope and rest have not been written.
bool VM_DecodeVarRef(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec, bool forPop,
                     VMVarRef* ref) {
  ref->index = VM_NO_INDEX;
  ref->make = false;
  ref->grow = false;
  // A word without an operand names no slot: the immediate alone gives the scope, and no entry is
  // taken or checked.
  if (!VM_HasOperand(word)) {
    ref->slot = -1;
    ref->scope = VM_Immediate(word);
    ref->rest = top;
    return true;
  }
  const uint32_t bits = VM_Read<uint32_t>(operand);
  ref->slot = int32_t(bits & VM_REF_SLOT_MASK);
  ref->make = (bits & VM_REF_MAKE_ARRAY) != 0;
  const bool noIndexBit = (bits & VM_REF_NO_INDEX) != 0;
  ref->grow = noIndexBit && ref->make;
  // A pop with both bits set takes no index and leaves VM_NO_INDEX, so only grow tells it from a
  // store to the whole variable.
  const bool takesIndex = !noIndexBit || (!forPop && ref->grow);
  const bool scopeOnStack = (bits & VM_REF_SCOPE_IN_WORD) == 0;
  const int64_t need = (takesIndex ? 4 : 0) + (scopeOnStack ? 4 : 0);
  if (!VM_HasEntries(exec, top, need, forPop ? "Pop" : "Push")) return false;
  uint8_t* at = top;
  if (takesIndex) {
    ref->index = VM_Read<int32_t>(at);
    at += 4;
  }
  int32_t scope = VM_Immediate(word);
  if (scopeOnStack) {
    scope = VM_Read<int32_t>(at);
    at += 4;
  }
  if ((bits & VM_REF_INSTANCE_ID) != 0) {
    // The word holds an instance id less 100000; one past the int range names no instance.
    if (scope > INT32_MAX - 100000) {
      // Testing before the addition avoids signed overflow: 2147383647 is the largest value
      // accepted, and 5 becomes 100005.
      VM_Error(exec, "%s :: Execution Error - instance %d + 100000 names no instance in %s", forPop ? "Pop" : "Push",
               scope, VM_NameOf(exec));
      return false;
    }
    scope += 100000;
  }
  // The load check counts the target values of these two scopes from the word alone.
  if (scopeOnStack && (scope == VM_SCOPE_STACKTOP || scope == VM_SCOPE_KEYED)) {
    // The test follows the addition, so a stack value of -100009 with the instance bit set, which
    // becomes -9, is refused too.
    VM_Error(exec, "%s :: Execution Error - instance %d taken from the stack names no instance in %s",
             forPop ? "Pop" : "Push", scope, VM_NameOf(exec));
    return false;
  }
  ref->scope = scope;
  ref->rest = at;
  return true;
}

const char* VM_VariableName(int32_t slot) {
  const char* name = Variable_GetName(nullptr, slot);
  return name != nullptr ? name : "<unknown variable>";
}

int32_t g_VMArgumentRelative = -1;
uint32_t g_VMArgumentRelativeGeneration = 0;
uint32_t g_VMArgumentZero = VM_NO_ARGUMENT_ZERO;
static_assert(VM_NO_ARGUMENT_ZERO == 0x80000000u, "Variable_NamesChanged forgets the slot with this value");

int32_t VM_FindArgumentRelativeIndex() {
  g_VMArgumentRelative = Variable_FindBuiltIn("argument_relative");
  // "argument" itself follows "argument_relative", then "argument0".
  g_VMArgumentZero = g_VMArgumentRelative >= 0 ? uint32_t(g_VMArgumentRelative) + 2 : VM_NO_ARGUMENT_ZERO;
  // The generation is recorded after a failed search as well, so a missing name is not searched
  // for again until the names change.
  g_VMArgumentRelativeGeneration = g_VariableNameGeneration;
  return g_VMArgumentRelative;
}

const char* VM_DataString(int32_t index, bool* inside) {
  *inside = index >= 0 && uint32_t(index) < g_DataStrings.count && g_DataStrings.offsets != nullptr;
  if (!*inside || DataFileImage == nullptr) return nullptr;
  const uint32_t offset = VM_Read<uint32_t>(g_DataStrings.offsets + 4 * size_t(index));
  // The sum is made in 64 bits because an offset such as 0xFFFFFFFE would wrap in 32. In an image
  // of 100 bytes, offset 95 leaves one byte for the text and 96 is refused, so the length given to
  // memchr is at least 1.
  if (offset == 0 || uint64_t(offset) + 4 >= DataFileSize) return nullptr;
  // The text must end inside the image.
  const char* text = reinterpret_cast<const char*>(DataFileImage + offset + 4);
  if (std::memchr(text, 0, DataFileSize - offset - 4) == nullptr) return nullptr;
  return text;
}

void VM_ReleaseToUndefined(RValue* value) {
  RValue_FreeIfRef(value);
  RValue_StoreWhole(value, 0, 0, KIND_UNDEFINED);
}

void VM_ReleaseEntryToUndefined(uint8_t* at) {
  RValue value;
  std::memcpy(static_cast<void*>(&value), at, 16);
  // The copy gives up the reference the entry held; the entry must then be overwritten, or a later
  // release would give it up twice.
  RValue_FreeIfRef(&value);
  RValue_StoreWhole(reinterpret_cast<RValue*>(at), 0, 0, KIND_UNDEFINED);
}

