// obj_dialog_pointer, Draw: the panel eases from below the screen (a battle character hint from
// the left edge) to its place, with its button carried along towards where it was made.
#include "game/tutorial/Tutorial.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_AI_pick_curve);
KV_VARIABLE(character_hint);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(time);
KV_VARIABLE(headline);
KV_VARIABLE(text);
KV_VARIABLE(type);
KV_VARIABLE(button);
KV_VARIABLE(button_y);
KV_FUNCTION(animcurve_channel_evaluate);

KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(draw_cont_icon);

using ksl::Value;
using namespace tutorial;

namespace {

constexpr int32_t kPanelStyle = 13;
constexpr int32_t kActionNext = 10;

}  // namespace

KV_OBJECT_EVENT(obj_dialog_pointer, Draw, 0) {
  if (!ksl.global[v_g_battle_ui_visible].Get().Truth()) return;
  auto& s = ksl.self;
  const Value x = s[v_x].Get(), y = s[v_y].Get();
  const bool fromLeft = buttons::Room() == kRoomBattle && s[v_character_hint].Get().Truth();
  Value sx = fromLeft ? Value(-100) : x;
  Value sy = fromLeft ? y : Value(370);
  const Value t = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), s[v_time].Get());
  const Value px = sx + (x - sx) * t, py = sy + (y - sy) * t;
  const Value h = ksl.Call(ksl_Script_draw_tooltip, px, py, s[v_headline].Get(), s[v_text].Get(), kPanelStyle);
  // No height when the panel drew nothing (no text, or its conversation already closed).
  ksl.With(kObjDialog, [&] {
    if (!h.IsUndefined() && ksl.self[v_type].Get() == Value(kCharacterHintConversation)) {
      ksl.Call(ksl_Script_draw_cont_icon, px + Value(86), sy + h - Value(1), kActionNext);
    }
  });
  const Value button = s[v_button].Get();
  if (!Live(ksl, button)) return;
  sx += 14;
  sy += s[v_button_y].Get();
  ksl.With(button, [&] {
    auto& b = ksl.self;
    b[v_x] = sx + (b[v_xstart].Get() - sx) * t;
    b[v_y] = sy + (b[v_ystart].Get() - sy) * t;
  });
}
