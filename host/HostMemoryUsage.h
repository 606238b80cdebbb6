// The memory the process uses.
#pragma once
#include <cstdint>

namespace host {

// Bytes of private (anonymous) memory the process holds, resident or swapped; -1 when the
// system does not say.
int64_t ProcessPrivateBytes();

}  // namespace host
