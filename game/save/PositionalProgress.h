// The progress and town-stock blocks of a positional slot file: what the saver writes first and
// the loader reads back before the inventory.
#pragma once
#include "game/save/Positional.h"

namespace save {

// The date stamp, where the save is made, the totals, the heroes' unlocks and tips, the quest,
// the smith's buffs, the discoveries and the buildings.
void WriteProgress(ksl::Context& ksl, FieldWriter& out);
void ReadProgress(ksl::Context& ksl, FieldReader& in, bool preview);

// The bank: a count, then each saved item number as text; no entries leave the bank at -1.
void ReadBank(ksl::Context& ksl, FieldReader& in);

// Each hero's stamina and purchases, then the shop's four rows; the reader gives the hero the
// starting stamina of the class between the two.
void WriteStock(ksl::Context& ksl, FieldWriter& out);
void ReadStock(ksl::Context& ksl, FieldReader& in);

}  // namespace save
