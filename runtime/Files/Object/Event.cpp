/*
 * Holds an event's compiled code and runs it, with nothing to run when there is no code entry.
 */
#include "runtime/Files/Object/Event.h"

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/RValue.h"

int32_t g_ArgumentRelative = 0;

namespace {

// Clears `argument_relative` and disposes of the scratch result, on return and on unwinding.
class ExecuteScope {
 public:
  // The outer value is saved because events nest: a script that triggers one finds its own flag
  // again afterwards.
  ExecuteScope() : savedRelative_(g_ArgumentRelative) {
    g_ArgumentRelative = 0;
    result.flags = 0;
    RValue_InitUndefined(&result);
  }
  ~ExecuteScope() {
    RValue_FreeIfRef(&result);
    g_ArgumentRelative = savedRelative_;
  }
  ExecuteScope(const ExecuteScope&) = delete;
  ExecuteScope& operator=(const ExecuteScope&) = delete;

  RValue result;

 private:
  int32_t savedRelative_;
};

}  // namespace

CEvent::~CEvent() { delete code; }

void CEvent::Load(int32_t codeIndex) {
  delete code;
  // Nulled before the early return, or a later Load or the destructor would delete the old entry
  // twice.
  code = nullptr;
  if (g_CompiledGame == nullptr || g_CompiledGame->codeEntryCount <= 0 || codeIndex < 0) return;
  code = new CCode(codeIndex, 0);
}

void CEvent::Execute(KVObjectBase* self, KVObjectBase* other) {
  if (code == nullptr) return;
  ExecuteScope scope;
  Code_Execute(self, other, code, &scope.result, 0);
}
