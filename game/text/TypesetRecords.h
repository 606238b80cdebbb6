// What the text engine's model records share: the vertex record's sizes, records whose methods
// live in their constructor's static struct (bound there the first time one is made), calls of a
// record's method with the record as self, and arrays grown in place.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "runtime/Files/Code/KSL.h"

namespace typeset {

// One text vertex: x, y, packed index, centre dx, sprite data, effect flags, colour (4 bytes),
// u, v, distance scale, centre dy. A quad is two triangles of three vertices.
constexpr int32_t kVertexBytes = 44;
constexpr int32_t kQuadBytes = 6 * kVertexBytes;

struct MethodBinding {
  const ksl::Name* name;
  CompiledScriptFunction function;
};

// A new struct whose prototype is the running constructor's static struct; the methods are
// stored there once, in the order given.
ksl::Value NewRecord(ksl::Context& ksl, std::initializer_list<MethodBinding> methods);

// Appends to the array itself (no copy on write).
void Push(const ksl::Value& array, const ksl::Value& value);

// A record's method, run with the record as self (as record.method(...) runs in a script).
template <typename... A>
ksl::Value On(const ksl::Value& self, CompiledScriptFunction method, const A&... arguments) {
  ksl::Value values[sizeof...(A) > 0 ? sizeof...(A) : 1] = {ksl::Value(arguments)...};
  RValue* pointers[sizeof...(A) + 1];
  for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = values[i].Raw();
  ksl::Value result;
  method(self.Object(), self.Object(), result.Raw(), int32_t(sizeof...(A)), pointers);
  return result;
}

// self as a value (a method's record).
inline ksl::Value Self(const ksl::Context& ksl) {
  ksl::Value self;
  RValue_FromObject(self.Raw(), ksl.self.Object());
  return self;
}

}  // namespace typeset
