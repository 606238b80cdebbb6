// The fields each structure type keeps in a save: one list per type, which both save layouts'
// writers and readers and the floor's restore go through, so a new field is one line here. A
// room cell's record carries them beside its place, flags and type.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "runtime/Files/Code/KSL.h"

namespace save {

// A field's form in the positional layout; the keyed layout keeps each value whole.
enum class Kept : int32_t {
  kFlag,     // true or false
  kByte,     // a number 0-255
  kStats,    // the six stats, a byte each
  kBytes,    // a list of bytes, its count ahead of them
  kHeroRow,  // the current hero's row of the member, numbers as text; its count goes ahead of
             // every field of its type
};

constexpr int32_t kSavedStats = 6;
constexpr size_t kMostSavedFields = 5;  // the longest type's list

struct SavedField {
  const ksl::Name* member;
  Kept kept;
  bool ofRoom = false;  // the room cell's own, kept whether its structure stands or not
};

// The fields of a structure type in save order, the room's own first; none for a type that
// keeps none.
std::span<const SavedField> SavedFieldsOf(const ksl::Value& type);

// With the room cell as self: the values its type's fields are saved from, in save order (a
// kHeroRow member's row of the current hero), the room's own from the room, the structure's
// from the structure instance. With none (structure undefined) the structure's take `fallback`,
// or with no fallback are left out. The answer is how many values there are.
using SavedValues = std::array<ksl::Value, kMostSavedFields>;
size_t GatherSavedValues(ksl::Context& ksl, std::span<const SavedField> fields, const ksl::Value& structure,
                         const ksl::Value* fallback, SavedValues& values);
// Field `field` of the record (self) set back from its saved value.
void SetSavedValue(ksl::Context& ksl, const SavedField& field, const ksl::Value& value);

}  // namespace save
