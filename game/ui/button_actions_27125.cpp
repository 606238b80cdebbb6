// Button actions: battle and spoils actions. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 100: Battle: announce the chosen attack, or hurry the announcement; remove the button.
Flow Type100(ksl::Context&) { return Flow::kGoOn; }

// 178: Take everything from the loot container.
Flow Type178(ksl::Context&) { return Flow::kGoOn; }

// 116: Leave the spoils (with warnings, the challenge boss return and the fight-simulator exit), then as 128.
Flow Type116(ksl::Context&) { return Flow::kGoOn; }

// 128: Leave the battle or spoils room for the map.
Flow Type128(ksl::Context&) { return Flow::kGoOn; }

// 114: Challenge mode: reroll the dice that are not in a nest.
Flow Type114(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
