// The script built-ins: existence and names of scripts, and calling a built-in or a script by
// id with the remaining arguments or with elements of an array.
#include <algorithm>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kScriptIdBase = 100000;
constexpr int32_t kStackArguments = 16;

// Copies of call arguments (references taken), released on every way out: a script's code
// entry owns the arguments it is given, so the caller's own values never go to it.
class ArgumentCopies {
 public:
  ArgumentCopies(const RValue* values, int32_t count) : count_(count), values_(onStack_) {
    if (count > kStackArguments) values_ = static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * uint64_t(count)));
    for (int32_t i = 0; i < count; ++i) RValue_CopyConstruct(&values_[i], &values[i]);
  }
  ~ArgumentCopies() {
    for (int32_t i = 0; i < count_; ++i) RValue_AssignUndefined(&values_[i]);
    if (values_ != onStack_) KV_FREE(values_);
  }
  ArgumentCopies(const ArgumentCopies&) = delete;
  ArgumentCopies& operator=(const ArgumentCopies&) = delete;
  RValue* Values() { return values_; }
  int32_t Count() const { return count_; }

 private:
  int32_t count_;
  RValue onStack_[kStackArguments];
  RValue* values_;
};

// Calls built-in or script `id` with the copies; false when the id names neither.
bool CallById(int32_t id, RValue* result, KVObjectBase* self, KVObjectBase* other, ArgumentCopies& arguments) {
  if (id >= 0 && id < kScriptIdBase && Function_IsBuiltin(id)) {
    Function_Entry(id).handler(result, self, other, arguments.Count(), arguments.Values());
    return true;
  }
  if (!Script_Exists(id - kScriptIdBase)) return false;
  RValue local;
  RValue_InitUndefined(&local);
  const ScriptArgumentList list{arguments.Count(), arguments.Values()};
  Script_Perform(id - kScriptIdBase, self, other, arguments.Count(), &local, &list);
  RValue_FreeIfRef(result);
  *result = local;  // the local result's reference moves into the result
  return true;
}

KV_BUILTIN(F_ScriptExists) {
  const int32_t id = KVGI32(args, 0);
  RValue_FromReal(result, Script_Exists(id >= kScriptIdBase ? id - kScriptIdBase : id) ? 1 : 0);
}

KV_BUILTIN(F_ScriptGetName) {
  if (RValue_Kind(&args[0]) == KIND_STRUCT) {
    if (const char* name = args[0].obj ? Script_MethodName(args[0].obj) : nullptr) RValue_SetString(result, name);
    return;
  }
  constexpr uint32_t kNumbers = (1u << KIND_NUMBER) | (1u << KIND_INT32) | (1u << KIND_INT64) | (1u << KIND_BOOL);
  if (((1u << RValue_Kind(&args[0])) & kNumbers) == 0) {
    RValue_SetString(result, "<unknown>");
    return;
  }
  const int32_t id = KVGI32(args, 0);
  if (id < 0) {
    RValue_SetString(result, "<undefined>");
  } else if (id >= kScriptIdBase) {
    RValue_SetString(result, Script_GetName(id));
  } else if (Function_IsBuiltin(id)) {
    RValue_SetString(result, Function_Entry(id).name);
  } else {
    RValue_SetString(result, "<unknown>");
  }
}

KV_BUILTIN(F_ScriptExecute) {
  // Without an id there is nothing to call.
  if (argc < 1) {
    Error_Report("Trying to execute non-existing script.");
    return;
  }
  ArgumentCopies arguments(args + 1, argc - 1);
  if (!CallById(KVGI32(args, 0), result, self, other, arguments)) Error_Report("Trying to execute non-existing script.");
}

KV_BUILTIN(F_ScriptExecuteExt) {
  if (argc < 1) {
    Error_Report("Trying to execute non-existing script.");
    return;
  }
  RefDynamicArrayOfRValue* array = argc >= 2 && RValue_Kind(&args[1]) == KIND_ARRAY ? args[1].arr : nullptr;
  const RValue* elements = array && array->elements ? array->elements : nullptr;
  int32_t length = elements ? array->Length() : 0;
  if (argc >= 3) {
    const int32_t offset = KVGI32(args, 2);
    if (offset < 0 || offset > length) {
      Error_Report("array base offset %d is out of range 0..%d", offset, length);
      return;
    }
    if (elements) elements += offset;
    length -= offset;
  }
  if (argc >= 4) length = std::max(0, std::min(KVGI32(args, 3), length));
  if (array == nullptr) {
    Error_Report("script_execute_ext : argument 2 is not an array");
    return;
  }
  ArgumentCopies arguments(elements, elements ? length : 0);
  if (!CallById(KVGI32(args, 0), result, self, other, arguments)) Error_Report("Trying to execute non-existing script.");
}

constexpr BuiltinTableEntry kScriptBuiltins[] = {
    {"script_exists", F_ScriptExists, 1},
    {"script_get_name", F_ScriptGetName, 1},
    {"script_execute", F_ScriptExecute, -1},
    {"script_execute_ext", F_ScriptExecuteExt, -1},
};

}  // namespace

BuiltinRows Resource_ScriptRows() { return RowsOf(kScriptBuiltins); }
