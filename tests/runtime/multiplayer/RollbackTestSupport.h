// What the rollback layer's tests share: structs and arrays built from C++, runtime errors
// collected instead of raised, built-ins called by name, and the session reset after each test.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "RollbackTestWorld.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Function/FunctionMathRandom.h"
#include "runtime/multiplayer/RollbackFrameStep.h"
#include "runtime/multiplayer/RollbackInput.h"
#include "runtime/multiplayer/RollbackPlayers.h"
#include "runtime/multiplayer/RollbackSession.h"

namespace rollback_test {

constexpr uint32_t kFlags = RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;

inline std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

inline void CollectErrors() {
  Reports().clear();
  Error_SetHandler([](const char* text) { Reports().emplace_back(text); });
}

// A struct value (the caller frees it) of the members, each a real or an array of reals.
struct Member {
  const char* name;
  std::vector<double> values;  // one value: a real; otherwise an array
  bool array = false;
};
inline RValue MakeStruct(std::initializer_list<Member> members) {
  RValue value{};
  RValue_InitUnset(&value);
  KVObjectBase* object = RValue_NewStruct(&value);
  Struct_InitPlainObject(&value);
  for (const Member& m : members) {
    if (!m.array) {
      object->SetMemberReal(m.name, m.values.empty() ? 0 : m.values[0], kFlags);
      continue;
    }
    RValue list{};
    list.arr = Array_CreateEmpty();
    list.flags = 0;
    list.kind = KIND_ARRAY;
    list.arr->Grow(int32_t(m.values.size()));
    for (size_t i = 0; i < m.values.size(); ++i) RValue_FromReal(list.arr->ElementAt(int32_t(i)), m.values[i]);
    object->SetMemberValue(m.name, &list, kFlags);
    RValue_FreeIfRef(&list);
  }
  return value;
}

inline double MemberReal(const RValue& value, const char* name) {
  KVObjectBase* object = RValue_Kind(&value) == KIND_STRUCT ? RValue_AsObject(&value) : nullptr;
  const RValue* member = object != nullptr ? object->FindOwnMemberByName(name) : nullptr;
  return member != nullptr && RValue_Kind(member) != KIND_UNSET ? RValue_ToReal(member) : -999;
}

inline double MemberReal(KVObjectBase* object, const char* name) {
  const RValue* member = object != nullptr ? object->FindOwnMemberByName(name) : nullptr;
  return member != nullptr && RValue_Kind(member) != KIND_UNSET ? RValue_ToReal(member) : -999;
}

// Calls a built-in with the arguments; answers its result (the caller frees it).
inline RValue CallBuiltin(const char* name, std::vector<RValue> args, KVObjectBase* self = nullptr) {
  int32_t id = -1;
  EXPECT_TRUE(Function_FindByName(name, &id)) << name;
  RValue result{};
  RValue_InitUndefined(&result);
  if (id >= 0) Function_Entry(id).handler(&result, self, self, int32_t(args.size()), args.data());
  for (RValue& a : args) RValue_FreeIfRef(&a);
  return result;
}

inline RValue Real(double number) {
  RValue value{};
  RValue_FromReal(&value, number);
  return value;
}

// Everything a session leaves behind, gone: the session, its settings and inputs, the modes.
inline void ForgetSession() {
  Rollback_ResetNow();
  Rollback::g_State = Rollback::SessionState{};
  RollbackInput_ForgetDefinition();
  Rollback_SetManagedMode(false);
  g_RandomSeedLocked = false;
}

// The instance world with errors collected and no session before or after each test.
class SessionWorld : public RollbackWorld {
 protected:
  void SetUp() override {
    RollbackWorld::SetUp();
    CollectErrors();
    ForgetSession();
  }
  void TearDown() override {
    ForgetSession();
    Error_SetHandler(nullptr);
    RollbackWorld::TearDown();
  }
};

}  // namespace rollback_test
