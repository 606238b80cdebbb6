// The ring counters of an equipment container follow an item that enters (+1) or leaves (-1) it,
// so that g_ring_value[c][k] stays g_ring_count[c][k] x g_common_ring_count[c].
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace items {
void RingCountersFollow(ksl::Context& ksl, int32_t c, const ksl::Value& item, int32_t sign);
}
