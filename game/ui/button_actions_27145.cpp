// Button actions: language, autosave, credits and leaderboard buttons. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 139: Move from the leaderboard page 207 to page 205 (leaderboard animation state 2).
Flow Type139(ksl::Context&) { return Flow::kGoOn; }

// 181: Start the credits from the title menu.
Flow Type181(ksl::Context&) { return Flow::kGoOn; }

// 197: Switch to the next offered language.
Flow Type197(ksl::Context&) { return Flow::kGoOn; }

// 189: Switch autosaving on or off.
Flow Type189(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
