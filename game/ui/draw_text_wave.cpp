// draw_text_wave(_, _, text, _): the text at the calling instance's place, its characters on a
// shallow arch: each 1.5 - 8h(1 - h) pixels below y, h its place in the text (0..1].
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(draw_text_wave);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(string_length);
KV_FUNCTION(string_char_at);
KV_FUNCTION(string_width);
KV_FUNCTION(draw_text);

KV_SCRIPT(draw_text_wave) {
  const ksl::Value text = args[2];
  ksl::Value prefix = "";
  for (int32_t i = 1; i <= ksl.Call(f_string_length, text).Int(); ++i) {
    const ksl::Value c = ksl.Call(f_string_char_at, text, i);
    const double h = i / ksl.Call(f_string_length, text).Real();
    const double w = ksl.Call(f_string_width, prefix).Real();
    const double raise = 8 * h - 8 * h * h - 1.5;
    ksl.Call(f_draw_text, ksl.self[v_x].Get().Real() + w, ksl.self[v_y].Get().Real() - raise, c);
    prefix = prefix + c;
  }
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(draw_text_wave) {
  ksl.self[v_draw_text_wave] = ksl.Method(ksl_Script_draw_text_wave, ksl.self.Object());
  return ksl::Value();
}
