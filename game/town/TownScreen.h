// The town screen's shared numbers and reads: the objects the controller, the buildings and the
// windows reach by index, the buttons they make, and the building table of the six houses.
#pragma once
#include <cstdint>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/town/Town.h"
#include "game/ui/Buttons.h"

namespace town {

using buttons::AlarmOf;
using buttons::Exists;
using buttons::Field;
using buttons::GamepadMode;
using buttons::Room;

using assets::kFontCutscene, assets::kObjBtn, assets::kObjDialog, assets::kObjDie, assets::kObjJournalNew,
      assets::kObjMapInteractable39, assets::kObjMenuSlider, assets::kObjNewUnlock, assets::kObjStartTalk,
      assets::kObjTownBuilding, assets::kSoundClick, assets::kSoundHover;

constexpr int32_t kElevator = 5;  // the sixth building: the quest board's window
constexpr int32_t kNoWindow = -1;

// Button types the windows make and remove.
constexpr int32_t kBtnBottomBarMap = 120;
constexpr int32_t kBtnClose = 129;
constexpr int32_t kBtnSlider = 130;
constexpr int32_t kBtnRow = 131;
constexpr int32_t kBtnUpgrade = 132;
constexpr int32_t kBtnQuestBox = 144;
constexpr int32_t kBtnHeroChoice = 154;
constexpr int32_t kBtnElevatorResume = 176;
constexpr int32_t kBtnChibi = 195;
constexpr int32_t kBtnSmith = 497;

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kLockedGrey = 0x808080;
constexpr int32_t kGrey153 = 0x999999;
constexpr int32_t kGrey102 = 0x666666;

// "No entry unfolded" of the smith's list: a 64-bit whole number.
constexpr double kNoUnfold = 10000000000.0;

// A number, or `otherwise` for a value never set.
double NumberOr(const ksl::Value& value, double otherwise);

// The story's counters the locks, signs and windows read.
struct TownProgress {
  double progression;  // g_quest_progression
  int32_t finished;    // g_quests_completed (F)
  int32_t introduced;  // g_buildings_introduced (H)
};
TownProgress ReadProgress(ksl::Context& ksl);

// Whether a building is locked at this point of the story (challenge mode unlocks all).
bool BuildingLocked(const TownProgress& p, int32_t type);

// The words on which house opens next (the smithy after the first quest, the bank after the
// second, the witch's hut after the third), or -1 once every house is open.
int32_t NextHouseText(const TownProgress& p);

// The room's built-in `room` is the town's or the map's.
inline bool InTown() { return Room() == kRoomTown; }
inline bool OnMap() { return Room() == kRoomMap; }

// The open window (g_town_window) as a whole number, -1 for none.
int32_t OpenWindow(ksl::Context& ksl);

}  // namespace town
