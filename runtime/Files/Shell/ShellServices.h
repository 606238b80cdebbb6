// The shell's services that the areas use: the save-area prefix, the data file's folder, the
// executable's path and the current draw depth (with the timer period,
// runtime/Platform/TimerPeriod.h).
#pragma once
#include <cstdint>

#include "runtime/Platform/TimerPeriod.h"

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
// The cached UTF-8 full path of the executable ("" when it cannot be read).
const char* Runner_GetExecutablePath();
float Depth_Clamp(float depth);
void Depth_SetCurrent(float depth);
