// draw_trace_log(list): draws the trace log in the GUI pass, newest line at the bottom edge, the
// lines above fading (0.75, 0.5, then 0.4; all opaque while Control is held), and scrolls the
// drawing instance's log_pos one line per frame with Control and the keypad's minus or plus.
// The alignments, colour and font it sets stay set; the alpha goes back to 1.
#include <algorithm>

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(draw_trace_log);
KV_VARIABLE(log_pos);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(clamp);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_valign);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_text);
KV_FUNCTION(string_height);
KV_FUNCTION(display_get_gui_height);
KV_DECLARE_SCRIPT(font_set);

namespace {

constexpr int32_t kLogFont = 3;  // fnt_dialog
constexpr int32_t kKeyControl = 17;
constexpr int32_t kKeyPadMinus = 109;
constexpr int32_t kKeyPadPlus = 107;
constexpr int32_t kWhite = 0xFFFFFF;

}  // namespace

KV_SCRIPT(draw_trace_log) {
  const ksl::Value list = args[0];
  ksl.Call(f_draw_set_halign, 0);
  ksl.Call(f_draw_set_valign, 0);
  ksl.Call(f_draw_set_colour, kWhite);
  ksl.Call(ksl_Script_font_set, kLogFont);
  double y = ksl.Call(f_display_get_gui_height).Real();
  double pos = ksl.self[v_log_pos].Get().Real();
  const double size = ksl.Call(f_ds_list_size, list).Real();
  const bool control = ksl.Call(f_keyboard_check, kKeyControl).Truth();
  for (double n = 0; n < size; ++n) {
    if (pos >= size) break;
    ksl::Value line = ksl.Call(f_ds_list_find_value, list, pos);
    pos += 1;
    if (line.IsUndefined()) break;
    y -= ksl.Call(f_string_height, line).Real() + 5;
    ksl.Call(f_draw_set_alpha, control ? 1.0 : std::max(1 - pos * 0.25, 0.4));
    ksl.Call(f_draw_text, 5, y, line);
  }
  ksl.Call(f_draw_set_alpha, 1);
  int32_t d = 0;
  if (control && ksl.Call(f_keyboard_check, kKeyPadMinus).Truth()) d = -1;
  if (control && ksl.Call(f_keyboard_check, kKeyPadPlus).Truth()) d = 1;
  if (d != 0) ksl.self[v_log_pos] = ksl.Call(f_clamp, ksl.self[v_log_pos].Get() + ksl::Value(d), 0, size - 1);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(draw_trace_log) {
  ksl.self[v_draw_trace_log] = ksl.Method(ksl_Script_draw_trace_log, ksl.self.Object());
  return ksl::Value();
}
