/*
 * Maps a structure type to the list of members a save keeps for it, and moves those values between
 * live instances and a save's records. Gathering reads the room's own fields from self and then
 * the structure's from its instance; setting writes one field back on self. Both sides follow the
 * same list, so its order decides which value belongs to which field.
 */
#include "game/save/StructureFields.h"

#include "game/save/Save.h"

KV_GLOBAL(g_character_class);
KV_VARIABLE(wounded);
KV_VARIABLE(inv_start);
KV_VARIABLE(inv_end);
KV_VARIABLE(stats);
KV_VARIABLE(attacks);
KV_VARIABLE(shop_buyback_index);
KV_VARIABLE(shop_items);
KV_VARIABLE(collapsed);
KV_VARIABLE(volcano_stage);
KV_VARIABLE(open);
KV_VARIABLE(fishing_result);

namespace save {
namespace {

constexpr SavedField kEnemy[] = {
    {&v_wounded, Kept::kFlag},  {&v_inv_start, Kept::kByte}, {&v_inv_end, Kept::kByte},
    {&v_stats, Kept::kStats},   {&v_attacks, Kept::kBytes},
};
constexpr SavedField kShop[] = {{&v_shop_buyback_index, Kept::kByte}, {&v_shop_items, Kept::kHeroRow}};
constexpr SavedField kCollapsing[] = {{&v_collapsed, Kept::kFlag, true}};
constexpr SavedField kVolcano[] = {{&v_volcano_stage, Kept::kByte}};
constexpr SavedField kBrazier[] = {{&v_open, Kept::kFlag}};
constexpr SavedField kFishing[] = {{&v_fishing_result, Kept::kByte}};

struct TypeFields {
  int32_t type;
  std::span<const SavedField> fields;
};
// By structure type: the shop, the bridge room, the fishing spot, the brazier, the volcano, the
// island and the enemy.
constexpr TypeFields kTypes[] = {{3, kShop},     {8, kCollapsing}, {18, kFishing}, {22, kBrazier},
                                 {23, kVolcano}, {25, kCollapsing}, {30, kEnemy}};

// Every list fits the gatherers' array and holds the room's own fields ahead of the structure's,
// in the order the gatherers give their values.
constexpr bool WellFormed() {
  // Gathering writes into a fixed array with no bounds check and takes the room's fields in a
  // first pass. A longer list would overrun the array, and a room field after a structure field
  // would pair values with the wrong fields; either one stops the build.
  for (const TypeFields& t : kTypes) {
    if (t.fields.size() > kMostSavedFields) return false;
    bool structures = false;
    for (const SavedField& f : t.fields) {
      if (f.ofRoom && structures) return false;
      structures = structures || !f.ofRoom;
    }
  }
  return true;
}
static_assert(WellFormed());

// Read afresh at each use, so the class must already be restored before a hero row is set back, or
// the row lands under another hero.
int32_t Hero(ksl::Context& ksl) { return ksl.global[v_g_character_class].Get().Int(); }

}  // namespace

std::span<const SavedField> SavedFieldsOf(const ksl::Value& type) {
  for (const TypeFields& t : kTypes) {
    if (type == ksl::Value(t.type)) return t.fields;
  }
  return {};
}

size_t GatherSavedValues(ksl::Context& ksl, std::span<const SavedField> fields, const ksl::Value& structure,
                         const ksl::Value* fallback, SavedValues& values) {
  // The fallback goes through this too, so for a hero row it must be indexed by hero like the
  // member itself.
  const auto saved = [&](const SavedField& f, const ksl::Value& member) {
    return f.kept == Kept::kHeroRow ? At(member, Hero(ksl)) : member;
  };
  size_t n = 0;
  for (const SavedField& f : fields) {
    if (f.ofRoom) values[n++] = saved(f, ksl.self[*f.member].Get());
  }
  // With neither structure nor fallback the count falls short of the list: an enemy gives 0
  // values, while a type 8 room still gives its 1.
  if (!structure.IsUndefined()) {
    ksl.With(structure, [&] {
      for (const SavedField& f : fields) {
        if (!f.ofRoom) values[n++] = saved(f, ksl.self[*f.member].Get());
      }
    });
  } else if (fallback != nullptr) {
    for (const SavedField& f : fields) {
      if (!f.ofRoom) values[n++] = saved(f, *fallback);
    }
  }
  return n;
}

void SetSavedValue(ksl::Context& ksl, const SavedField& field, const ksl::Value& value) {
  if (field.kept == Kept::kHeroRow) {
    // Replaces this hero's row alone; the other heroes' rows stay as they are.
    ksl.self[*field.member][Hero(ksl)] = value;
  } else {
    ksl.self[*field.member] = value;
  }
}

}  // namespace save
