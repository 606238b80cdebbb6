// The persistent scene background object `obj_bg` (object 93): the numbers its events refer to
// and the helpers they share. The events live one per file (obj_bg_<Event>_<n>.cpp); the layer
// pass of User event 14 is cut into the scene choice, the camera and the layer loop.
#pragma once
#include <cstdint>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace scenes {

// Rooms, objects and sprites by number.
using assets::kObjBg, assets::kObjGameover, assets::kObjKohlerBgPart, assets::kObjNewUnlock,
      assets::kObjSoundTest, assets::kObjTown, assets::kRoomBattle, assets::kRoomCredits, assets::kRoomIntro,
      assets::kRoomMap, assets::kRoomMenu, assets::kRoomRunEnd, assets::kRoomSpoils, assets::kRoomTown,
      assets::kSprFill;

// Sprites of the scene.
constexpr int32_t kSprTitleScene = 1067;

// The 480 x 270 canvas every backdrop is drawn on.
constexpr double kCanvasWidth = 480;
constexpr double kCanvasHeight = 270;

constexpr int32_t kBlack = 0x000000;
constexpr int32_t kWhite = 0xFFFFFF;

// The current room's index.
int32_t CurrentRoom();
// True while the sound test is open and not closing (object 67 exists, its `destroying` false).
bool SoundTestOpen(ksl::Context& ksl);
// Element 1 of `g_character_name`: the current opponent's name ("" when unset).
ksl::Value OpponentName(ksl::Context& ksl);
bool OpponentIs(ksl::Context& ksl, const char* name);
// `g_current_zone` as a zone number 0 to 5, or -1 for any other value.
int32_t CurrentZone(ksl::Context& ksl);
constexpr int32_t kZoneCount = 6;
// The tutorial's first steps (`g_tutorial_progression` 1 to 3).
bool TutorialUnderway(ksl::Context& ksl);
// The first instance of an object, the one a read of `object.field` answers from; null when none.
KVObjectBase* FirstInstance(ksl::Context& ksl, int32_t object);

}  // namespace scenes
