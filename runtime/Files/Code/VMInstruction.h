// The bytecode instruction word, its operand types and the value-stack entries they make.
//
// A word is 32 bits, little-endian: operation in bits 24-28, operand flag in bit 30 (an inline
// operand of the first type's size follows), second type in bits 20-23, first type in bits 16-19,
// mode in bits 8-11, a signed 16-bit immediate in bits 0-15. Branches and with-statements carry a
// signed 23-bit word offset in bits 0-22 instead. A word whose top byte is 0xFF is a break.
#pragma once
#include <cstdint>
#include <cstring>

enum VMOperandType : int32_t {
  VM_TYPE_DOUBLE = 0,
  VM_TYPE_FLOAT = 1,
  VM_TYPE_INT32 = 2,
  VM_TYPE_INT64 = 3,
  VM_TYPE_BOOL = 4,
  VM_TYPE_VARIABLE = 5,
  VM_TYPE_STRING = 6,
  VM_TYPE_DEBUG_STRING = 7,
  VM_TYPE_DELETE = 8,
  VM_TYPE_UNDEFINED = 9,
  VM_TYPE_INT16 = 15,
};

// Bytes of the inline operand that follows a word with the operand flag, by its first type.
inline constexpr int32_t VMInlineOperandSize[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr uint32_t VM_OPERAND_FLAG = 0x40000000u;
constexpr uint32_t VM_BREAK_WORD = 0xFF000000u;

inline constexpr int32_t VM_Operation(uint32_t word) { return int32_t(word >> 24 & 0x1F); }
inline constexpr int32_t VM_FirstType(uint32_t word) { return int32_t(word >> 16 & 0xF); }
inline constexpr int32_t VM_SecondType(uint32_t word) { return int32_t(word >> 20 & 0xF); }
inline constexpr int32_t VM_TypeByte(uint32_t word) { return int32_t(word >> 16 & 0xFF); }
inline constexpr int32_t VM_Mode(uint32_t word) { return int32_t(word >> 8 & 0xF); }
inline constexpr int32_t VM_Immediate(uint32_t word) { return int16_t(word & 0xFFFF); }
inline constexpr bool VM_HasOperand(uint32_t word) { return (word & VM_OPERAND_FLAG) != 0; }
inline constexpr bool VM_IsBreak(uint32_t word) { return word >= VM_BREAK_WORD; }
// Branch and with-statement offset in words, sign-extended from 23 bits.
inline constexpr int32_t VM_BranchOffset(uint32_t word) { return int32_t(word << 9) >> 9; }
// The byte offset a branch or with-statement word at `at` goes to: counted from the word itself,
// whatever operand follows it. The load check and the run both use this one computation.
inline constexpr int64_t VM_BranchTarget(int32_t at, uint32_t word) {
  return int64_t(at) + int64_t(VM_BranchOffset(word)) * 4;
}
// Bytes from a word to the next one: 4, plus its inline operand.
inline constexpr int32_t VM_InstructionSize(uint32_t word) {
  return 4 + (VM_HasOperand(word) ? VMInlineOperandSize[VM_FirstType(word)] : 0);
}

// Bytes a value-stack entry of the type occupies: 8 for doubles, int64s and strings, 4 for
// floats, int32s and bools, 16 for a variable (a whole value), none for the others.
inline constexpr int32_t VM_StackEntrySize(int32_t type) {
  constexpr int8_t kSizes[16] = {8, 4, 4, 8, 4, 16, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  return kSizes[type & 0xF];
}

// Entries are packed on 4-byte boundaries: read and write them without alignment assumptions.
template <typename T>
inline T VM_Read(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
template <typename T>
inline void VM_Write(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// A whole value just pushed, read as two 8-byte halves: its pusher wrote it in halves or whole, and
// either hands its bytes on to 8-byte reads, while a 16-byte read of two 8-byte writes cannot take
// them from the writes and waits until both reach the cache. The halves stay apart in registers,
// so that the compiler does not put one 16-byte read in their place.
struct VMWholeHalves {
  uint64_t low;
  uint64_t high;
};
[[gnu::always_inline]] inline VMWholeHalves VM_ReadHalves(const uint8_t* at) {
  VMWholeHalves halves{VM_Read<uint64_t>(at), VM_Read<uint64_t>(at + 8)};
  asm("" : "+r"(halves.low), "+r"(halves.high));
  return halves;
}
[[gnu::always_inline]] inline void VM_WriteHalves(uint8_t* at, const VMWholeHalves& halves) {
  VM_Write<uint64_t>(at, halves.low);
  VM_Write<uint64_t>(at + 8, halves.high);
}
