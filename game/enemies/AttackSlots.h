// The attack slot tables: nine g_wound_* globals, [side][slot], slots 1..7 holding a side's
// attacks, and the count of loads per side, g_attack_number.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace enemies {

constexpr int32_t kFirstSlot = 1;
constexpr int32_t kLastSlot = 7;

// table[side][slot] = value, growing the table as a script's two-index store does.
inline void SetSlot(ksl::Context& ksl, const ksl::Name& table, int32_t side, int32_t slot, const ksl::Value& value) {
  ksl.global[table][side].SetInner(slot, value);
}

}  // namespace enemies
