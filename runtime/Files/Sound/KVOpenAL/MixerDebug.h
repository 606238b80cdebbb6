// The audio layer's view in the debug overlay (overlay flag 0x10, `audio_debug`).
#pragma once

// Draws the audio debug view in the overlay's 2-D pass, under the context lock.
void Mixer_DrawDebug();
