// A re-entrant lock of the host system: the holder may take it again.
#pragma once

namespace host {

struct RecursiveLock;

// Storage comes from the C heap, never from the runtime's memory manager (whose own lock is one
// of these). A waiter tries `spinCount` times before it blocks.
RecursiveLock* CreateRecursiveLock(int spinCount);
void DestroyRecursiveLock(RecursiveLock* lock);
void Lock(RecursiveLock* lock);
bool TryLock(RecursiveLock* lock);
void Unlock(RecursiveLock* lock);

}  // namespace host
