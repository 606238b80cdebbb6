// The current character's two containers, the fill test, the item sounds, and the walk over the
// slot buttons of a container that the counting and taking scripts share.
#pragma once
#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"

namespace items {

constexpr int32_t kKindGem = 1;
constexpr int32_t kKindAnywhere = 7;
constexpr int32_t kKindCoins = 8;
constexpr int32_t kKindEquipment = 11;
constexpr int32_t kKindKey = 12;
constexpr int32_t kStartingGem = 8;
using assets::kRoomBattle, assets::kRoomMap, assets::kRoomRunEnd, assets::kRoomSpoils, assets::kRoomTown,
      assets::kSoundLock, assets::kSoundPickUp, assets::kSoundRefused;
// The older names the tests still read; they go when the tests name the assets' numbers.
constexpr int32_t kSoundRefusal = assets::kSoundRefused, kSoundEquip = assets::kSoundLock;
constexpr int32_t kRoomWon = assets::kRoomSpoils, kRoomChallengeWon = assets::kRoomRunEnd;

// The current character's bag and equipment; -1 when the character class is not 0-3.
int32_t OwnBag(ksl::Context& ksl);
int32_t OwnEquipment(ksl::Context& ksl);
// The container an item belongs in: the equipment for equipment (kind 11), else the bag.
int32_t OwnContainerFor(ksl::Context& ksl, const ksl::Value& item);
// A column of the item table's row of an item.
ksl::Value ItemColumn(ksl::Context& ksl, const ksl::Value& item, int32_t column);
// Full: the fill count has reached the capacity (no container, -1, counts as full).
bool IsFull(ksl::Context& ksl, int32_t c);
int32_t FillCount(ksl::Context& ksl, int32_t c);
// The room being run.
ksl::Value CurrentRoom();
void PlaySound(ksl::Context& ksl, int32_t sound);

// The slot buttons' container and slot variables, for the walk below.
extern ksl::Name g_buttonAlignment;
extern ksl::Name g_buttonType;

// Runs `body` as each slot button of container c that shows an occupied slot (with self the
// button), in the order `with` visits them, until the body answers true. An empty slot past the
// fill count reads as item row 0, which is a real item, so it never takes part.
template <typename Body>
void FindShownSlot(ksl::Context& ksl, int32_t c, Body&& body) {
  const ksl::Value size = FillCount(ksl, c);
  bool found = false;
  ksl.With(kObjInvBtn, [&] {
    if (found || ksl.self[g_buttonAlignment].Get() != ksl::Value(c)) return;
    const ksl::Value slot = ksl.self[g_buttonType].Get();
    if (!slot.IsNumber() || slot < ksl::Value(0) || !(slot < size)) return;
    found = body(slot.Int());
  });
}

// Deletes the first shown slot of the current character's container for the item that holds the
// item (the walk above); true when one was deleted.
bool DeleteFirstShown(ksl::Context& ksl, const ksl::Value& item);

}  // namespace items
