// The frame loop's pacing values that the display reads and writes. The tick sets the target
// rate, the timing method and the vertical-sync interval before each frame and keeps the
// display-reset countdown; the present keeps the refresh rate current and raises the flag that
// vertical-blank timing does not work on this output.
#pragma once
#include <cstdint>

extern int32_t g_TargetFrameRate;        // frames per second aimed at (60 until a room runs)
extern uint8_t g_SleepTimingForced;      // 1: sleep-based timing was asked for
extern uint8_t g_VSyncTimingUnusable;    // vertical-blank timing failed on this output
extern uint8_t g_VSyncEnabled;           // the vertical-sync setting
extern float g_RefreshRate;              // the display's effective refresh rate in Hz
extern int32_t g_VSyncInterval;          // 0: no vertical-sync pacing; n: blanks per frame
extern int32_t g_DisplayResetCountdown;  // 10 after a window change, 1 for an immediate reset
