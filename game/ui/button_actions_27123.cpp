// Button actions: bottom bar and map actions. Empty until their issue fills each body in place.
#include "game/ui/ButtonActions.h"

namespace button_actions {

// 120: Show or hide the bottom bar.
Flow Type120(ksl::Context&) { return Flow::kGoOn; }

// 121: Pause: user event 1 of obj_control.
Flow Type121(ksl::Context&) { return Flow::kGoOn; }

// 173: Open the map overview, or start closing it.
Flow Type173(ksl::Context&) { return Flow::kGoOn; }

// 155: Pan the map camera back to its target.
Flow Type155(ksl::Context&) { return Flow::kGoOn; }

// 126: Regenerate the floor at the next multiple of three.
Flow Type126(ksl::Context&) { return Flow::kGoOn; }

// 138: Take the dungeon elevator back to town.
Flow Type138(ksl::Context&) { return Flow::kGoOn; }

// 147: Start fishing.
Flow Type147(ksl::Context&) { return Flow::kGoOn; }

// 495: Descend one floor.
Flow Type495(ksl::Context&) { return Flow::kGoOn; }

}  // namespace button_actions
