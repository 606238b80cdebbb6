// How many threads the software rasteriser draws with. Its own choice is one a core: each scene
// it is handed (a target's draws until the next target) wakes every one of them, and most of a
// frame's scenes are a few small rectangles, so on a machine of many cores the wake-ups cost more
// than the drawing they share. Chosen once, before the first context, from the largest display.
#pragma once

namespace host::gpu {

// One thread for each 1280 x 360 texels of the display (a part counts whole), at least two and
// at most `cores`; none beside the caller's own on a machine of one core.
int SoftwareRasteriserThreads(int displayWidth, int displayHeight, int cores);

// Sets the rasteriser's thread count (LP_NUM_THREADS) for the displays the video system has,
// unless the environment already holds one; programs the game starts do not inherit it. Call
// before anything else runs beside the main thread: it sets the environment.
void ChooseSoftwareRasteriserThreads(int largestDisplayWidth, int largestDisplayHeight);

}  // namespace host::gpu
