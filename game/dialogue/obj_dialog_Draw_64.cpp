// obj_dialog, Draw GUI: two aids of the development build: F5 and F6 send the left or the right
// portrait away, and with debugging on the line index stands in the corner.
#include "game/dialogue/Dialogue.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_ide_mode);
KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_cc_green);
KV_VARIABLE(imgchar_do_exit);
KV_VARIABLE(box);
KV_VARIABLE(current_text);
KV_FUNCTION(keyboard_check_pressed);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);

using ksl::Value;

namespace {
constexpr int32_t kKeyF5 = 116, kKeyF6 = 117;
}  // namespace

KV_OBJECT_EVENT(obj_dialog, Draw, 64) {
  auto& s = ksl.self;
  if (!ksl.global[v_g_ide_mode].Get().Truth()) return;
  if (ksl.Call(f_keyboard_check_pressed, kKeyF5).Truth()) {
    ksl.Call(ksl_Script_sound_play, 72);
    s[v_imgchar_do_exit] = 1;
  }
  if (ksl.Call(f_keyboard_check_pressed, kKeyF6).Truth()) {
    ksl.Call(ksl_Script_sound_play, 73);
    s[v_imgchar_do_exit] = 0;
  }
  ksl::DrawSetHAlign(0);
  ksl.Call(ksl_Script_font_set, 3);
  if (ksl.global[v_g_debug_enabled].Get().Truth() && s[v_box].Get() != Value(-1)) {
    ksl.Call(ksl_Script_draw_text_outline, 2, 2, dialogue::kBlack, ksl.global[v_g_cc_green].Get(), s[v_current_text].Get());
  }
}
