// Registering built-ins in a group's own order, and the one handler of the names that only
// answer 0. The tables and the handler form are the value core's (Code/BuiltinTable.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/Files/Code/BuiltinTable.h"

// The one handler of the names that only answer 0 (features this platform does not have).
void Builtin_ReturnZero(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc, RValue* args);

// A place in a group's order: the name, and whether it exists only with data files of the newer
// layout generation.
struct BuiltinOrderRow {
  const char* name;
  bool newerLayoutOnly;
};

// Registers the rows of `sources` in the order of `order`. A place that no source provides
// belongs to a family not built yet: it is left out, and the ids after it close up.
void Function_RegisterInOrder(const BuiltinOrderRow* order, size_t count, const BuiltinRows* sources,
                              size_t sourceCount);
template <size_t N, size_t M>
inline void Function_RegisterInOrder(const BuiltinOrderRow (&order)[N], const BuiltinRows (&sources)[M]) {
  Function_RegisterInOrder(order, N, sources, M);
}
