// What the prompt scripts (get_cont_text, draw_cont_icon) read of the input object on every call.
#pragma once
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace prompts {

using assets::kObjGp;
constexpr int32_t kOsSwitch = 21;

// Whether the keyboard drives gamepad mode: each input object that checks it says so, the last
// one winning; `assumed` stands when none checks.
bool KeyboardActive(ksl::Context& ksl, bool assumed);
// The Nintendo layout: on that console, or with the A/B override option on.
bool NintendoLayout(ksl::Context& ksl);
// Prompts only once the game's one-time set-up is done.
bool GameReady(ksl::Context& ksl);
// The width draw_cont_icon draws the action's prompt at (not set: a key cap, a pad button or the
// mouse), for a panel that makes room for it; 0 before the set-up is done.
double IconWidth(ksl::Context& ksl, const ksl::Value& action);

}  // namespace prompts
