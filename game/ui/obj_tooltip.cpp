// obj_tooltip: the name and description of the battle's information icons (type-117 buttons)
// while the pointer rests on one, sliding right as the hover goes on.
#include <algorithm>

#include "game/ui/Buttons.h"

KV_VARIABLE(type);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(pos);
KV_VARIABLE(y);
KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_battle_ui_visible);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(floor);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(draw_tooltip);

namespace {
constexpr double kRightOfTheEnemysDice = 368, kUnderTheNamePlate = 18, kScreenWidth = 480, kBoxWidth = 110;
}  // namespace

KV_OBJECT_EVENT(obj_tooltip, Draw, 0) {
  constexpr int32_t kKeyBackspace = 8;
  if (ksl.global[v_g_debug_enabled].Get().Truth() && ksl.Call(f_keyboard_check, kKeyBackspace).Truth()) return;
  if (!ksl.global[v_g_battle_ui_visible].Get().Truth()) return;
  // Texts are fetched only for the hovered icon: the box lives in every room and draws each frame.
  ksl.With(buttons::kObjBtn, [&] {
    auto& b = ksl.self;
    if (b[v_type].Get() != ksl::Value(117) || !b[v_mouseover].Get().Truth()) return;
    const int32_t pos = b[v_pos].Get().Int();
    if (pos < 0 || pos > 4) return;  // no icon of that kind
    // The box slides in beside its row, right of the enemy's dice nests (so it hides neither
    // side's dice) and under the enemy's name plate, within the screen.
    const double slide = ksl.Call(f_floor, b[v_mouseover_time].Get() / ksl::Value(2)).Real();
    const double x = std::min(kRightOfTheEnemysDice + slide, kScreenWidth - kBoxWidth);
    const double y = std::max(b[v_y].Get().Real() + 2, kUnderTheNamePlate);
    ksl.Call(ksl_Script_draw_tooltip, x, y, ksl.Call(ksl_Script_gtxt, 3100 + pos), ksl.Call(ksl_Script_gtxt, 3105 + pos),
             117);
  });
}
