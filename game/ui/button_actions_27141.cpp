// Button actions: quest choice buttons. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 144: Choose a quest: make its hero, zone and quest current; play its introduction or show its description with the embark button.
Flow Type144(ksl::Context&) { return Flow::kGoOn; }

// 145: Embark on the chosen quest (warn once while amsidian is carried).
Flow Type145(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
