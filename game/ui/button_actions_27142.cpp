// Button actions: hero switch and checkpoint continue. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 196: Continue the current save slot from its checkpoint.
Flow Type196(ksl::Context&) { return Flow::kGoOn; }

// 195: Switch to the next hero allowed in this chapter, keeping each hero's shop stock.
Flow Type195(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
