/*
 * Turns filled blocks into counted strings without copying them into a second one. A builder's
 * block is detached, trimmed if wasteful, then adopted; blocks of known length go from allocation
 * straight to adoption.
 */
#include "runtime/Files/Function/FunctionMathStringsSupport.h"

#include "runtime/Files/Base/TextSubstitution.h"
#include "runtime/Platform/MemoryManager.h"

namespace math_builtins {

void StringResult_Adopt(RValue* result, TextBuilder* builder) {
  if (builder->data == nullptr) {
    StringResult_SetBytes(result, "", 0);
    return;
  }
  char* block = builder->data;
  const int32_t length = builder->length;
  const int32_t allocated = builder->capacity - 1;
  // Detached before the trim, which may move the block, so the builder keeps no pointer to it.
  builder->data = nullptr;
  builder->capacity = 0;
  builder->length = 0;
  StringResult_AdoptWritten(result, block, length, allocated);
}

void StringResult_AdoptWritten(RValue* result, char* block, int32_t written, int64_t allocated) {
  const int64_t unused = allocated - written;
  // With 100 bytes written of 200, the unused 100 exceeds 64 and 25, so it shrinks; 1000 of 1200
  // stays.
  if (unused > 64 && unused > written / 4) {
    block = static_cast<char*>(KV_REALLOC(block, static_cast<uint64_t>(written) + 1));
  }
  StringResult_AdoptBlock(result, block, written);
}

char* StringResult_Allocate(int64_t length) {
  if (!Text_CheckResultSize(length)) return nullptr;
  char* block = static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(length) + 1));
  block[length] = '\0';
  return block;
}

void StringResult_AdoptBlock(RValue* result, char* block, int32_t length) {
  RValue_FreeIfRef(result);
  result->str = CountedString_Adopt(block, length);
  result->kind = KIND_STRING;
}

}  // namespace math_builtins
