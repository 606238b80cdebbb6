// The victory room's fixed spoils and unlocks: the tutorial steps' rows, the bosses' spoils and
// the current hero's attack line. Each runs with the room's creation code as its context.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace victory {

constexpr int32_t kSpoils = 1;        // inventory container 1, g_e_inv
constexpr int32_t kKeyItem = 73;      // ends every fixed spoils list
constexpr int32_t kUnlockTitle = 5104;

// The tutorial step's spoils (which may replace the battle's) and the first hero's attack unlock.
void TutorialSpoils(ksl::Context& ksl);
// The spoils of the bosses that hand out fixed ones, by the enemy just defeated.
void BossSpoils(ksl::Context& ksl);
// One step along the current hero's attack line, or the next hero once the line is done.
void AttackLine(ksl::Context& ksl);

}  // namespace victory
