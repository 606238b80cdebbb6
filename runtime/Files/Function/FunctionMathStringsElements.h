// The texts of values that a string built-in joins or substitutes: each value is read as the
// string reader reads an argument (a non-string becomes its text form, kept until the end of
// the tick), also when the values are array elements rather than the built-in's arguments.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Platform/MemoryManager.h"

namespace math_builtins {

// The text of element `index` of `values`, an array's element block (never null).
inline const char* Element_Text(RValue* values, int32_t index) {
  BuiltinCallScope elements(g_CurrentBuiltin.name, -1);  // any index of the block is present
  return KVGS(values, index);
}

// The texts of `count` values from values[first], stepping by `step` (+1 or -1), in walk order;
// on the stack for short lists.
class ElementTexts {
 public:
  ElementTexts(RValue* values, int32_t first, int32_t count, int32_t step = 1)
      : texts_(count <= kInline ? inline_
                                : static_cast<const char**>(
                                      KV_ALLOC(sizeof(const char*) * static_cast<uint64_t>(count)))) {
    for (int32_t i = 0; i < count; ++i) texts_[i] = Element_Text(values, first + i * step);
  }
  ~ElementTexts() {
    if (texts_ != inline_) KV_FREE(texts_);
  }
  ElementTexts(const ElementTexts&) = delete;
  ElementTexts& operator=(const ElementTexts&) = delete;
  const char* const* Get() const { return texts_; }

 private:
  static constexpr int32_t kInline = 16;
  const char* inline_[kInline];
  const char** texts_;
};

}  // namespace math_builtins
