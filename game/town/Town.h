// The town's shared numbers: the objects and rooms the town scripts reach by index, the trade
// container, the buildings, and the items and sounds the stock and coin rules name.
#pragma once
#include <cstdint>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

namespace town {

using assets::kObjBattle, assets::kObjBg, assets::kObjControl, assets::kObjInvBtn, assets::kObjMap,
      assets::kObjTown, assets::kObjWoundBtn, assets::kRoomMap, assets::kRoomMenu, assets::kRoomTown;


constexpr int32_t kTradeContainer = 1;  // g_e_inv: whatever the open window offers
constexpr int32_t kHeroes = 4;
constexpr int32_t kStamina = 4;  // row of g_stat_value, side 0 the hero

enum Building : int32_t { kRest = 0, kBank = 1, kWitch = 2, kShop = 3, kSmith = 4, kBuildings = 5 };

using items::At;

// The length of an array value; 0 for anything else (a stock list not rolled yet is -1).
int32_t LengthOf(ksl::Context& ksl, const ksl::Value& array);


}  // namespace town
