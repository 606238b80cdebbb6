// What the manifest's readers share: failing with the place named ("<where>: <what>"), records
// whose keys are all checked (an unknown key or a value of the wrong type is an error), optional
// fields, and arrays of records in which null stands for an empty slot (the slot is kept, so the
// records keep their indices).
#pragma once
#include <json-c/json.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kvd {

struct ManifestReader {
  std::string* error;

  bool Fail(const std::string& where, const std::string& what) {
    *error = where + ": " + what;
    return false;
  }

  static json_object* Get(json_object* object, const char* key) {
    json_object* value = nullptr;
    return json_object_object_get_ex(object, key, &value) ? value : nullptr;
  }

  bool OnlyKeys(json_object* object, const std::string& where, std::initializer_list<const char*> keys) {
    if (!json_object_is_type(object, json_type_object)) return Fail(where, "expected an object");
    json_object_object_foreach(object, key, value) {
      (void)value;
      bool known = false;
      for (const char* k : keys) known = known || std::strcmp(k, key) == 0;
      if (!known) return Fail(where, std::string("unknown key \"") + key + "\"");
    }
    return true;
  }

  // The optional fields: a missing key leaves `out` as it is.
  template <typename T>
  bool Int(json_object* object, const char* key, const std::string& where, T* out) {
    json_object* v = Get(object, key);
    if (v == nullptr) return true;
    if (!json_object_is_type(v, json_type_int)) return Fail(where + "." + key, "expected an integer");
    *out = T(json_object_get_int64(v));
    return true;
  }

  bool Bool(json_object* object, const char* key, const std::string& where, bool* out) {
    json_object* v = Get(object, key);
    if (v == nullptr) return true;
    if (!json_object_is_type(v, json_type_boolean)) return Fail(where + "." + key, "expected true or false");
    *out = json_object_get_boolean(v) != 0;
    return true;
  }
};

// The keys every slot record may carry beside its own: "index", which must be the slot's position
// (so a record moved by a slip in a long list is caught, not packed into the wrong slot), and
// "comment", free text for the reader of the manifest. Both are checked and then taken out of the
// record.
inline bool ReadSlotMarks(json_object* entry, const std::string& where, size_t position, std::string* error) {
  if (!json_object_is_type(entry, json_type_object)) return true;  // the record reader says what is wrong
  json_object* v = nullptr;
  if (json_object_object_get_ex(entry, "index", &v)) {
    if (!json_object_is_type(v, json_type_int)) {
      *error = where + ".index: expected an integer";
      return false;
    }
    if (json_object_get_int64(v) != int64_t(position)) {
      *error = where + ".index: is " + std::to_string(json_object_get_int64(v)) + " but the record is at " +
               std::to_string(position);
      return false;
    }
    json_object_object_del(entry, "index");
  }
  if (json_object_object_get_ex(entry, "comment", &v)) {
    if (!json_object_is_type(v, json_type_string)) {
      *error = where + ".comment: expected a string";
      return false;
    }
    json_object_object_del(entry, "comment");
  }
  return true;
}

// `readOne(entry, where, &record)` reads one record, where is "<name>[<i>]"; false (with `error`
// set by it) stops at the first bad record. A value that is not an array is "<name>: expected an
// array".
template <typename Record, typename ReadOne>
bool ReadManifestSlots(json_object* value, const char* name, std::optional<std::vector<std::optional<Record>>>* out,
                       std::string* error, ReadOne readOne) {
  if (!json_object_is_type(value, json_type_array)) {
    *error = std::string(name) + ": expected an array";
    return false;
  }
  out->emplace();
  for (size_t i = 0; i < json_object_array_length(value); ++i) {
    json_object* entry = json_object_array_get_idx(value, i);
    if (entry == nullptr) {
      (*out)->push_back(std::nullopt);
      continue;
    }
    const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
    if (!ReadSlotMarks(entry, where, i, error)) return false;
    Record record;
    if (!readOne(entry, where, &record)) return false;
    (*out)->push_back(std::move(record));
  }
  return true;
}

}  // namespace kvd
