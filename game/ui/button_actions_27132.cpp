// Button actions: prompt and confirmation actions. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 177: Open the elevator prompt (answers 494 and 194).
Flow Type177(ksl::Context&) { return Flow::kGoOn; }

// 497: Open the smith reset prompt (answers 499 and 498).
Flow Type497(ksl::Context&) { return Flow::kGoOn; }

// 499, 2008: Cancel a prompt and unpause.
Flow Type499(ksl::Context&) { return Flow::kGoOn; }

// 2007: Confirm the item prompt: use the offered item.
Flow Type2007(ksl::Context&) { return Flow::kGoOn; }

// 498: Reset the current character's smith upgrades.
Flow Type498(ksl::Context&) { return Flow::kGoOn; }

// 494: Cancel the elevator prompt.
Flow Type494(ksl::Context&) { return Flow::kGoOn; }

// 194: Continue to the elevator.
Flow Type194(ksl::Context&) { return Flow::kGoOn; }

// 187: Greed's offer: pay 8 gold for a dodge.
Flow Type187(ksl::Context&) { return Flow::kGoOn; }

// 188: Greed's offer: refuse.
Flow Type188(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
