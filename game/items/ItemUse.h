// The effects of use_item, grouped by what they act on. Each runs in the instance that uses the
// item (normally its slot button) and tells the dispatch, through the flags, whether it played a
// sound of its own and whether the item stays in its slot.
#pragma once
#include "game/items/ItemRecord.h"

namespace items {

struct UseFlags {
  bool sounded = false;
  bool consumed = true;
};

// The gems' effects on the dice (items 1, 2, 3, 6); each spends one charge of the gem.
void UseFreezeGem(ksl::Context& ksl);
void UseDrainGem(ksl::Context& ksl);
void UseWindGem(ksl::Context& ksl);
void UseAttackGem(ksl::Context& ksl, UseFlags& flags);
// The items that make dice (20-30, 104, 105, 91) and those that change the dice on the board
// (52, 55, 56); false when the id is none of them.
bool UseDiceItem(ksl::Context& ksl, int32_t id, UseFlags& flags);
// A door key: opens the locked doors of the hero's map room.
void UseKey(ksl::Context& ksl, UseFlags& flags);
// The rest of the inn's bed: its music once, then the fade.
void UseRest(ksl::Context& ksl, UseFlags& flags);

}  // namespace items
