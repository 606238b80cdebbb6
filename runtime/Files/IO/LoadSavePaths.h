// The two rule sets that turn every file name a script, the runtime or an extension hands to the
// file layer into a real path: the read rules send a relative name into the bundle, the write
// rules send it into the save area. Outside those two folders only granted paths
// (FileAccessList.h) may be touched, unless the data file switches the sandbox off.
//
// Invariant (the write sandbox): a path the write rules answer is absolute and free of "..", "."
// and symbolic links, and it lies inside the save area unless it is granted or the sandbox is
// off. A name inside the save area that leads out of it through a symbolic link is refused, and
// a path already inside the save area stays unchanged, so resolving twice gives the same path.
#pragma once
#include <cstdint>

// 0 when resolved (an empty output means refused, with no message); -1 for a null name (empty
// output).
int LoadSave_ResolveReadPath(char* out, int32_t capacity, const char* name);
// 0 when resolved (an empty output means refused; the debug console says so); -1 for a null or
// empty name (empty output).
int LoadSave_ResolveWritePath(char* out, int32_t capacity, const char* name);
