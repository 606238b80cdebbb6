// What the selectable parent, the button and its neighbours share: the object and room numbers
// they test and a few reads of the screen's state.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace buttons {

constexpr int32_t kObjUnlockPopup = 0;
constexpr int32_t kObjTown = 1;
constexpr int32_t kObjSpeechBubble = 10;
constexpr int32_t kObjStatusEffect = 20;
constexpr int32_t kObjJournalNew = 22;
constexpr int32_t kObjJournal = 38;
constexpr int32_t kObjDialog = 46;
constexpr int32_t kObjMapUi = 75;
constexpr int32_t kObjControl = 76;
constexpr int32_t kObjBattle = 77;
constexpr int32_t kObjMap = 78;
constexpr int32_t kObjDie = 81;
constexpr int32_t kObjHearts = 83;
constexpr int32_t kObjBtn = 84;
constexpr int32_t kObjGp = 89;
constexpr int32_t kObjInvBtn = 90;
constexpr int32_t kObjIngameMenu = 91;
constexpr int32_t kObjCredits = 92;
constexpr int32_t kObjMenu = 97;

constexpr int32_t kRoomTitle = 1;
constexpr int32_t kRoomTown = 2;
constexpr int32_t kRoomMap = 3;
constexpr int32_t kRoomBattle = 4;
constexpr int32_t kRoomSpoils = 5;
constexpr int32_t kRoomCredits = 8;

constexpr int32_t kSoundClick = 19;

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
