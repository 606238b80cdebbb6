// Fixture for tests that call built-ins by name: fresh data-structure tables and console capture
// (DSTestSupport.h), a fresh registry holding the data-structure, HTTP and JSON groups, and a call
// helper that goes through the registry as compiled code does.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Function/FunctionDataStructures.h"
#include "runtime/Files/Function/FunctionHttp.h"
#include "runtime/Files/Function/FunctionJson.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTestSupport.h"

namespace builtin_test {

using value_test::Value;

class BuiltinTest : public ds_test::DSTest {
 protected:
  void SetUp() override {
    DSTest::SetUp();
    registry_test::ResetRuntimeNames();
    DS_RegisterFunctions();
    FunctionHttp_Register();
    FunctionJson_Register();
  }
  void TearDown() override {
    DSTest::TearDown();
    registry_test::ResetRuntimeNames();
  }

  // Calls the built-in with the arguments; the result as a value.
  static Value Call(const char* name, std::initializer_list<Value> arguments = {}) {
    return call_test::CallByName(nullptr, nullptr, name, arguments);
  }
  static double AsNumber(const Value& value) { return RValue_ToReal(&value.v); }
  static uint32_t KindOf(const Value& value) { return RValue_Kind(&value.v); }
  static std::string AsText(const Value& value) { return value_test::TextOf(&value.v); }
};

// A map entry read back for a check: its kind, its number and its text.
struct Entry {
  uint32_t kind = KIND_UNSET;  // with the nested marks
  double number = 0;
  std::string text;
};

inline Entry EntryOf(const RValue* value) {
  Entry entry;
  entry.kind = value->kind;
  if (RValue_Kind(value) == KIND_STRING) {
    entry.text = value_test::TextOf(value);
  } else if (RValue_Kind(value) != KIND_UNDEFINED && RValue_Kind(value) != KIND_PTR) {
    RValue plain = *value;
    plain.kind &= RVALUE_KIND_MASK;
    entry.number = RValue_ToReal(&plain);
  }
  return entry;
}

// The entry of a string key, or an entry of kind unset when the map or key is missing.
inline Entry Find(int32_t mapId, const char* key) {
  CDS_Map* map = DS_FindMap(mapId);
  if (!map) return Entry{};
  Value keyValue = value_test::String(key);
  CDS_MapEntry* found = map->Find(&keyValue.v);
  return found ? EntryOf(&found->value) : Entry{};
}

}  // namespace builtin_test
