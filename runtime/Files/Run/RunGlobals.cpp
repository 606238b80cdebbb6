/*
 * Defines the globals that the frame shares, with their values before any run starts.
 */
#include "runtime/Files/Run/RunGlobals.h"

int64_t g_DeltaTime = 0;
bool g_RollbackActive = false;
int32_t g_FrameCounter = 0;
int64_t g_LastFrameTime = 0;
uint8_t g_DrawEnabled = 1;
RunFrameCallback g_FrameCallback = nullptr;
void* g_FrameCallbackContext = nullptr;
int64_t g_BackendFrame = -1;
