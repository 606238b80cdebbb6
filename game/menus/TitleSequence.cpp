// The drawing helpers the title sequence's events share.
#include "game/menus/TitleSequence.h"

#include <algorithm>

// Thin wrappers that read the instance's or the runtime's state and draw at once. Both drawing
// helpers take film coordinates from DrawFilm, on its 480-wide surface.
KV_VARIABLE(os_type);
KV_VARIABLE(click_countdown);
KV_VARIABLE(str_input);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_valign);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_text);
KV_FUNCTION(array_get);
KV_FUNCTION(sprite_exists);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);

namespace title {

bool Desktop() {
  const double os = ksl::BuiltInVariable(v_os_type).Real();
  return os == 0 || os == 1 || os == 6;
}

// One sprite, the one Fill stretches, stands for the whole set.
bool HasPictures(ksl::Context& ksl) { return ksl.Call(f_sprite_exists, kSprFill).Truth(); }

void Fill(ksl::Context& ksl, double x, double y, double w, double h, uint32_t colour, double alpha) {
  ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, x, y, w, h, double(colour), alpha);
}

void DrawSkipHint(ksl::Context& ksl, double y) {
  // Solid until 30 steps remain, then fading: 15 steps left give 0.5.
  const double alpha = std::min(1.0, ksl.self[v_click_countdown].Get().Real() / 30);
  const ksl::Value hint = ksl.Call(f_array_get, ksl.self[v_str_input].Get(), 2);
  ksl.Call(f_draw_set_halign, 2);  // fa_right
  ksl.Call(f_draw_set_valign, 0);  // fa_top
  ksl.Call(ksl_Script_font_set, 3);
  // 464 is the text's right edge, 16 pixels inside the film's width.
  ksl.Call(ksl_Script_draw_text_outline, 464, y, double(kBlack), double(kBlack), hint);
  ksl.Call(f_draw_set_alpha, alpha);
  ksl.Call(f_draw_set_colour, double(kWhite));
  ksl.Call(f_draw_text, 464, y, hint);
  // Alpha goes back to 1 for later draws; the font, colour and alignment stay as set here.
  ksl.Call(f_draw_set_alpha, 1);
}

}  // namespace title
