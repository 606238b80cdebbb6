/*
 * Gives the shared rollback values their idle start: depth 0, frame 0.
 */
#include "runtime/multiplayer/RollbackState.h"

int32_t Rollback_CallbackDepth = 0;
const char* Rollback_StatusText = "No error";
int64_t g_RollbackFrame = 0;
