// obj_die, Alarm 5 (voracity, one die taken): an icon flies from the greed's cell to the die.
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

// Opens a mouth effect at the cell held in voracity_cell and creates a flying icon on the same
// spot, handing it this die's position as its target and this die's id.
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(id);
KV_VARIABLE(voracity_cell);
KV_VARIABLE(depth);
KV_VARIABLE(sprite_index);
KV_VARIABLE(alarm);
KV_VARIABLE(voracity_target_id);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(spd);

KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(instance_create);

using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kMouthSprite = 741;
constexpr int32_t kVoracitySprite = 599;

}  // namespace

KV_OBJECT_EVENT(obj_die, Alarm, 5) {
  auto& s = ksl.self;
  // Read before the With blocks, because inside them ksl.self is the cell or the icon and no
  // longer the die.
  const Value x = s[v_x].Get();
  const Value y = s[v_y].Get();
  const Value me = s[v_id].Get();
  Value sx, sy;
  ksl.With(s[v_voracity_cell].Get(), [&] {
    // Both effects start at this offset into the cell: a cell at (100, 50) gives (111, 59).
    sx = ksl.self[v_x] + Value(11);
    sy = ksl.self[v_y] + Value(9);
  });
  ksl.Call(ksl_Script_vfx_create, sx, sy, kMouthSprite, 4);
  const Value icon = ksl.Call(ksl_Script_instance_create, sx, sy, kObjFlyingIcon);
  ksl.With(icon, [&] {
    auto& i = ksl.self;
    i[v_depth] = -100;
    i[v_sprite_index] = kVoracitySprite;
    i[v_alarm][0] = 20;
    i[v_voracity_target_id] = me;
    i[v_target_x] = x;
    i[v_target_y] = y;
    i[v_spd] = 0.02;
  });
}
