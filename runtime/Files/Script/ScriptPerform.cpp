// Running a script by id, for the built-ins and services that call scripts indirectly (time
// sources, sequence moments, extension start-up). Compiled code never comes through here: it
// calls scripts directly.
#include <algorithm>

#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Native calls take their arguments as pointers; up to this many live on the stack.
constexpr int32_t kStackArguments = 32;

// Installs the run's argument vector and puts the caller's back on every way out.
class ArgumentVectorScope {
 public:
  ArgumentVectorScope(RValue* values, int32_t count) : saved_(g_ScriptArguments) {
    g_ScriptArguments.values = values;
    g_ScriptArguments.count = count;
  }
  ~ArgumentVectorScope() { g_ScriptArguments = saved_; }
  ArgumentVectorScope(const ArgumentVectorScope&) = delete;
  ArgumentVectorScope& operator=(const ArgumentVectorScope&) = delete;

 private:
  ScriptArgumentVector saved_;
};

// A code entry owns the arguments it was given: they are released after its run, failed or not.
class ReleaseArgumentsAfterRun {
 public:
  ReleaseArgumentsAfterRun(RValue* values, int32_t count) : values_(values), count_(count) {}
  ~ReleaseArgumentsAfterRun() {
    for (int32_t i = 0; i < count_; ++i) RValue_AssignUndefined(&values_[i]);
  }
  ReleaseArgumentsAfterRun(const ReleaseArgumentsAfterRun&) = delete;
  ReleaseArgumentsAfterRun& operator=(const ReleaseArgumentsAfterRun&) = delete;

 private:
  RValue* values_;
  int32_t count_;
};

// Pointers to consecutive argument values, the form native scripts take: on the stack unless
// there are very many.
class ArgumentPointers {
 public:
  ArgumentPointers(RValue* values, int32_t count) : pointers_(onStack_) {
    if (count > kStackArguments) {
      pointers_ = static_cast<RValue**>(KV_ALLOC(sizeof(RValue*) * uint64_t(count)));
    }
    for (int32_t i = 0; i < count; ++i) pointers_[i] = &values[i];
  }
  ~ArgumentPointers() {
    if (pointers_ != onStack_) KV_FREE(pointers_);
  }
  ArgumentPointers(const ArgumentPointers&) = delete;
  ArgumentPointers& operator=(const ArgumentPointers&) = delete;
  RValue** Get() { return pointers_; }

 private:
  RValue* onStack_[kStackArguments];
  RValue** pointers_;
};

}  // namespace

bool Script_Perform(int32_t idOrSlot, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                    RValue* result, const ScriptArgumentList* arguments) {
  const int32_t slot = idOrSlot >= SCRIPT_ID_BASE ? idOrSlot - SCRIPT_ID_BASE : idOrSlot;
  CScript* script = Script_Get(slot);
  if (script == nullptr) return false;
  CCode* code = script->GetCode();
  if (code != nullptr && code->code == nullptr) return true;  // an empty bytecode buffer

  // Never more values than the list holds; a null list passes none.
  RValue* values = arguments != nullptr ? arguments->values : nullptr;
  const int32_t count = values != nullptr ? std::max(0, std::min(argc, arguments->count)) : 0;

  ArgumentVectorScope vector(values, count);
  if (code != nullptr) {
    ReleaseArgumentsAfterRun release(values, count);
    return Code_Execute(self, other, code, result, self != nullptr ? 1 : 0);
  }
  CompiledScriptFunction function = script->NativeFunction();
  if (function == nullptr) return false;  // never bound to its code
  ArgumentPointers pointers(values, count);
  function(self, other, result, count, pointers.Get());
  return true;
}
