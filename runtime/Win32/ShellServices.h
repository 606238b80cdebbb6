// Shell services of the window module: the save-area prefix, the data file's folder, the timer
// period, the current draw depth and the 2-D view used when drawing into a surface.
#pragma once
#include <cstdint>

extern int32_t g_TimerResolution;  // timer period in force in milliseconds, -1 none
extern float g_CurrentDepth;

// The save area with a trailing separator ("<data home>/<save folder>/"); empty until the
// header names a save folder.
const char* GetSavePrePend();
// Forgets the save-area prefix (a restart reads the header again).
void ResetSavePrePend();
// The data file's folder with a trailing separator, kept from the first question after the data
// file is named ("./" before that) until ResetBundleDirectory.
const char* GetBundleDirectory();
// Forgets the folder: a run names its data file next.
void ResetBundleDirectory();
int32_t Timer_GetResolution();
float Depth_Clamp(float depth);
void Depth_SetCurrent(float depth);
void View_SetRect2D(float x, float y, float width, float height, float angle);
