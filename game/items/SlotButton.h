// What the events of the inventory slot button (obj_inv_btn) share: the town windows, objects and
// sounds they name, and the reads of the button's own slot and of the screen it is on.
#pragma once
#include "game/items/OwnContainers.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/Buttons.h"

namespace slot_button {

using buttons::AlarmOf;
using buttons::Exists;
using buttons::Field;
using buttons::GamepadMode;
using buttons::Room;

// The open town window (`g_town_window`).
constexpr int32_t kWindowNone = -1;
constexpr int32_t kWindowBank = 1;
constexpr int32_t kWindowOrbs = 2;
constexpr int32_t kWindowShop = 3;
constexpr int32_t kWindowSmith = 4;
constexpr int32_t kWindowHealer = 5;

constexpr int32_t kOffer = 1;  // the other party's container

using assets::kObjBtn, assets::kObjControl, assets::kObjDie, assets::kObjGp, assets::kObjGreedPointer,
      assets::kObjHearts, assets::kObjIngameMenu, assets::kObjInvBtn, assets::kObjMap,
      assets::kObjSpeechBubble, assets::kObjTown, assets::kSoundMove, assets::kSoundOrb, assets::kSoundSkip,
      assets::kSoundStep;

constexpr int32_t kSoundDiscard = 52;

// Number comparisons the scripts' way.
inline bool Is(const ksl::Value& v, double n) { return v == ksl::Value(n); }

// Field `field` of the button's slot (slot `type` of container `alignment`).
ksl::Value SlotField(ksl::Context& ksl, int32_t field);
int32_t TownWindow(ksl::Context& ksl);
inline bool WindowOpen(ksl::Context& ksl) { return TownWindow(ksl) != kWindowNone; }
// A battle against the greed merchant.
bool GreedBattle(ksl::Context& ksl);
// The y of the map camera's view (0 without a map).
ksl::Value MapViewX(ksl::Context& ksl);
ksl::Value MapViewY(ksl::Context& ksl);
// Both item menus closed, the controller's flag too.
void CloseMenus(ksl::Context& ksl);
// Opens the left (`left`) or right item menu: the reticle on the button, the caption sliding in.
void OpenMenu(ksl::Context& ksl, bool left);
// One step of the shop list's scroll animation towards `target_y`; `gamepadMap` takes the map
// camera into account, as the blacksmith's list on the map needs in gamepad mode.
void ScrollStep(ksl::Context& ksl, bool gamepadMap);
// Sets the controller's gamepad focus.
void Focus(ksl::Context& ksl, const ksl::Value& button);

}  // namespace slot_button
