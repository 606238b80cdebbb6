/*
 * Sets up and takes down the small runtime that bytecode tests run in, and gives them helpers to
 * run code and to read or write members. SetUp fills global tables and TearDown resets them, so a
 * test can rely on its names, objects and instances just between the two. Run assembles text with
 * Slot as its name resolver, and Number and SetNumber use the same Slot, so a name in the text and
 * a name in a check mean the same variable.
 */
#include "tests/runtime/Files/Code/Bytecode/VMWorld.h"

#include <cstdlib>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "tests/runtime/Files/Code/RegistryTestSupport.h"

namespace vmworld {

std::vector<ProbeCall> g_ProbeCalls;

namespace {

// Answers with the argument count, so a test can check a call through its result as well as
// through g_ProbeCalls.
void Probe(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc, RValue* args) {
  ProbeCall call{self, other, {}};
  for (int32_t i = 0; i < argc; ++i) call.args.push_back(args[i]);
  g_ProbeCalls.push_back(call);
  RValue_StoreWholeReal(result, double(argc), KIND_NUMBER);
}

// Gives 60 whichever instance and index are asked for, so a test can recognise a built-in read by
// its value.
bool ReadNothing(InstanceHead*, int32_t, RValue* out) {
  RValue_StoreWholeReal(out, 60, KIND_NUMBER);
  return true;
}

}  // namespace

void VMWorld::SetUp() {
  registry_test::ResetRuntimeNames();
  Variable_InitNameTables(8, 8);
  // The global built-ins in their order: the argument variables first, then a read-only one.
  Variable_AddBuiltIn("argument_relative", ReadNothing, nullptr);
  Variable_AddBuiltIn("argument", ReadNothing, nullptr);
  for (int32_t i = 0; i < 16; ++i) Variable_AddBuiltIn(("argument" + std::to_string(i)).c_str(), ReadNothing, nullptr);
  Variable_AddBuiltIn("fps", ReadNothing, nullptr);
  // Kept before the replacement below, because TearDown has to put the earlier global object back.
  savedGlobal_ = g_GlobalObject;
  g_GlobalObject = Struct_Create();
  InstanceSeam_Reset();
  InstanceSeam_DefineObject(kObjA, "obj_a", -1);
  InstanceSeam_DefineObject(kObjB, "obj_b", -1);
  InstanceSeam_DefineObject(kObjEmpty, "obj_empty", -1);
  InstanceSeam_StartRoom();
  for (int32_t i = 1; i <= 3; ++i) a_.push_back(Make(100000 + i, kObjA));
  b_ = Make(100004, kObjB);
  ids_.clear();
  ids_["probe"] = vmtest::RegisterBuiltin("probe", Probe, -1);
  g_ProbeCalls.clear();
  g_VMDebugSwitches.ignoreBadReferences = false;
}

void VMWorld::TearDown() {
  g_VMDebugSwitches.ignoreBadReferences = false;
  InstanceSeam_Reset();
  g_GlobalObject = savedGlobal_;
  registry_test::ResetRuntimeNames();
  g_ProbeCalls.clear();
}

int32_t VMWorld::Slot(const std::string& name) {
  const int32_t builtin = Variable_FindBuiltIn(name.c_str());
  if (builtin >= 0) return builtin;
  // The digits are read until the first non-digit: "n12" is slot 12, while "name" falls through to
  // the user variables. Built-ins were tried first, so they win over this form.
  if (name.size() > 1 && name[0] == 'n' && name[1] >= '0' && name[1] <= '9') return std::atoi(name.c_str() + 1);
  return Variable_GetSlotForName(name.c_str());
}

RValue VMWorld::Run(const std::string& text, KVObjectBase* self, KVObjectBase* other, int32_t argc, RValue* args,
                    int32_t locals) {
  vmtest::TestCode code("entry", text, ids_, argc, locals, Slot);
  VM_SetLocalsCount(locals);
  RValue result{};
  RValue_StoreWholeReal(&result, -1, KIND_NUMBER);
  VM_ExecCode(code.code(), self, other, &result, nullptr, argc, args, nullptr);
  return result;
}

std::string VMWorld::Fails(const std::string& text, KVObjectBase* self) {
  // Dropped first, so that a message from an earlier run is not returned for this one.
  vmtest::ErrorCapture::text.clear();
  try {
    RValue result = Run(text, self);
    RValue_FreeIfRef(&result);
  } catch (const std::exception&) {
  }
  return vmtest::ErrorCapture::text;
}

CInstance* VMWorld::Make(int32_t id, int32_t object) {
  auto* instance = new CInstance(0, 0, id, object);
  InstanceSeam_AddToRoom(instance);
  return instance;
}

double VMWorld::Number(KVObjectBase* object, const std::string& name) {
  const RValue* member = object->FindOwnMember(Slot(name));
  // A missing member and one that is not a number both give -12345, which a test must therefore
  // not use as a real value.
  return member != nullptr && RValue_Kind(member) == KIND_NUMBER ? member->real : -12345.0;
}

void VMWorld::SetNumber(KVObjectBase* object, const std::string& name, double number) {
  RValue value{};
  RValue_StoreWholeReal(&value, number, KIND_NUMBER);
  Variable_SetOnObject(object, Slot(name), ARRAY_NO_INDEX, &value);
}

}  // namespace vmworld
