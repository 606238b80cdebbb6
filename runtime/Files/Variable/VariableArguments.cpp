// The script argument variables (argument, argument0 .. argument15, argument_count,
// argument_relative) over the running script's argument vector, and the constant values that
// scripts name like variables. Writes stay inside the arguments the script was given: a position
// at or beyond the count is refused with an error, since the vector has no room beyond it.
#include <cstring>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Variable/VariableHandlers.h"

namespace {

constexpr int32_t kNamedArguments = 16;

// The running argument at position, or null when the script was not given that many.
RValue* RunningArgument(int32_t position) {
  const ScriptArgumentVector& running = g_ScriptArguments;
  if (running.values == nullptr || position < 0 || position >= running.count) return nullptr;
  return &running.values[position];
}

bool ReportWriteBeyondArguments(int32_t position) {
  Error_Report("argument%d is not provided to script: it cannot be written", position);
  return false;
}

// Releases what out held and makes it a pointer value.
bool AnswerPointer(RValue* out, uintptr_t bits) {
  RValue_FreeIfRef(out);
  out->ptr = reinterpret_cast<void*>(bits);
  out->flags = 0;
  out->kind = KIND_PTR;
  return true;
}

bool AnswerBits(RValue* out, uint64_t bits) {
  RValue_FreeIfRef(out);
  std::memcpy(&out->real, &bits, sizeof bits);
  out->flags = 0;
  out->kind = KIND_NUMBER;
  return true;
}

}  // namespace

// argument[i]: the element i itself, sharing its reference.
bool VarGet_argument(CInstance*, int32_t index, RValue* out) {
  const RValue* argument = RunningArgument(index);
  if (argument == nullptr) {
    Error_Report("illegal access of argument, argument is not provided to script");
    return false;
  }
  RValue_FreeIfRef(out);
  RValue_CopyConstruct(out, argument);
  return true;
}

// An index outside 0 .. 15 selects argument 0; the value replaces the argument whole.
bool VarSet_argument(CInstance*, int32_t index, const RValue* value) {
  const int32_t position = static_cast<uint32_t>(index) < uint32_t(kNamedArguments) ? index : 0;
  RValue* argument = RunningArgument(position);
  if (argument == nullptr) return ReportWriteBeyondArguments(position);
  RValue_Assign(argument, value);
  return true;
}

template <int32_t N>
bool VarGet_argumentN(CInstance*, int32_t index, RValue* out) {
  RValue_FreeIfRef(out);
  RValue_InitUndefined(out);
  const RValue* argument = RunningArgument(N);
  if (argument == nullptr) return true;
  if (index == ARRAY_NO_INDEX) {
    RValue_CopyConstruct(out, argument);
    return true;
  }
  return RValue_ReadIndexed(out, const_cast<RValue*>(argument), nullptr, index, false, false);
}

// The whole argument, or element i of the array it holds.
template <int32_t N>
bool VarSet_argumentN(CInstance*, int32_t index, const RValue* value) {
  RValue* argument = RunningArgument(N);
  if (argument == nullptr) return ReportWriteBeyondArguments(N);
  Variable_StoreSlot(argument, value, nullptr, index);
  return true;
}

#define KV_ARGUMENT(n)                                                           \
  template bool VarGet_argumentN<n>(CInstance*, int32_t, RValue*);             \
  template bool VarSet_argumentN<n>(CInstance*, int32_t, const RValue*);
KV_ARGUMENT(0)
KV_ARGUMENT(1)
KV_ARGUMENT(2)
KV_ARGUMENT(3)
KV_ARGUMENT(4)
KV_ARGUMENT(5)
KV_ARGUMENT(6)
KV_ARGUMENT(7)
KV_ARGUMENT(8)
KV_ARGUMENT(9)
KV_ARGUMENT(10)
KV_ARGUMENT(11)
KV_ARGUMENT(12)
KV_ARGUMENT(13)
KV_ARGUMENT(14)
KV_ARGUMENT(15)
#undef KV_ARGUMENT

bool VarGet_argument_count(CInstance*, int32_t, RValue* out) {
  RValue_FreeIfRef(out);
  RValue_FromReal(out, g_ScriptArguments.values != nullptr ? g_ScriptArguments.count : 0);
  return true;
}

bool VarGet_argument_relative(CInstance*, int32_t, RValue* out) {
  RValue_FreeIfRef(out);
  RValue_FromReal(out, g_ArgumentRelative != 0 ? 1 : 0);
  return true;
}

bool VarGet_undefined(CInstance*, int32_t, RValue* out) {
  RValue_AssignUndefined(out);
  return true;
}
bool VarGet_NaN(CInstance*, int32_t, RValue* out) { return AnswerBits(out, 0x7FF8000000000000ull); }
bool VarGet_infinity(CInstance*, int32_t, RValue* out) { return AnswerBits(out, 0x7FF0000000000000ull); }
bool VarGet_pointer_null(CInstance*, int32_t, RValue* out) { return AnswerPointer(out, 0); }
bool VarGet_pointer_invalid(CInstance*, int32_t, RValue* out) {
  return AnswerPointer(out, ~uintptr_t(0));
}
