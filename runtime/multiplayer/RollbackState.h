// The rollback session's state that the instance built-ins read: while the session runs its
// callbacks, managed instances may not be destroyed or changed, and deferred destroys are stamped
// with the session's current frame. The session layer owns and updates these values.
#pragma once
#include <cstdint>

// Raised around the rollback layer's callbacks; while not 0, managed objects may not be destroyed
// or changed.
extern int32_t Rollback_CallbackDepth;
// The session's status text ("No error" until the session reports something else).
extern const char* Rollback_StatusText;
// The session's current frame: the stamp of a deferred destroy.
extern int64_t g_RollbackFrame;
