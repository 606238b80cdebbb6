/*
 * Starting values until the frame loop sets its own: 60 frames per second, vertical sync on.
 */
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"

int32_t g_TargetFrameRate = 60;
uint8_t g_SleepTimingForced = 0;
uint8_t g_VSyncTimingUnusable = 0;
uint8_t g_VSyncEnabled = 1;
float g_RefreshRate = 60.0f;
int32_t g_VSyncInterval = 0;
int32_t g_DisplayResetCountdown = 0;
