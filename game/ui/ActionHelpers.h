// Small steps that several button actions share.
#pragma once
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(find_current_room);

namespace button_actions {

// An instance (an id or a reference), not noone nor -1.
inline bool IsInstance(const ksl::Value& v) { return v.Kind() == KIND_REF || (v.IsNumber() && v.Real() >= 0); }

// with (the map structure of this type in the hero's map room) { body }; nothing when the hero's
// room holds none (a with over -1 would run on the clicked button instead).
template <typename Body>
void WithCurrentStructure(ksl::Context& ksl, int32_t structureType, Body&& body) {
  const ksl::Value structure = ksl.Call(ksl_Script_find_current_room, structureType);
  if (IsInstance(structure)) ksl.With(structure, body);
}

// Where the town's elevator brings the run back to: this zone, hero, quest and quest slot.
void KeepPlaceForTheElevator(ksl::Context& ksl);

}  // namespace button_actions
