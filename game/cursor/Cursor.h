// What the gamepad cursor's scripts share: the object, room and sound numbers they test, and the
// reads of a target by its instance id. -1 stands for "no target" everywhere; it is tested before
// instance_exists, which reads -1 as the caller itself.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSL.h"

namespace cursor {

using ksl::Value;

using assets::kObjBattle, assets::kObjBtn, assets::kObjControl, assets::kObjDie, assets::kObjGp,
      assets::kObjHearts, assets::kObjIngameMenu, assets::kObjInvBtn, assets::kObjJournal,
      assets::kObjJournalBtn, assets::kObjJournalNew, assets::kObjLeaderboardTab, assets::kObjMap,
      assets::kObjMapInteractable, assets::kObjMapUi, assets::kObjMenu, assets::kObjMenuSlider,
      assets::kObjSelectable, assets::kObjSoundTest, assets::kObjStaminaBtn, assets::kObjStatusEffect,
      assets::kObjTown, assets::kObjTownBuilding, assets::kObjWoundBtn, assets::kRoomRunEnd,
      assets::kSoundGrab, assets::kSoundRowHover, assets::kSoundSkip;

using buttons::kRoomBattle;
using buttons::kRoomMap;
using buttons::kRoomSpoils;
using buttons::kRoomMenu;
using buttons::kRoomTown;

constexpr double kViewWidth = 480;
constexpr double kViewHeight = 270;

using buttons::Exists;
using buttons::GamepadMode;
using buttons::Room;

// The instances of one object (or one instance) by target number: Of(id)[v_x].
inline ksl::Target Of(const Value& target) { return ksl::Target(target.Int()); }
// The controller's field: Control()[v_gp_current_btn].
inline ksl::Target Control() { return ksl::Target(kObjControl); }
// A stored reference that names a live instance: not -1 (or undefined), and existing.
bool Live(ksl::Context& ksl, const Value& target);
// The exact object of a live instance; -1 for anything else.
int32_t ObjectOf(ksl::Context& ksl, const Value& target);
bool IsObject(ksl::Context& ksl, const Value& target, int32_t object);
// An instance of exactly obj_btn whose type is one of `types`.
bool IsButton(ksl::Context& ksl, const Value& target, std::initializer_list<int32_t> types);
bool IsOneOf(const Value& value, std::initializer_list<int32_t> numbers);
// Argument i as a number, `fallback` when it was not given.
inline double NumberArg(const ksl::Arguments& args, int32_t i, double fallback = 0) {
  return args.Count() > i ? args[i].Real() : fallback;
}
// Element i of an array value (undefined outside it).
Value At(const Value& array, int32_t i);
// The live instances of the object (children included), in the runtime's instance order.
std::vector<Value> InstancesOf(ksl::Context& ksl, int32_t object);
// A new array of the values, in order.
Value NewArray(ksl::Context& ksl, const std::vector<Value>& values);
int32_t LengthOf(ksl::Context& ksl, const Value& array);
// A new reticle rectangle [left, right, top, bottom].
Value NewRectangle(ksl::Context& ksl, double left, double right, double top, double bottom);
// The view's top-left corner: obj_map's camera while one exists, else (0, 0).
void ViewOrigin(ksl::Context& ksl, double* x, double* y);
// What gp_is_valid_btn reads of the room beside the candidate, read once for a batch of
// candidates tested while nothing changes between them.
struct ValiditySituation {
  int32_t room;
  bool paused, dragging, left, right, pauseMenu;
  bool choice;  // a pending die choice: can_discard, can or relocate
};
ValiditySituation ReadValiditySituation(ksl::Context& ksl);
// gp_is_valid_btn of a live candidate.
bool ValidIn(ksl::Context& ksl, const ValiditySituation& situation, const Value& candidate);
// trace(text) and trace(text, value): the game's debug log.
void Trace(ksl::Context& ksl, const char* text);
void Trace(ksl::Context& ksl, const char* text, const Value& value);

}  // namespace cursor
