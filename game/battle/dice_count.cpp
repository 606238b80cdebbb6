// dice_count(side): the side's dice that are not anchored (the base dice never count).
#include "game/battle/BattleState.h"

KV_VARIABLE(alignment);
KV_VARIABLE(anchored);

using namespace battle;

KV_SCRIPT(dice_count) {
  const ksl::Value side = args[0];
  int32_t count = 0;
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_alignment].Get() == side && !ksl.self[v_anchored].Get().Truth()) ++count;
  });
  return count;
}
