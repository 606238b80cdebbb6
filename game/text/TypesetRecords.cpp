#include "game/text/TypesetRecords.h"

#include "game/text/TypesetGlyphs.h"

namespace typeset {

ksl::Value NewRecord(ksl::Context& ksl, std::initializer_list<MethodBinding> methods) {
  ksl::Value record = ksl::NewStruct();
  KVObjectBase* statics = ksl.Statics().Object();
  // A constructor the data file's script table does not name has no static struct: its records
  // then carry the methods themselves.
  ksl::Scope shared(statics != nullptr ? statics : record.Object());
  for (const MethodBinding& m : methods) {
    if (shared[*m.name].Get().IsUndefined()) shared[*m.name] = ksl.Method(m.function);
  }
  if (statics != nullptr) record.Object()->prototype = statics;
  return record;
}

void Push(const ksl::Value& array, const ksl::Value& value) { SetElement(array, Length(array), value); }

}  // namespace typeset
