// The input-device object obj_gp: eighteen numbered actions, each bound to one key and one pad
// button, with per action three booleans (held, pressed in this step, released in this step) in
// `inputs`. Its Create sets the bindings, its Begin Step fills the actions, its End Step keeps the
// gamepad-mode latch and the keyboard-prompt check.
#pragma once
#include <cstdint>

#include "game/setup/ObjectIndices.h"

namespace ksl {
class Context;
}

namespace controller {

using assets::kObjGp;
constexpr int32_t kActionCount = 18;
constexpr int32_t kInputHeld = 0;
constexpr int32_t kInputPressed = 1;
constexpr int32_t kInputReleased = 2;
// The two actions whose pad buttons swap_ab exchanges.
constexpr int32_t kActionConfirmA = 4;
constexpr int32_t kActionCancelB = 5;

// os_type of the one console whose controller support the object drives itself.
constexpr int32_t kOsSwitch = 21;

// The gamepad slots (0 up to gamepad_get_device_count) with a pad connected.
int32_t CountConnectedPads(ksl::Context& ksl);

}  // namespace controller
