// Button actions: pause menu and page buttons. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 141: Open menu page 206.
Flow Type141(ksl::Context&) { return Flow::kGoOn; }

// 143: Open menu page 203.
Flow Type143(ksl::Context&) { return Flow::kGoOn; }

// 153: Skip the tutorial: end it and give the starting inventory, gold and attacks.
Flow Type153(ksl::Context&) { return Flow::kGoOn; }

// 166: Open the first options sub-page.
Flow Type166(ksl::Context&) { return Flow::kGoOn; }

// 167: Back: save the options when an options page is shown; return to the pause menu's main page, close the menu in the title rooms, or close the journal to its cover.
Flow Type167(ksl::Context&) { return Flow::kGoOn; }

// 168: Previous options sub-page or journal page.
Flow Type168(ksl::Context&) { return Flow::kGoOn; }

// 169: Next options sub-page or journal page.
Flow Type169(ksl::Context&) { return Flow::kGoOn; }

// 198: Hide the pause menu and open the sound test.
Flow Type198(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
