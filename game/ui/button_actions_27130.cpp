// Button actions: run start and exit actions. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 192: Start the debug fight simulator with the debug start selector's choices.
Flow Type192(ksl::Context&) { return Flow::kGoOn; }

// 176: Take the elevator from town into the dungeon.
Flow Type176(ksl::Context&) { return Flow::kGoOn; }

// 157: Start the campaign at the chosen starting chapter.
Flow Type157(ksl::Context&) { return Flow::kGoOn; }

// 101, 142: Leave: run-end screen or back to town.
Flow Type101(ksl::Context&) { return Flow::kGoOn; }

// 175, 184: Save and quit to room 1.
Flow Type175(ksl::Context&) { return Flow::kGoOn; }

// 129: Close a window (town building windows, the victory room and others).
Flow Type129(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
