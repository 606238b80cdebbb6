// The view work of the room draw, which runs before anything is drawn: in a room with views
// enabled, the camera of every visible view is updated (it follows its target or runs its update
// script), and every view that is drawn is recorded for the window's point conversions (the others
// are cleared). The room renderer draws the views after it; until it exists this is the frame's
// room draw. Main thread only.
#pragma once

void DrawRoom_UpdateViews();
