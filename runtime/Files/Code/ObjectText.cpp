/*
 * Turns an object's members into text of the form "{ name : value, name : value }". Both entry
 * points open a cursor, let AppendMembers write each set member, and end in FinishText, which
 * hands the cursor's buffer to the result string. One covers the object's own members, the other
 * its prototypes as well. Native properties are read through their getters, and structs already
 * being written are replaced by a warning.
 */
#include "runtime/Files/Code/ObjectText.h"

#include <cstring>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueText.h"
#include "runtime/Files/Code/VariableNameSeam.h"

namespace {

void AppendText(ValueTextCursor* cursor, const char* text) {
  ValueText_AppendBytes(cursor, text, static_cast<int32_t>(std::strlen(text)));
}

// A member read whole: a native property gives what its getter reads for `reader`.
void AppendMemberValue(ValueTextCursor* cursor, KVObjectBase* reader, const RValue* cell) {
  if (RValue_Kind(cell) == KIND_UNDEFINED) {
    AppendText(cursor, "undefined");
    return;
  }
  if (Value_IsNativeProperty(cell)) {
    RValue value;
    RValue_InitUnset(&value);
    value.flags = 0;
    // Without a getter the value stays unset and is appended as such.
    if (CompiledScriptFunction getter = Property_GetGetter(cell->obj)) {
      KVObjectBase* self = Property_GetOwner(cell->obj);
      // A property with no owner of its own is read for the object being printed, not for the
      // prototype that holds it.
      if (self == nullptr) self = reader;
      RValue index;
      RValue_FromInt64(&index, PROPERTY_WHOLE_VALUE);
      RValue* arguments[1] = {&index};
      getter(self, self, &value, PROPERTY_WHOLE_VALUE, arguments);
    }
    // Goes through this function again, so a getter's result gets the same handling of undefined,
    // native properties and recursion.
    AppendMemberValue(cursor, reader, &value);
    RValue_FreeIfRef(&value);
    return;
  }
  // Stops a struct that contains itself from being expanded without end.
  if (RValue_Kind(cell) == KIND_STRUCT && cell->obj != nullptr && ValueText_IsEntered(cell->obj)) {
    AppendText(cursor, "\"Warning: recursive struct found\"");
    return;
  }
  RValue_AppendText(cursor, cell);
}

// Appends "name : value" for each set member of holder; answers whether any was written.
bool AppendMembers(ValueTextCursor* cursor, KVObjectBase* reader, KVObjectBase* holder,
                   bool separatorFirst) {
  bool wrote = false;
  holder->members.ForEach([&](MemberMap::Cell* cell) {
    if (RValue_Kind(cell->value) == KIND_UNSET) return;
    // separatorFirst tells that an earlier holder already wrote something, so the first member
    // here needs a comma too.
    if (wrote || separatorFirst) AppendText(cursor, ", ");
    const char* name = Variable_GetName(holder, cell->key);
    AppendText(cursor, name != nullptr ? name : "<unknown variable>");
    AppendText(cursor, " : ");
    AppendMemberValue(cursor, reader, cell->value);
    wrote = true;
  });
  return wrote;
}

void FinishText(RValue* result, ValueTextCursor* cursor) {
  AppendText(cursor, " }");
  int32_t length = static_cast<int32_t>(cursor->position - cursor->start);
  // The result must hold a valid value on entry, since its old content is released. The string
  // then adopts the buffer, which is why the cursor's memory is not freed here.
  RValue_FreeIfRef(result);
  result->kind = KIND_STRING;
  result->str = CountedString_Adopt(cursor->start, length);
}

}  // namespace

void Struct_DefaultToString(RValue* result, KVObjectBase* object) {
  ValueTextCursor cursor;
  AppendText(&cursor, "{ ");
  // A null object gives the same text as one with no set members: "{  }", with two spaces.
  if (object != nullptr) AppendMembers(&cursor, object, object, false);
  FinishText(result, &cursor);
}

void NativeClass_ToString(RValue* result, KVObjectBase* object) {
  ValueTextCursor cursor;
  AppendText(&cursor, "{ ");
  bool wrote = false;
  for (KVObjectBase* holder = object; holder != nullptr; holder = holder->prototype) {
    // Once set, wrote stays true, so a prototype without members does not lose the separator. A
    // name set on both the object and a prototype appears twice.
    if (AppendMembers(&cursor, object, holder, wrote)) wrote = true;
  }
  FinishText(result, &cursor);
}
