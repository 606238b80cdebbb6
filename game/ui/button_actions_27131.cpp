// Button actions: menu, save slot and option actions. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 119: Switch the pause option.
Flow Type119(ksl::Context&) { return Flow::kGoOn; }

// 118: Switch the statistics information option.
Flow Type118(ksl::Context&) { return Flow::kGoOn; }

// 199: Switch gamepad mode.
Flow Type199(ksl::Context&) { return Flow::kGoOn; }

// 104: Open the in-game menu from the journal.
Flow Type104(ksl::Context&) { return Flow::kGoOn; }

// 108: Load the save slot shown by the button.
Flow Type108(ksl::Context&) { return Flow::kGoOn; }

// 115: Ask to delete the save slot shown by the button.
Flow Type115(ksl::Context&) { return Flow::kGoOn; }

// 172: Confirm the deletion of a save slot.
Flow Type172(ksl::Context&) { return Flow::kGoOn; }

// 106: Resume the game.
Flow Type106(ksl::Context&) { return Flow::kGoOn; }

// 107: Turn the in-game menu to page 213.
Flow Type107(ksl::Context&) { return Flow::kGoOn; }

// 105: Quit the game from the title menu.
Flow Type105(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
