// Enemy abilities: numbers shown as status icons of the enemy side, with their texts.
#pragma once
#include <cstdint>

#include "game/battle/BattleState.h"

namespace enemies {

constexpr int32_t kAbilityIconBase = 16;   // the icon index of ability a is 16 + a
constexpr int32_t kAbilityNameText = 3031;  // name 3031 + 2a, description 3032 + 2a
constexpr int32_t kBossAbility5Text = 3072;  // ability 5's description for a boss at difficulty 0
constexpr int32_t kNoAbility = -1;
constexpr int32_t kBossAbility = 2;
constexpr int32_t kCorruptAbility = 5;

}  // namespace enemies
