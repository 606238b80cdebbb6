// The skip button's panel as the pad's prompt to skip a conversation or the credits.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace buttons {

// Draws the skip button's panel at (x, y), popped by `offset` (the label's slide), the skip icon
// left of it and, on the panel's corner, the cap of the input action that skips.
void DrawSkipPromptPanel(ksl::Context& ksl, double x, double y, const ksl::Value& offset, int32_t action);

}  // namespace buttons
