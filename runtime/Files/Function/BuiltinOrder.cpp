// One group's registration over the rows of several modules, in the group's own order.
#include <cstring>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

const BuiltinTableEntry* FindRow(const char* name, const BuiltinRows* sources, size_t sourceCount) {
  for (size_t s = 0; s < sourceCount; ++s) {
    for (size_t r = 0; r < sources[s].count; ++r) {
      if (std::strcmp(sources[s].rows[r].name, name) == 0) return &sources[s].rows[r];
    }
  }
  return nullptr;
}

}  // namespace

KV_BUILTIN(Builtin_ReturnZero) { RValue_FromReal(result, 0); }

void Function_RegisterInOrder(const BuiltinOrderRow* order, size_t count, const BuiltinRows* sources,
                              size_t sourceCount) {
  for (size_t i = 0; i < count; ++i) {
    if (order[i].newerLayoutOnly && !LayoutGeneration2) continue;
    if (const BuiltinTableEntry* row = FindRow(order[i].name, sources, sourceCount)) {
      Function_Register(row->name, row->handler, row->argc);
    }
  }
}
