// One group's registration over the rows of several modules, in the group's own order.
#include "runtime/Files/Code/NameKey.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/HashMap.h"

namespace {

using RowsByName = HashMap<const BuiltinTableEntry*, HashMapNameKey>;

// The sources' rows by name, hashed once for the group's hundreds of names (a scan per name cost
// some 58,000 string compares a start); of two rows of one name the first source's stays.
void IndexRows(const BuiltinRows* sources, size_t sourceCount, RowsByName* rows) {
  size_t total = 0;
  for (size_t s = 0; s < sourceCount; ++s) total += sources[s].count;
  rows->Init(RowsByName::CapacityFor(static_cast<int32_t>(total)));
  for (size_t s = 0; s < sourceCount; ++s) {
    for (size_t r = 0; r < sources[s].count; ++r) {
      const BuiltinTableEntry* row = &sources[s].rows[r];
      bool inserted = false;
      rows->FindOrInsertHashed(row->name, row, HashMapNameKey::Hash(row->name), &inserted);
    }
  }
}

}  // namespace

KV_BUILTIN(Builtin_ReturnZero) { RValue_FromReal(result, 0); }

void Function_RegisterInOrder(const BuiltinOrderRow* order, size_t count, const BuiltinRows* sources,
                              size_t sourceCount) {
  RowsByName rows;
  IndexRows(sources, sourceCount, &rows);
  for (size_t i = 0; i < count; ++i) {
    if (order[i].newerLayoutOnly && !LayoutGeneration2) continue;
    if (const RowsByName::Cell* found = rows.Find(order[i].name)) {
      Function_Register(found->value->name, found->value->handler, found->value->argc);
    }
  }
}
