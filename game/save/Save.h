// The save area's shared numbers: the saver objects, the rooms a save looks at, the buffer
// types and the file names of the keyed saves.
#pragma once
#include <cstdint>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

namespace save {

using assets::kObjControl, assets::kObjDialog, assets::kObjDoor, assets::kObjInvBtn, assets::kObjRoom,
      assets::kObjSave, assets::kObjSaveBak, assets::kObjTown, assets::kRoomBattle, assets::kRoomMap,
      assets::kRoomMenu, assets::kRoomRunEnd, assets::kRoomSpoils;

constexpr int32_t kBufferGrow = 1;
constexpr int32_t kBufferU8 = 1;
constexpr int32_t kBufferString = 11;

constexpr int32_t kModeStory = 0;
constexpr int32_t kModeChallenge = 1;
constexpr int32_t kModeBank = 3;

constexpr double kGameVersion = 1.09;
constexpr int32_t kStamina = 4;  // row of g_stat_value, side 0 the hero
// The containers a save keeps: the four heroes' bags, then their equipment.
constexpr int32_t kFirstBag = 2;
constexpr int32_t kRecordedContainers = 8;

constexpr const char* kGroupFolder = "default/";
constexpr const char* kChallengeRunFile = "challengerun.hlm";
constexpr const char* kBankFile = "bank.hlm";
constexpr const char* kMapSnapshotFile = "map.hlm";

using items::At;

// The length of an array value; 0 for anything else.
int32_t LengthOf(ksl::Context& ksl, const ksl::Value& array);

// Whether a dialogue box is opening or open (its `time` above 0): no save is made then.
bool DialogueOpen(ksl::Context& ksl);

}  // namespace save
