// What the save-and-quit and the checkpoint continue share on their way to the title room.
#pragma once

#include "runtime/Files/Code/KSL.h"

namespace button_actions {

// Quiets the controller (tooltip, its user event 2, the shutters), destroys every instance but
// the controller, the music, the pad and the savers (a saver still writing survives), stops the
// looping sounds, lifts the pause, drops the room's persistence and the tutorial's progress.
void ClearForTitle(ksl::Context& ksl);

}  // namespace button_actions
