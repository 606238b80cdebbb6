// Script values and ds structures to json-c objects.
#include <json-c/json.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueText.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Function/JsonWriting.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSNested.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// Builds a json-c tree by recursion: FromValue picks a form by kind, and the container functions
// call it again for each element with the depth raised by one. A null pointer stands for JSON null
// throughout. Each container enters a conversion scope while it is open, which stops cycles, and
// json-c parents take over the children added to them. The public functions take the lock for the
// whole walk, except Json_FromNestedAt, which relies on its caller.
char kDoubleFormat[] = "%.32g";

using ConversionScope = JsonConversionScope;

json_object* FromValue(const RValue* value, int32_t depth);

json_object* NewDouble(double number) {
  if (std::isnan(number)) return json_object_new_string("nan");
  if (std::isinf(number)) return json_object_new_string(number > 0 ? "infinity" : "-infinity");
  json_object* json = json_object_new_double(number);
  // The serializer keeps a pointer to the format, which has to outlive the object; being static it
  // needs no delete function, hence the last null.
  json_object_set_serializer(json, json_object_double_to_json_string, kDoubleFormat, nullptr);
  return json;
}

json_object* NewInt64(int64_t number) {
  switch (Json_Int64Form(number)) {
    case JsonInt64Form::kInt: return json_object_new_int(static_cast<int32_t>(number));
    case JsonInt64Form::kDouble: return NewDouble(static_cast<double>(number));
    case JsonInt64Form::kText: break;
  }
  char text[32];
  // The cast to unsigned gives negative numbers their two's complement digits. 9007199254740993,
  // which is 2^53 + 1, becomes "@i64@20000000000001$i64$"; the longest form takes 27 bytes with
  // its end, so 32 are enough.
  std::snprintf(text, sizeof text, "@i64@%llx$i64$",
                static_cast<unsigned long long>(static_cast<uint64_t>(number)));
  return json_object_new_string(text);
}

json_object* FromMapAt(CDS_Map* map, int32_t depth) {
  ConversionScope scope(map);
  // The scope ends with the function, so a map met twice side by side is written both times and
  // only one inside itself becomes null. The outermost value has depth 0: a container at depth
  // 1000 is still converted, one at 1001 is not.
  if (!scope.Entered() || depth > kJsonMaxDepth) return nullptr;
  json_object* object = json_object_new_object();
  map->ForEachEntry([&](CDS_MapEntry* entry) {
    json_object* value = FromValue(&entry->value, depth + 1);
    if (RValue_Kind(&entry->key) == KIND_STRING) {
      json_object_object_add(object, RValue_AsStringOrEmpty(&entry->key), value);
    } else {
      // JSON names must be text, so other keys are rendered first. If two keys give the same text,
      // the entry visited later replaces the earlier value.
      TextBuilder key;
      key.AppendValue(&entry->key);
      json_object_object_add(object, key.Text(), value);
    }
  });
  return object;
}

json_object* FromList(CDS_List* list, int32_t depth) {
  ConversionScope scope(list);
  if (!scope.Entered() || depth > kJsonMaxDepth) return nullptr;
  json_object* array = json_object_new_array();
  for (int32_t i = 0; i < list->count; ++i) {
    // A null result is added as well, so later elements keep their positions.
    json_object_array_add(array, FromValue(&list->items[i], depth + 1));
  }
  return array;
}

json_object* FromArray(RefDynamicArrayOfRValue* source, int32_t depth) {
  ConversionScope scope(source);
  if (!scope.Entered() || depth > kJsonMaxDepth) return nullptr;
  json_object* array = json_object_new_array();
  for (int32_t i = 0; i < source->Length(); ++i) {
    json_object_array_add(array, FromValue(source->ElementAt(i), depth + 1));
  }
  return array;
}

// The members of the struct and of its prototype chain; an own member hides a prototype's.
json_object* FromStruct(KVObjectBase* object, int32_t depth) {
  ConversionScope scope(object);
  if (!scope.Entered() || depth > kJsonMaxDepth) return nullptr;
  json_object* json = json_object_new_object();
  for (KVObjectBase* holder = object; holder; holder = holder->prototype) {
    holder->members.ForEach([&](MemberMap::Cell* cell) {
      const RValue* member = cell->value;
      // Unset members and methods are passed over before the name test, so they do not hide a
      // prototype's member of the same name.
      if (RValue_Kind(member) == KIND_UNSET || Json_IsMethodValue(member)) return;
      const char* name = Variable_GetName(holder, cell->key);
      // The walk goes from the object outward, so a name already present came from a nearer holder
      // and wins. The lookup reports whether the name exists, so a member written as null still
      // hides the prototype's.
      if (!name || json_object_object_get_ex(json, name, nullptr)) return;
      json_object_object_add(json, name, FromValue(member, depth + 1));
    });
  }
  return json;
}

json_object* FromNested(const RValue* value, int32_t depth) {
  int32_t id = -1;
  // A value without a usable id, or one whose map or list no longer exists, is written as null.
  if (!DS_NestedId(value, &id)) return nullptr;
  if (DS_NestMarkOf(value) == DS_MARK_MAP) {
    CDS_Map* map = DS_FindMap(id);
    return map ? FromMapAt(map, depth) : nullptr;
  }
  CDS_List* list = DS_FindList(id);
  return list ? FromList(list, depth) : nullptr;
}

json_object* FromValue(const RValue* value, int32_t depth) {
  // The marks are tested before the kind because a marked value holds just the id of its map or
  // list, which would otherwise be taken for an ordinary number.
  if (value->kind & DS_MARK_BITS) return FromNested(value, depth);
  switch (RValue_Kind(value)) {
    case KIND_NUMBER: return NewDouble(value->real);
    case KIND_STRING: return json_object_new_string(RValue_AsStringOrEmpty(value));
    case KIND_ARRAY: return value->arr ? FromArray(value->arr, depth) : nullptr;
    case KIND_PTR: {
      if (!value->ptr) return nullptr;
      // Room for "0x", 16 hexadecimal digits and the closing zero.
      char text[19];
      std::snprintf(text, sizeof text, "%p", value->ptr);
      return json_object_new_string(text);
    }
    case KIND_STRUCT: return value->obj ? FromStruct(value->obj, depth) : nullptr;
    case KIND_INT32:
    case KIND_REF: return json_object_new_int(value->i32);
    case KIND_INT64: return NewInt64(value->i64);
    case KIND_BOOL: return json_object_new_boolean(value->real != 0.0);
    default: return nullptr;  // undefined, vectors, accessors, null, iterators
  }
}

}  // namespace

json_object* Json_FromValue(const RValue* value) {
  // Nested maps and lists are looked up by id during the walk, so the lock is held until the whole
  // tree is built.
  DsMutexLock lock;
  return FromValue(value, 0);
}

json_object* Json_FromNestedAt(const RValue* value, int32_t depth) {
  // Takes no lock and carries on from the caller's depth, so the nesting limit counts from the
  // outermost value.
  return FromNested(value, depth);
}

json_object* Json_FromMap(CDS_Map* map) {
  DsMutexLock lock;
  return map ? FromMapAt(map, 0) : nullptr;
}
