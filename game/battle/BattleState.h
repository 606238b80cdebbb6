// The battle's shared conventions: sides, stats, the objects the battle rules reach by number,
// and the cell reads and writes of the battle's two-index tables ([stat][side], [side][slot]).
#pragma once
#include <cstdint>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

namespace battle {

constexpr int32_t kHero = 0;
constexpr int32_t kEnemy = 1;

constexpr int32_t kAtk = 0;
constexpr int32_t kDef = 1;
constexpr int32_t kAcc = 2;
constexpr int32_t kSpd = 3;
constexpr int32_t kSta = 4;
constexpr int32_t kNestStats = 4;  // ATK..SPD have a dice nest; STA is the pool
constexpr int32_t kStats = 5;
constexpr int32_t kBodySlots = 60;
constexpr int32_t kClasses = 4;
constexpr int32_t kStaminaCap = 10;
// The stats panel's y shown and hidden above the screen (the tutorial's opening holds it hidden):
// hidden far enough for its five rows of 16-pixel dice and 7-pixel gaps, down to the stamina row's
// 16-pixel stat button, to leave no row of it on the screen's top.
constexpr double kStatsShownY = 2, kStatsHiddenY = -114;
// The draft's tray: its six places from x 198, one die step apart, on the stats panel's fifth row
// (the stamina row's, 14 + 4 x 23), whose value stands 7 rows above it as each stat's value stands
// above its nest row; a row higher, the dice's cells would cover the value's last row of pixels.
constexpr int32_t kTrayX = 198, kTrayY = 106;

using assets::kObjBattle, assets::kObjBattleOverlay, assets::kObjBg, assets::kObjControl, assets::kObjDialog,
      assets::kObjDie, assets::kObjFxController, assets::kObjGreedPointer, assets::kObjHearts,
      assets::kObjInvBtn, assets::kObjMap, assets::kObjStaminaBtn, assets::kObjStatusEffect,
      assets::kObjWoundBtn, assets::kRoomBattle, assets::kRoomMap, assets::kRoomSpoils;
// The older names the tests still read; they go when the tests name the assets' numbers.
constexpr int32_t kMapRoom = assets::kRoomMap, kBattleRoom = assets::kRoomBattle, kVictoryRoom = assets::kRoomSpoils;

using items::At;

// Cell [i][j] of a global table; undefined when the table has no such cell.
inline ksl::Value Cell(ksl::Context& ksl, const ksl::Name& table, int32_t i, int32_t j) {
  return At(ksl.global[table].Get(), i, j);
}
// table[i][j] = value, growing the table as a script's two-index store does.
inline void SetCell(ksl::Context& ksl, const ksl::Name& table, int32_t i, int32_t j, const ksl::Value& value) {
  ksl.global[table][i].SetInner(j, value);
}

// A field of the first instance of the object, as `object.field` reads it; undefined when none
// exists (the rules read the battle controller's flags from rooms without one too).
inline ksl::Value FirstField(ksl::Context& ksl, int32_t object, const ksl::Name& field) {
  ksl::Value out;
  bool seen = false;
  ksl.With(object, [&] {
    if (!seen) out = ksl.self[field].Get();
    seen = true;
  });
  return out;
}

// A side or stat argument as an index (its whole part).
inline int32_t Index(const ksl::Value& value) { return value.Int(); }

}  // namespace battle
