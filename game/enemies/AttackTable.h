// The sixty attacks that either battle side can carry: per attack id its battle properties and
// the text id of its name (its description is the next text).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace enemies {

constexpr int32_t kAttackCount = 60;
constexpr int32_t kEmptyAttack = -4;  // the id of an empty attack slot

struct Attack {
  int32_t damage;
  bool shouldConnect;
  int32_t duration;
  bool isATrap;
  bool isATech;
  int32_t nameText;
};

extern const Attack kAttacks[kAttackCount];

// The attack id 0..59 that the value equals, or -1.
int32_t AttackIndex(const ksl::Value& value);

}  // namespace enemies
