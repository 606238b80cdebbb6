// obj_menu_overlay: the main menu's layer in front of its buttons: it dims the screen with the
// speech bubble (up to 0.7) and draws the bubble over the menu.
#include "game/menus/Menus.h"

KV_VARIABLE(depth);
KV_VARIABLE(speech_bubble_time);

KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(draw_speech_bubble);

using namespace menus;

KV_OBJECT_EVENT(obj_menu_overlay, Create, 0) { ksl.self[v_depth] = -20; }

KV_OBJECT_EVENT(obj_menu_overlay, Draw, 0) {
  const ksl::Value shown =
      Exists(ksl, kObjControl) ? ksl::TargetMember(kObjControl, v_speech_bubble_time.Id()).Get() : ksl::Value(0);
  if (shown > ksl::Value(0)) ksl.Call(ksl_Script_draw_rect_ext, 0, 0, 480, 270, 0, ksl::Value(0.7) * shown);
  ksl.Call(ksl_Script_draw_speech_bubble);
}
