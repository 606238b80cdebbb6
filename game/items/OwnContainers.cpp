/*
 * Maps the character class to its bag and equipment containers and answers questions about their
 * contents. The result -1 for an unknown class passes through the fill tests without indexing the
 * global arrays.
 */
#include "game/items/OwnContainers.h"

KV_GLOBAL(g_character_class);
KV_GLOBAL(g_data);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_inv_max_size);
KV_VARIABLE(room);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(inv_delete);

namespace items {

// Defined once here because the FindShownSlot template in the header reads them wherever it is
// instantiated.
ksl::Name g_buttonAlignment("alignment", CODE_NAME_VARIABLE);
ksl::Name g_buttonType("type", CODE_NAME_VARIABLE);

namespace {

// The current character class 0-3, or -1 for any other value (no containers of its own).
int32_t CharacterClass(ksl::Context& ksl) {
  const ksl::Value k = ksl.global[v_g_character_class].Get();
  for (int32_t i = 0; i < 4; ++i) {
    if (k == ksl::Value(i)) return i;
  }
  return -1;
}

}  // namespace

// Classes 0-3 own bags 2-5 and equipment 6-9: class 1 has bag 3 and equipment 7.
int32_t OwnBag(ksl::Context& ksl) {
  const int32_t k = CharacterClass(ksl);
  return k < 0 ? -1 : k + 2;
}

int32_t OwnEquipment(ksl::Context& ksl) {
  const int32_t k = CharacterClass(ksl);
  return k < 0 ? -1 : k + 6;
}

// An item that isn't a number gives undefined, which OwnContainerFor then sends to the bag.
ksl::Value ItemColumn(ksl::Context& ksl, const ksl::Value& item, int32_t column) {
  return item.IsNumber() ? At(ksl.global[v_g_data].Get(), item.Int(), column) : ksl::Value();
}

int32_t OwnContainerFor(ksl::Context& ksl, const ksl::Value& item) {
  return ItemColumn(ksl, item, kItemType) == ksl::Value(kKindEquipment) ? OwnEquipment(ksl) : OwnBag(ksl);
}

// Zero for no container leaves FindShownSlot without a slot to visit.
int32_t FillCount(ksl::Context& ksl, int32_t c) { return c < 0 ? 0 : ksl.global[v_g_inv_size][c].Get().Int(); }

bool IsFull(ksl::Context& ksl, int32_t c) {
  return c < 0 || ksl.global[v_g_inv_size][c].Get() >= ksl.global[v_g_inv_max_size][c].Get();
}

ksl::Value CurrentRoom() { return ksl::BuiltInVariable(v_room); }

void PlaySound(ksl::Context& ksl, int32_t sound) { ksl.Call(ksl_Script_sound_play, sound); }

bool DeleteFirstShown(ksl::Context& ksl, const ksl::Value& item) {
  const int32_t c = OwnContainerFor(ksl, item);
  const ksl::Value container = ksl.Call(ksl_Script_get_inv, c);
  bool deleted = false;
  FindShownSlot(ksl, c, [&](int32_t slot) {
    if (At(container, slot, kItemId) != item) return false;
    ksl.Call(ksl_Script_inv_delete, c, slot);
    deleted = true;
    // Answering true ends the search, so `container`, fetched before the deletion, isn't read
    // again after it.
    return true;
  });
  return deleted;
}

}  // namespace items
