// What the pause menu's events and its sliders share: object, room, page and sound numbers, and a
// few reads of the screen the menu lies over.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace pause_menu {

using assets::kObjBtn, assets::kObjCogOverlay, assets::kObjControl, assets::kObjDialog, assets::kObjDie,
      assets::kObjGp, assets::kObjIngameMenu, assets::kObjInvBtn, assets::kObjJournalNew, assets::kObjMap,
      assets::kObjMenuIntro, assets::kObjMenuSlider, assets::kObjSelectable, assets::kObjSoundTest,
      assets::kRoomBattle, assets::kRoomIntro, assets::kRoomMap, assets::kRoomMenu, assets::kRoomTown,
      assets::kSoundPanel;
constexpr int32_t kPageMain = 203, kPageToTown = 206, kPageToMenu = 213;
constexpr int32_t kSprPanel = 148;
// The panel's face within its screen-sized picture (the open frame): the filled box the page lies
// on, told to a test's draw recorder as a panel.
constexpr double kPanelFaceLeft = 164, kPanelFaceTop = 36, kPanelFaceWidth = 172, kPanelFaceHeight = 162;
constexpr double kBaseDepth = -10000001;
// The offset of the whole panel from the menu's place: its face centred on the 480 x 270 view.
constexpr double kPanelOffsetX = -30, kPanelOffsetY = 18;
// What draws into the layer of the page's buttons and texts draws at its room place less the
// menu's place and this offset: the layer is drawn there at rest.
constexpr int32_t kLayerWidth = 480, kLayerHeight = 270;

int32_t Room();
bool Exists(ksl::Context& ksl, const ksl::Value& target);
// An entry of the menu's button record that holds a live button (0 and -1 hold none).
bool Live(ksl::Context& ksl, const ksl::Value& id);
// The map view's left edge in room 3, where the menu lives at the camera; 0 elsewhere.
double ViewX(ksl::Context& ksl);
double ViewY(ksl::Context& ksl);
// The length of an array value; 0 for anything else.
int32_t Length(ksl::Context& ksl, const ksl::Value& array);

}  // namespace pause_menu

namespace slider {
// The shop rows that fit: one more when the buyback row is not among the items.
double ShopRows(ksl::Context& ksl);
}  // namespace slider
