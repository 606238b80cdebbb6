/*
 * Tests a value's truth first, then whether that instance still exists.
 */
#include "game/tutorial/Tutorial.h"

KV_FUNCTION(instance_exists);

namespace tutorial {

bool Live(ksl::Context& ksl, const ksl::Value& instance) {
  return instance.Truth() && ksl.Call(f_instance_exists, instance).Truth();
}

}  // namespace tutorial
