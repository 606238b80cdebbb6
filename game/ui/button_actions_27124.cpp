// Button actions: map prompt and popup actions. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"

KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(tooltip_clear);

namespace button_actions {

// 162: Close the unlock popup: every open popup goes (each takes its own button with it).
Flow Type162(ksl::Context& ksl) {
  ksl.With(buttons::kObjUnlockPopup, [&] { ksl.Call(f_instance_destroy); });
  ksl.Call(ksl_Script_tooltip_clear);
  ksl.Call(f_instance_destroy);
  return Flow::kGoOn;
}

// 123, 148, 149, 150, 135: Accept the offer of a map structure.
Flow Type123(ksl::Context&) { return Flow::kGoOn; }

// 122, 151, 152: Decline the offer of a map structure.
Flow Type122(ksl::Context&) { return Flow::kGoOn; }

// 136: Buy two of the offered item for half its price.
Flow Type136(ksl::Context&) { return Flow::kGoOn; }

// 124: Try the bunker word lock.
Flow Type124(ksl::Context&) { return Flow::kGoOn; }

// 180: Open the bunker word lock, or close the prompt of a cleared bunker.
Flow Type180(ksl::Context&) { return Flow::kGoOn; }

// 137, 125, 127, 146, 164, 496: Close the prompt and remove the button.
Flow Type125(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
