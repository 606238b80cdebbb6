// Button actions: dialogue, tutorial and info button actions. Empty until their issue fills each body in
// place; the inert type 131 only stops the click.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 117: Battle information icon: sound 71 instead of the click.
Flow Type117(ksl::Context&) { return Flow::kGoOn; }

// 131: No action and no click sound.
Flow Type131(ksl::Context&) { return Flow::kStop; }

// 161: Advance the dialogue.
Flow Type161(ksl::Context&) { return Flow::kGoOn; }

// 2010: Two-step next button of a tutorial hint box.
Flow Type2010(ksl::Context&) { return Flow::kGoOn; }

// 133: Click on the dialogue box: finish the line or skip its reveal.
Flow Type133(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
