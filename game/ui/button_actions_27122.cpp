// Button actions: option and start-selector actions. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 112: Switch full screen.
Flow Type112(ksl::Context&) { return Flow::kGoOn; }

// 113: Next window scale (1 to 3).
Flow Type113(ksl::Context&) { return Flow::kGoOn; }

// 170: Next colour scheme (0 to 4).
Flow Type170(ksl::Context&) { return Flow::kGoOn; }

// 156: Next difficulty (0 to 2).
Flow Type156(ksl::Context&) { return Flow::kGoOn; }

// 182: Debug start selector: next starting chapter (0 to 6).
Flow Type182(ksl::Context&) { return Flow::kGoOn; }

// 190: Debug start selector: next character.
Flow Type190(ksl::Context&) { return Flow::kGoOn; }

// 191: Debug start selector: next enemy.
Flow Type191(ksl::Context&) { return Flow::kGoOn; }

// 193: Debug start selector: next shard (0 to 6).
Flow Type193(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
