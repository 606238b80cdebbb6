// The rollback session's lock state, read by the value core and the runtime outside the session
// layer: while the session locks managed instances (around the draw and before the game starts)
// they may not be created, destroyed or changed, and deferred destroys are stamped with the
// session's current frame. The session layer (RollbackSession.h, RollbackFrameStep.h) updates
// these values.
#pragma once
#include <cstdint>

// Raised by the session's managed-object lock; while not 0, managed objects may not be created,
// destroyed or changed.
extern int32_t Rollback_CallbackDepth;
// The lock's reason, quoted by the refusals ("No error" while no lock has said otherwise).
extern const char* Rollback_StatusText;
// The session's current frame: the stamp of a deferred destroy.
extern int64_t g_RollbackFrame;
// Managed-object mode: on from the session's creation until it is left.
extern bool Rollback_Active;
