// The clock of frames a recorded or replayed run keeps: while the command line's raw input file
// is recorded or played, each turn of the main loop moves the game's clock (get_timer,
// current_time, delta_time, the audio devices' clocks) on by one step of the room's speed, so a
// replay meets the times its recording met, however fast the machine runs its frames. While the
// program paces itself the turn waits for the wall clock to catch up (a player records at a
// display's pace); unpaced ("-testframes"), a replay runs as fast as its frames go. A clock that
// someone replaced before (a test's) is left as it is. Main thread only.
#pragma once
#include <cstdint>

// Puts the game on the clock of frames, at 0; false (and nothing changed) when the clock was
// replaced already.
bool InputReplayClock_Start();
// Gives the game its timer back.
void InputReplayClock_Stop();
bool InputReplayClock_Running();
// The next turn's time: one step of the room's speed on; waits for the wall clock while paced.
void InputReplayClock_NextTurn();
// The clock's time now, in microseconds.
int64_t InputReplayClock_Now();
