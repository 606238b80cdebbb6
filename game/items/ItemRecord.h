// The item record shared by a row of the item table and an inventory slot (17 positions), the
// ten containers by number, and the element reads the item scripts share.
#pragma once
#include <cstdint>

#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace items {

enum Position : int32_t {
  kItemId = 0,
  kItemName = 1,
  kItemFrame = 2,
  kItemDesc = 3,
  kItemTag = 4,
  kItemDur = 5,
  kItemUses = 6,
  kItemType = 7,
  kItemPrice = 8,
  kItemWeight = 9,
  kItemStat0 = 10,
  kItemQuestMin = 14,
  kItemQuestMax = 15,
  kItemRarity = 16,
  kRecordSize = 17,
};

constexpr int32_t kContainerCount = 10;
constexpr int32_t kSpareSlots = 6;  // every container has this many slots past its nominal size
using assets::kObjInvBtn;
constexpr int32_t kArmourId = 143;
// The coins: the item row every loot list pushes gold as. The item map is keyed by the items'
// localised names, so the row is named by number.
constexpr int32_t kCoinsId = 73;
constexpr int32_t kTorchId = 95;
// The key a locked door's enemy carries: one of its own in each of zones 0-2, the deep key in 3-5.
constexpr int32_t kDeepKeyId = 110;
constexpr int32_t kZoneKeyIds[] = {123, 124, 125};

// Element i of an array value; undefined when the value is no array or i lies outside it.
inline ksl::Value At(const ksl::Value& array, int32_t i) {
  RValue* element = Array_TryElement(const_cast<RValue*>(array.Raw()), i);
  return element != nullptr ? ksl::Value(element) : ksl::Value();
}
inline ksl::Value At(const ksl::Value& array, int32_t i, int32_t j) { return At(At(array, i), j); }

// The global that holds container c (0-9): g_l_inv, g_e_inv, g_inv_0..3, g_inv_0eq..3eq.
const ksl::Name& ContainerGlobal(int32_t c);

// The container number an argument names, or -1 when it names none (numeric equality, 0-9).
int32_t ContainerIndex(const ksl::Value& c);

}  // namespace items
