// Where the scene camera has moved the scene: objects that draw into the scene draw at their
// position minus the background's `bg_x`, `bg_y`.
#pragma once
#include "game/effects/Effects.h"

namespace effects {

struct Offset {
  ksl::Value x = 0;
  ksl::Value y = 0;
};

// The scene background's offset; (0, 0) without one, or, when `onlyExtended`, when its extended
// scene is off.
Offset SceneOffset(ksl::Context& ksl, bool onlyExtended);

}  // namespace effects
