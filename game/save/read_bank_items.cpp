// read_bank_items(buffer): the bank block of a positional file back into current_bank_items.
// Answers whether the block was whole; a cut one keeps the entries read before the cut.
#include "game/save/PositionalProgress.h"

KV_SCRIPT(read_bank_items) {
  save::FieldReader in(ksl, args[0]);
  try {
    save::ReadBank(ksl, in);
  } catch (const save::ShortFile&) {
    return false;
  }
  return true;
}
