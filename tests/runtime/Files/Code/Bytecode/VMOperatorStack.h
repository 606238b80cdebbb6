// A value stack for single operator handlers: entries pushed packed on 4-byte boundaries, as the
// interpreter lays them out, so 8- and 16-byte entries land misaligned; the handler is called on
// the top and what it left is read back.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMHandler.h"

namespace vmops {

inline uint32_t Word(int32_t operation, int32_t first, int32_t second, int32_t mode = 0) {
  return uint32_t(operation) << 24 | uint32_t(first) << 16 | uint32_t(second) << 20 | uint32_t(mode) << 8;
}

struct OpStack {
  alignas(16) uint8_t bytes[256] = {};
  uint8_t* base = bytes + 252;  // an odd 4-byte slot: wide entries above it are misaligned
  uint8_t* top = base;
  template <typename T>
  void Push(T value) {
    top -= sizeof value;
    std::memcpy(top, &value, sizeof value);
  }
  void PushValue(uint64_t payload, uint32_t kind) {
    top -= 16;
    std::memcpy(top, &payload, 8);
    std::memset(top + 8, 0, 4);
    std::memcpy(top + 12, &kind, 4);
  }
  void PushReal(double d, uint32_t kind = KIND_NUMBER) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    PushValue(bits, kind);
  }
  uint8_t* Run(uint32_t word, VMExec* exec) {
    VMExec fallback;
    top = VMHandlerTable[VM_Operation(word)](word, top, nullptr, exec ? exec : &fallback);
    return top;
  }
  int64_t Width() const { return base - top; }
  template <typename T>
  T Read(int32_t at = 0) const {
    T value;
    std::memcpy(&value, top + at, sizeof value);
    return value;
  }
  uint32_t Kind() const { return Read<uint32_t>(12); }
};

}  // namespace vmops
