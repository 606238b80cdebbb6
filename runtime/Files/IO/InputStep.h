// The once-per-frame input step: it turns what the window procedure recorded since the previous
// frame into the frame's held, pressed-this-frame and released-this-frame flags. The frame calls
// IO_Update before its update phase; main thread only.
#pragma once

// Clears the frame's pressed and released flags, then takes this frame's input from a playback
// file, or latches the message state and runs the gamepads, the virtual keys and the recorder;
// finally a record file writes the frame.
void IO_Update();
// Latches the message state into the frame state and clears the message's pressed and released
// flags. The first call of a run first seeds the message state from the frame state.
void IO_Latch();
