// What the selectable parent, the button and its neighbours share: the object and room numbers
// they test and a few reads of the screen's state.
#pragma once
#include <cstdint>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace buttons {

using assets::kObjBattle, assets::kObjBtn, assets::kObjControl, assets::kObjCredits, assets::kObjDialog,
      assets::kObjDie, assets::kObjGp, assets::kObjHearts, assets::kObjIngameMenu, assets::kObjInvBtn,
      assets::kObjJournal, assets::kObjJournalNew, assets::kObjMap, assets::kObjMapUi, assets::kObjMenu,
      assets::kObjNewUnlock, assets::kObjSpeechBubble, assets::kObjStatusEffect, assets::kObjTown,
      assets::kRoomBattle, assets::kRoomCredits, assets::kRoomMap, assets::kRoomMenu, assets::kRoomSpoils,
      assets::kRoomTown, assets::kSoundClick;

// The current room's number.
int32_t Room();
// At least one instance of the object (or of a child of it).
bool Exists(ksl::Context& ksl, int32_t object);
bool GamepadMode(ksl::Context& ksl);
// A field of the first instance of an object.
inline ksl::TargetMember Field(int32_t object, const ksl::Name& name) { return ksl::TargetMember(object, name.Id()); }
// Alarm n of the first instance of an object.
ksl::Value AlarmOf(int32_t object, int32_t alarm);
// object.method(arguments...): a method of a struct (a text element) called with it as self.
template <typename... A>
ksl::Value CallOn(ksl::Context& ksl, const ksl::Value& object, const ksl::Name& method, const A&... arguments) {
  const ksl::Value callee = ksl::Scope(object.Object())[method].Get();
  ksl::Value values[sizeof...(A) + 1] = {ksl::Value(arguments)...};
  RValue* pointers[sizeof...(A) + 1];
  for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = values[i].Raw();
  ksl::Value result;
  KVC_CallMethod(object.Object(), ksl.self.Object(), result.Raw(), sizeof...(A), callee.Raw(), pointers);
  return result;
}
// The button's type as a whole number, or INT32_MIN when it is not one.
int32_t TypeOf(const ksl::Value& type);

}  // namespace buttons
