// The skip button's panel as the pad's prompt to skip a conversation or the credits.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace buttons {

// Draws the skip button's panel with its words, its right edge where a panel at (x, y) has it,
// popped by `offset` (the prompt's slide), widened for the cap of the input action that skips,
// drawn inside after the words, and the skip icon on its left edge.
void DrawSkipPromptPanel(ksl::Context& ksl, double x, double y, const ksl::Value& offset, int32_t action);

}  // namespace buttons
