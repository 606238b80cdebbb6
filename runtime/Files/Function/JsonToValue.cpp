// json-c objects to ds structures and to script values.
#include <json-c/json.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScopedValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSNested.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// Prefix and suffix must match the text WriteInt64 in JsonWriteValue.cpp produces, or an int64
// written in that form comes back as a plain string.
constexpr const char kInt64Prefix[] = "@i64@";
constexpr const char kInt64Suffix[] = "$i64$";

// The int64 of a string of the 64-bit form; false for any other string. The bytes need not end
// with a zero byte.
bool ReadInt64Form(const char* text, int32_t length, int64_t* out) {
  const int32_t prefixLength = sizeof kInt64Prefix - 1;
  const int32_t suffixLength = sizeof kInt64Suffix - 1;
  // More than 10 bytes means at least one between prefix and suffix. The test comes first because
  // it also keeps both comparisons inside the text.
  if (length <= 10 || std::memcmp(text, kInt64Prefix, prefixLength) != 0 ||
      std::memcmp(text + length - suffixLength, kInt64Suffix, suffixLength) != 0) {
    return false;
  }
  // sscanf reads a zero-ended copy: the digits, and what it skips and takes before them.
  std::string copy(text, static_cast<size_t>(length));
  unsigned long long bits = 0;
  // The hex scan ends at the suffix's dollar sign: @i64@ff$i64$ gives 255, and sixteen f digits
  // give -1 once cast to signed. With no hex digit in the middle nothing is converted, and the
  // string stays a string.
  if (std::sscanf(copy.c_str(), "@i64@%llx", &bits) != 1) return false;
  *out = static_cast<int64_t>(static_cast<uint64_t>(bits));
  return true;
}

void StringValue(json_object* json, RValue* out) {
  Json_StringToValue(json_object_get_string(json), json_object_get_string_len(json), out);
}

// Integers become doubles as well, so one above 2^53 may round: 9007199254740993 becomes
// 9007199254740992.
void NumberValue(json_object* json, RValue* out) {
  RValue_FromReal(out, json_object_get_double(json));
}

void ValueOf(json_object* json, RValue* out, int32_t depth);

void ObjectValue(json_object* json, RValue* out, int32_t depth) {
  KVObjectBase* object = RValue_NewStruct(out);
  Struct_InitPlainObject(out);
  object->className = "___struct___";
  json_object_object_foreach(json, key, member) {
    ScopedValue value;
    ValueOf(member, value.Get(), depth + 1);
    object->SetMemberValue(key, value.Get(), 0);
  }
}

void ArrayValue(json_object* json, RValue* out, int32_t depth) {
  out->arr = Array_CreateEmpty();
  out->kind = KIND_ARRAY;
  // From the last to the first, as ValueBuilder::BuildArray does, so that nested structs are built
  // in the same order whichever path read the text. An empty array starts at -1 and skips the
  // loop.
  for (int32_t i = static_cast<int32_t>(json_object_array_length(json)) - 1; i >= 0; --i) {
    ScopedValue element;
    ValueOf(json_object_array_get_idx(json, static_cast<size_t>(i)), element.Get(), depth + 1);
    Variable_StoreSlot(out, element.Get(), nullptr, i);
  }
}

void ValueOf(json_object* json, RValue* out, int32_t depth) {
  out->flags = 0;
  // json-c represents a JSON null as a null pointer, so a null and a value nested too deep give
  // the same result. The root has depth 0 and each container adds one.
  if (!json || depth > kJsonMaxDepth) {
    RValue_FromPointer(out, nullptr);
    return;
  }
  switch (json_object_get_type(json)) {
    case json_type_boolean: RValue_FromReal(out, json_object_get_boolean(json) ? 1.0 : 0.0); break;
    case json_type_double:
    case json_type_int: NumberValue(json, out); break;
    case json_type_object: ObjectValue(json, out, depth); break;
    case json_type_array: ArrayValue(json, out, depth); break;
    case json_type_string: StringValue(json, out); break;
    default: RValue_FromPointer(out, nullptr); break;
  }
}

// A key already in the map keeps its value; nothing is made for a nested member then, so no
// nested structure is left without an owner (a scalar's Add refuses the key itself).
void AddToMap(CDS_Map* map, const char* key, json_object* member) {
  ScopedValue keyValue;
  RValue_InitString(keyValue.Get(), key);
  const bool nested =
      member && (json_object_is_type(member, json_type_object) || json_object_is_type(member, json_type_array));
  if (nested && map->Find(keyValue.Get())) return;
  ScopedValue value;
  if (member && json_object_is_type(member, json_type_object)) {
    // The id is stored as a real, and the mark passed to AddNested says which kind of structure it
    // names.
    RValue_FromReal(value.Get(), Json_ToNewMap(member));
    map->AddNested(keyValue.Get(), value.Get(), DS_MARK_MAP);
  } else if (member && json_object_is_type(member, json_type_array)) {
    RValue_FromReal(value.Get(), Json_ToNewList(member, nullptr));
    map->AddNested(keyValue.Get(), value.Get(), DS_MARK_LIST);
  } else {
    Json_ToScalar(member, value.Get());
    map->Add(keyValue.Get(), value.Get());
  }
}

}  // namespace

// Unlike ValueOf, this turns an object or array into a null pointer value instead of building it,
// so AddToMap and Json_FillList test for containers before they call it.
void Json_ToScalar(json_object* json, RValue* out) {
  out->flags = 0;
  if (!json) {
    RValue_FromPointer(out, nullptr);
    return;
  }
  switch (json_object_get_type(json)) {
    case json_type_boolean: RValue_FromReal(out, json_object_get_boolean(json) ? 1.0 : 0.0); break;
    case json_type_double:
    case json_type_int: NumberValue(json, out); break;
    case json_type_string: StringValue(json, out); break;
    default: RValue_FromPointer(out, nullptr); break;
  }
}

void Json_ToValue(json_object* json, RValue* out) { ValueOf(json, out, 0); }

// Also called by Tape::Scalar with bytes from the middle of the source text, so `length`, not a
// zero byte, marks the end.
void Json_StringToValue(const char* text, int32_t length, RValue* out) {
  int64_t number = 0;
  if (ReadInt64Form(text, length, &number)) {
    RValue_FromInt64(out, number);
  } else {
    out->kind = KIND_STRING;
    out->str = CountedString_CreateFromBytes(text, length);
  }
}

void Json_FillMap(json_object* json, CDS_Map* map) {
  if (!json || !map || !json_object_is_type(json, json_type_object)) return;
  // Nested objects come back here through AddToMap and Json_ToNewMap while the lock is held, so it
  // must be one the same thread can take again.
  DsMutexLock lock;
  json_object_object_foreach(json, key, member) AddToMap(map, key, member);
}

// The lock is held from the creation to the end of the filling, so code that takes the same lock
// does not meet the map half filled.
int32_t Json_ToNewMap(json_object* json) {
  DsMutexLock lock;
  const int32_t id = DS_MapCreateIndex(0);
  Json_FillMap(json, DS_FindMap(id));
  return id;
}

void Json_FillList(json_object* json, const char* memberName, CDS_List* list) {
  // On success `json` itself is replaced by the member found; when there is no such member the
  // list stays as it was. Without a name, `json` has to be the array.
  if (memberName && json && !json_object_object_get_ex(json, memberName, &json)) return;
  if (!json || !list || !json_object_is_type(json, json_type_array)) return;
  DsMutexLock lock;
  const size_t length = json_object_array_length(json);
  for (size_t i = 0; i < length; ++i) {
    json_object* element = json_object_array_get_idx(json, i);
    ScopedValue value;
    if (!element) {
      // A null element is added as undefined, whereas a null member of a map goes through
      // Json_ToScalar and becomes a null pointer value.
      list->Add(value.Get());  // undefined
    } else if (json_object_is_type(element, json_type_array)) {
      RValue_FromReal(value.Get(), Json_ToNewList(element, nullptr));
      list->AddNested(value.Get(), DS_MARK_LIST);
    } else if (json_object_is_type(element, json_type_object)) {
      RValue_FromReal(value.Get(), Json_ToNewMap(element));
      list->AddNested(value.Get(), DS_MARK_MAP);
    } else {
      Json_ToScalar(element, value.Get());
      list->Add(value.Get());
    }
  }
}

// An id is returned even when the member is missing or is not an array; the list is then empty.
int32_t Json_ToNewList(json_object* json, const char* memberName) {
  DsMutexLock lock;
  const int32_t id = DS_ListCreateIndex();
  Json_FillList(json, memberName, DS_FindList(id));
  return id;
}
