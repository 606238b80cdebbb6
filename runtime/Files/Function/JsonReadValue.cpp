// json_parse's values read straight from the text through the engine's own reader (JsonTape.h),
// with no json-c tree in between; json-c reads the texts that reader leaves.
//
// The values are built in json-c's conversion order: an object's members in text order, each
// value before its key's name is looked up; an array's elements from the last to the first (the
// order new member names get their slot ids); a key met twice in an object keeps its first place
// and takes its last value.
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScopedValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Function/JsonTape.h"

namespace {

using json_tape::Member;
using json_tape::Tape;
using json_tape::Token;

class ValueBuilder {
 public:
  explicit ValueBuilder(Tape& tape) : tape_(tape) {}

  // Builds the value of the tokens at `index` into `out` (which holds no reference).
  void Build(uint32_t index, RValue* out) {
    out->flags = 0;
    switch (tape_[index].kind) {
      case json_tape::kObject: BuildObject(index, out); break;
      case json_tape::kArray: BuildArray(index, out); break;
      default: tape_.Scalar(index, out); break;
    }
  }

 private:
  void BuildObject(uint32_t index, RValue* out) {
    KVObjectBase* object = RValue_NewStruct(out);
    Struct_InitPlainObject(out);
    object->className = "___struct___";
    const size_t first = members_.size();
    tape_.AppendMembers(index, members_);
    for (size_t i = first; i < members_.size(); ++i) {
      const Member member = members_[i];  // a nested object appends past it
      ScopedValue value;
      Build(member.value, value.Get());
      object->SetMemberValue(member.name.data(), value.Get(), 0);
    }
    members_.resize(first);
  }

  void BuildArray(uint32_t index, RValue* out) {
    out->arr = Array_CreateEmpty();
    out->kind = KIND_ARRAY;
    const Token& token = tape_[index];
    if (token.count == 0) return;
    // The elements' first tokens, so that they can be built from the last.
    const size_t base = starts_.size();
    for (uint32_t element = index + 1; element < token.end; element = tape_.After(element)) {
      starts_.push_back(element);
    }
    for (size_t i = starts_.size(); i > base; --i) {
      ScopedValue element;
      Build(starts_[i - 1], element.Get());
      Variable_StoreSlot(out, element.Get(), nullptr, static_cast<int32_t>(i - 1 - base));
    }
    starts_.resize(base);
  }

  Tape& tape_;
  std::vector<uint32_t> starts_;
  std::vector<Member> members_;
};

}  // namespace

bool Json_ReadValueDirect(const char* text, RValue* out) {
  Tape tape;
  if (!tape.Read(text) || tape[0].kind == json_tape::kNull) return false;
  ValueBuilder(tape).Build(0, out);
  return true;
}

bool Json_ParseValue(const char* text, RValue* out) {
  if (Json_ReadValueDirect(text, out)) return true;
  json_object* json = Json_Parse(text);
  if (!json) return false;
  Json_ToValue(json, out);
  Json_Release(json);
  return true;
}
