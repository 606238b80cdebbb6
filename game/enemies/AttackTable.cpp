// The attack ids as values.
#include "game/enemies/AttackTable.h"

namespace enemies {

int32_t AttackIndex(const ksl::Value& value) {
  if (!value.IsNumber()) return -1;
  // The nearest whole id, then the scripts' tolerant equality decides.
  const double real = value.Real();
  if (!(real > -0.5 && real < kAttackCount - 0.5)) return -1;
  const int32_t id = int32_t(real + 0.5);
  return value == ksl::Value(id) ? id : -1;
}

}  // namespace enemies
