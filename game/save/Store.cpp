/*
 * Tells the console from other platforms by the runtime's os_type.
 */
#include "game/save/Store.h"

KV_VARIABLE(os_type);

namespace save {

bool OnConsole() { return ksl::BuiltInVariable(v_os_type) == ksl::Value(kOsConsole); }

}  // namespace save
