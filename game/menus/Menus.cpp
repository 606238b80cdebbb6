/*
 * Answers small questions for the menus, asking the engine afresh on each call for the room and
 * for living instances, and keeping no state.
 */
#include "game/menus/Menus.h"

KV_VARIABLE(room);
KV_FUNCTION(instance_exists);

namespace menus {

int32_t Room() { return ksl::BuiltInVariable(v_room).Int(); }

bool Exists(ksl::Context& ksl, int32_t object) { return ksl.Call(f_instance_exists, object).Truth(); }

bool IsOneOf(const ksl::Value& value, std::initializer_list<int32_t> numbers) {
  for (int32_t n : numbers) {
    if (value == ksl::Value(n)) return true;
  }
  return false;
}

}  // namespace menus
