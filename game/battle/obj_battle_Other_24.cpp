// obj_battle, User event 14: the necromancer's death picture bursts into particles, one per
// coloured cell, drifting to the upper right, the top rows fastest.
#include <algorithm>

#include "game/battle/BattleState.h"
#include "game/setup/ObjectIndices.h"

// Walks the stored picture cell by cell and gives each particle its colour, speed and acceleration
// at creation; after that this event keeps no hold on them.
KV_DECLARE_SCRIPT(dialog_flash);
KV_DECLARE_SCRIPT(instance_create);

KV_VARIABLE(arr_necrodeath_init);
KV_VARIABLE(arr_necrodeath);
KV_VARIABLE(necrodeath_x);
KV_VARIABLE(necrodeath_y);
KV_VARIABLE(necrodeath_w);
KV_VARIABLE(necrodeath_h);
KV_VARIABLE(col);
KV_VARIABLE(hsp);
KV_VARIABLE(vsp);
KV_VARIABLE(hac);
KV_VARIABLE(vac);
KV_FUNCTION(random_range);

using ksl::Value;

KV_OBJECT_EVENT(obj_battle, Other, 24) {
  auto& s = ksl.self;
  if (!s[v_arr_necrodeath_init].Get().Truth()) return;
  using namespace assets;
  ksl.Call(ksl_Script_dialog_flash, false);
  const Value x0 = s[v_necrodeath_x].Get();
  const Value y0 = s[v_necrodeath_y].Get();
  const int32_t w = s[v_necrodeath_w].Get().Int();
  const int32_t h = s[v_necrodeath_h].Get().Int();
  const Value picture = s[v_arr_necrodeath].Get();
  for (int32_t r = 0; r < h; ++r) {
    const Value row = battle::At(picture, r);
    for (int32_t c = 0; c < w; ++c) {
      const Value col = battle::At(row, c);
      // Zero marks an empty cell, so a colour of 0 can't appear in the picture.
      if (!col.Truth()) continue;
      // Row factor for horizontal acceleration and upward speed: with 80 rows, row 0 gets 1, row
      // 40 gets 0.5 and row 79 gets 0.0125. The 0.01 floor matters only above 100 rows.
      const double k = std::max(0.01, double(h - r) / h);
      const Value part = ksl.Call(ksl_Script_instance_create, x0 + Value(c), y0 + Value(r), kObjPixelPart);
      ksl.With(part, [&] {
        auto& p = ksl.self;
        p[v_col] = col;
        p[v_hsp] = ksl.Call(f_random_range, 0.01, 1) + Value(1);
        p[v_hac] = ksl.Call(f_random_range, 0.01, 0.1) * Value(k);
        // Negative y is up.
        p[v_vsp] = Value(-1) * ksl.Call(f_random_range, 0.01, 2) * Value(k);
        p[v_vac] = Value(-1) * ksl.Call(f_random_range, 0.01, 0.1);
      });
    }
  }
}
