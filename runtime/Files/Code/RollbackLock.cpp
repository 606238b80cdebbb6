/*
 * Defines the session lock state, constant-initialized so even static constructors elsewhere read
 * it as unlocked.
 */
#include "runtime/Files/Code/RollbackLock.h"

int32_t Rollback_CallbackDepth = 0;
const char* Rollback_StatusText = "No error";
int64_t g_RollbackFrame = 0;
bool Rollback_Active = false;
