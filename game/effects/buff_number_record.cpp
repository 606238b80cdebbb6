// buff_number_record(stat, value, sign): the constructor of one pending buff or debuff number of
// the battle HUD; it runs on the new struct (`new`), which the HUD's queue then holds.
#include "game/effects/Effects.h"

KV_VARIABLE(_stat);
KV_VARIABLE(_value);
KV_VARIABLE(_sign);

KV_SCRIPT(buff_number_record) {
  ksl.self[v__stat] = args[0];
  ksl.self[v__value] = args[1];
  ksl.self[v__sign] = args[2];
  return ksl::Value();
}
