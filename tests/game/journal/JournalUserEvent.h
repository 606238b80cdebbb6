// A user event of an instance raised by a test, as the game's own code raises it (event_user
// with the instance as self).
#pragma once
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/setup/SetupTestSupport.h"

KV_FUNCTION(event_user);

KV_LAMBDA(JournalTestUserEvent) {
  ksl.Call(f_event_user, args[0]);
  return ksl::Value();
}

namespace journal_test {

inline void UserEvent(CInstance* instance, int32_t n) {
  game_test::CallScript(JournalTestUserEvent, {n}, reinterpret_cast<KVObjectBase*>(instance));
}

}  // namespace journal_test
