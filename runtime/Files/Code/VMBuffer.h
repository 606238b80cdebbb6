// The bytecode of a code entry and its threaded code: one handler per instruction in address
// order, and the table from the offset of every code word to the number of the instruction that
// starts there (-1 inside an operand; at the code's end, the end's number: one past the last
// instruction's, whose handler is null and whose join byte holds none). Several buffers over one block of code words share one
// translation through a process-wide cache keyed by the code address; the translation counts
// its users and is freed with the last of them.
//
// Invariants: a prepared buffer's tables stay until it is released; a buffer is prepared only
// after its code passed the checks (every instruction and operand inside the block, every branch
// onto an instruction word or the end, every call id one that can exist).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/VMHandler.h"

struct VMTranslation;

struct VMBuffer {
  // A buffer over `size` bytes of words; the buffer frees them when `ownsWords` is set.
  VMBuffer(const uint8_t* words, int32_t size, int32_t localsCount, int32_t argWord, bool ownsWords);
  ~VMBuffer();
  VMBuffer(const VMBuffer&) = delete;
  VMBuffer& operator=(const VMBuffer&) = delete;

  // Makes the tables (or takes the cached translation of the same words). False, with a report
  // through Error_Report naming `entryName`, when the code is refused; the tables stay null.
  bool PrepareThreadedCode(const char* entryName);
  // Gives this buffer's share of its translation back (freed with the last user).
  void ReleaseThreadedCode();

  // The tables a running invocation reads (VM_CodeWords...).
  const uint8_t* codeWords = nullptr;
  const VMHandler* handlers = nullptr;
  const int32_t* indexTable = nullptr;
  int32_t codeSize = 0;
  int32_t localsCount = 0;
  int32_t argWord = 0;
  // By handler number, how the handler may be run at once from a call or a return, and the
  // instruction's size (VM_JoinByte in VMFusedHandlers.h); the end's number holds none.
  const uint8_t* joins = nullptr;
  // By handler number, the register form that runs it from the instruction before (VMRunOn.h).
  const VMThreadSlot* thread = nullptr;
  VMTranslation* translation = nullptr;
  // How a call by id enters this code the plain way, set up once from its code entry by the first
  // call once the code is prepared (VM_SetUpPlainCall), so that a call reads two fields instead
  // of the entry's and the buffer's: the fewest arguments that way takes (INT32_MAX: none, for
  // unprepared code and a constructor's), and its locals: VM_PLAIN_NO_LOCALS, or the frame
  // array's cells (0: an empty one).
  int32_t plainCallArgs = INT32_MAX;
  int32_t plainCallCells = 0;
  bool ownsWords = false;
};
constexpr int32_t VM_PLAIN_NO_LOCALS = -1;

// Sets up the buffer's plain call for `code`, the entry that owns it, once it is prepared.
void VM_SetUpPlainCall(VMBuffer* buffer, const CCode* code);

// The running function's code and tables: its buffer's, which a running invocation always has.
[[gnu::always_inline]] inline const uint8_t* VM_CodeWords(const VMExec* e) { return e->buffer->codeWords; }
[[gnu::always_inline]] inline const VMHandler* VM_Handlers(const VMExec* e) { return e->buffer->handlers; }
[[gnu::always_inline]] inline const int32_t* VM_IndexTable(const VMExec* e) { return e->buffer->indexTable; }
[[gnu::always_inline]] inline int32_t VM_CodeSize(const VMExec* e) { return e->buffer->codeSize; }
// The same size for the ways that end a run, which a handler run by itself (no buffer) takes too.
inline int32_t VM_CodeEnd(const VMExec* e) { return e->buffer != nullptr ? e->buffer->codeSize : 0; }

// The specialised handlers the translation installs.
uint8_t* VM_FastPopLocal(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
// The same for a reference that takes no index and names its scope in the word.
uint8_t* VM_FastPopPlainLocal(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
// The two for code that passed the stack check: they take their entries unchecked.
uint8_t* VM_VerifiedPopLocal(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_VerifiedPopPlainLocal(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_FastPopSelf(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
// The form VM_FastPopSelf takes: a pop of an int32, a double or a whole value into a variable of
// self, the reference naming its scope in the word and taking no index.
bool VM_IsPlainSelfPop(uint32_t word, const uint8_t* operand);
uint8_t* VM_FastConvIntToVar(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_FastCallScript(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
// True for a call word (its operand at `operand`) that VM_FastCallScript runs: a script by id.
bool VM_IsScriptCallById(uint32_t word, const uint8_t* operand);
uint8_t* VM_FastCallBuiltin(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
// The register forms of the two (VMRunOn.h), the slots' forms of their instructions.
uint8_t* VM_CallScriptRunOn(uint8_t* top, VMExec* exec, const uint8_t* at, const VMThreadSlot* slot);
uint8_t* VM_CallBuiltinRunOn(uint8_t* top, VMExec* exec, const uint8_t* at, const VMThreadSlot* slot);
// Forms of single instructions whose kind and operand types are known when the code is prepared,
// each answering as the engine's own handler would (which it runs for any other operands): a
// typed comparison (modes 1 to 6), an add or a sub on its whole-number way, each of two whole
// values or an int32 on a whole value; a branch word without an operand. Null for other words,
// and with other handlers in the table.
VMHandler VM_ChooseFastCompare(uint32_t word);
VMHandler VM_ChooseFastArithmetic(uint32_t word);
VMHandler VM_ChooseFastBranch(uint32_t word);

// The cache's shape, for tests: capacity, entries, and the users of the translation of `words`
// (0 when it has none).
int32_t ThreadedCodeCache_Capacity();
int32_t ThreadedCodeCache_Count();
int32_t ThreadedCodeCache_Users(const uint8_t* words);
// Frees the cache's slot array (exit); translations still in use stay with their buffers.
void ThreadedCodeCache_Free();
