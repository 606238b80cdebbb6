// Button actions: dialogue skip, battle and door buttons. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 179: Skip the conversation lines that are ready (at most 100); end the credits; jump the final Greed fight to its last stage.
Flow Type179(ksl::Context&) { return Flow::kGoOn; }

// 140: End relocation mode; then offer Greed's voracity or close the tooltip.
Flow Type140(ksl::Context&) { return Flow::kGoOn; }

// 165: Change the playable character during a battle.
Flow Type165(ksl::Context&) { return Flow::kGoOn; }

// 183: Close Greed's trading menu.
Flow Type183(ksl::Context&) { return Flow::kGoOn; }

// 185: Open the locked doors of the hero's room with one key.
Flow Type185(ksl::Context&) { return Flow::kGoOn; }

// 186: Accept Greed's voracity once per battle.
Flow Type186(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
