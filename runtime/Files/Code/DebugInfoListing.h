// Printed listings of bytecode for tracing, and the remote debugger's breakpoint table.
//
// An instruction is a little-endian 32-bit word: opcode in bits 24-31, first type in bits 16-19,
// second type in bits 20-23, a signed 16-bit value in bits 0-15. An opcode with bit 0x40 set is
// followed by an operand whose size the first type gives. The listing never reads past the end
// of the code it is given.
#pragma once
#include <cstdint>

struct tagIConsole;

// Mnemonic of an opcode; opcode 255 is named by the word's 16-bit value. "unknown" otherwise.
const char* VM_OpcodeName(int32_t opcode, uint32_t word);
// Suffix of a type (by its low 4 bits): ".d", ".f", ".i", ... ; empty for other types.
const char* VM_TypeSuffix(int32_t type);
// Operand bytes that follow an instruction of that first type: 8, 4 or 0.
int32_t VM_OperandSize(int32_t type);

// Writes one line per instruction of `size` bytes of code to the console.
void VM_ListCode(const uint8_t* code, int32_t size, tagIConsole* console);
// Writes the instruction at `offset` as one line and answers the offset of the next. An
// instruction cut short by the end of the code is shown as far as it goes, marked
// "<truncated>", and the answer is `size`.
int32_t VM_ListInstruction(const uint8_t* code, int32_t size, int32_t offset, tagIConsole* console);

// The breakpoint table: 256 entries, each a patched instruction's saved word and address.
constexpr int32_t VM_BREAKPOINT_COUNT = 256;
constexpr uintptr_t VM_BREAKPOINT_FREE = 0xFFFFFFFFu;

struct VMBreakpoint {
  uint32_t savedWord = 0;
  uintptr_t address = VM_BREAKPOINT_FREE;
  int32_t value = 0;
  void* data = nullptr;
};

// What adding a breakpoint did.
struct VMBreakpointResult {
  VMBreakpoint* existing = nullptr;  // the entry that already holds the address, else null
  bool added = false;                // a free entry took the address
  uint32_t savedWord = 0;            // when added: the instruction word found at the address
  int32_t searched = 0;              // when the table was full: the entries searched
};

// Frees every entry.
void VM_ResetBreakpoints();
// An entry that holds the address already is answered unchanged. Otherwise the first free entry
// among the first 255 takes address, value and data and saves the word at the address (which
// must point at an instruction of loaded bytecode).
VMBreakpointResult VM_AddBreakpoint(uintptr_t address, int32_t value, void* data);
const VMBreakpoint* VM_Breakpoints();
