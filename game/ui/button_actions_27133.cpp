// Button actions: building keeper and upgrade actions. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 132: Talk to the keeper of the open building.
Flow Type132(ksl::Context&) { return Flow::kGoOn; }

// 163: Upgrade the open building with an amsidian.
Flow Type163(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
