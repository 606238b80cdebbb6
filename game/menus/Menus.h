// The menus' shared numbers: the objects, rooms, pages and button types the main menu, the page
// builder and the button scripts reach by index, and the main menu controller's few shared reads.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace menus {

using assets::kObjAbilityTest, assets::kObjBg, assets::kObjBtn, assets::kObjControl, assets::kObjDialog,
      assets::kObjDialogPointer, assets::kObjIngameMenu, assets::kObjLeaderboardTab, assets::kObjMap,
      assets::kObjMenu, assets::kObjMenuOverlay, assets::kObjMenuSlider, assets::kObjSave,
      assets::kObjSaveBak, assets::kObjSoundTest, assets::kObjTown, assets::kRoomMap, assets::kRoomMenu,
      assets::kRoomTown;

// Pages of the page table.
constexpr int32_t kPageTop = 201;
constexpr int32_t kPageSlots = 202;
constexpr int32_t kPagePause = 203;
constexpr int32_t kPageOptions = 204;
constexpr int32_t kPageLeaderboard = 205;
constexpr int32_t kPageChallenge = 207;
constexpr int32_t kPageNewGame = 208;
constexpr int32_t kPageDeleteSave = 212;

// Button types the menus treat apart.
constexpr int32_t kTypeSlot = 108;
constexpr int32_t kTypeBack = 109;
constexpr int32_t kTypeMusicVolume = 110;
constexpr int32_t kTypeEffectsVolume = 111;
constexpr int32_t kTypeLeaderboard = 139;
constexpr int32_t kTypeReturnToTown = 141;
constexpr int32_t kTypeEndTutorial = 153;
constexpr int32_t kTypeCharacter = 154;
constexpr int32_t kTypeDifficulty = 156;
constexpr int32_t kTypeSoundTest = 198;
constexpr int32_t kTypeContinueChallenge = 2009;

// The fade-out's destinations below the room numbers.
constexpr int32_t kFadeNone = -1;
constexpr int32_t kFadeResume = -2;
constexpr int32_t kFadeChallenge = -3;
constexpr int32_t kFadeQuit = -4;
constexpr int32_t kFadeSteps = 60;

// The current room's number.
int32_t Room();
// At least one instance of the object (or of a child of it).
bool Exists(ksl::Context& ksl, int32_t object);
// Whether the value equals one of the numbers.
bool IsOneOf(const ksl::Value& value, std::initializer_list<int32_t> numbers);

}  // namespace menus
