// What the save-and-quit and the checkpoint continue share on their way to the title room.
#pragma once

#include "runtime/Files/Code/KSL.h"

namespace button_actions {

// Destroys every instance but the controller, the music, the pad and the savers (a saver still
// writing survives), stops the looping sounds, lifts the pause, drops the room's persistence and
// the tutorial's progress.
void ClearRoomForTitle(ksl::Context& ksl);
// Quiets the controller (tooltip, its user event 2, the shutters), then clears as above.
void ClearForTitle(ksl::Context& ksl);

}  // namespace button_actions
