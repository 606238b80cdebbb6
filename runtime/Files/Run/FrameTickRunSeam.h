// Until the run's start, room changes and game end exist: the share of starting and resetting a
// run that the tick's own state needs, so that the main loop runs (with no room, at 60 frames a
// second). The start-up and entry step tables point at these until those parts replace them.
#pragma once

// Run_Start without rooms: the running flag, the frame clocks, the banner of the main loop.
void RunSeam_Start();
// Run_InitGlobals' share: the running flag and the debugger hold cleared, no room pending.
void RunSeam_InitGlobals();
// Run_FreeGlobals' share: the same reset after a cycle.
void RunSeam_FreeGlobals();
