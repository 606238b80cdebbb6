/*
 * Lays out a text with the engine's own scripts, draws the resulting model once and turns chosen
 * pixels of the target into a text file. RunElement builds the struct that the layout and the draw
 * script both take, and DrawText hands that one struct to each in turn. DrawTextAndReadBack
 * samples the target only after that draw, so its points must be in the coordinates of the target
 * current at the call.
 */
#include "tests/game/text/TypesetRunDrawing.h"

KV_DECLARE_SCRIPT(__typeset_class_model);
KV_DECLARE_SCRIPT(__typeset_model_draw);
KV_VARIABLE(text);
KV_VARIABLE(starting_font);
KV_VARIABLE(starting_colour);
KV_VARIABLE(line_height_max);
KV_VARIABLE(wrap_max_width);
KV_VARIABLE(wrap_max_height);
KV_VARIABLE(__page);
KV_VARIABLE(xscale);
KV_VARIABLE(yscale);
KV_VARIABLE(origin_x);
KV_VARIABLE(origin_y);
KV_VARIABLE(angle);
KV_VARIABLE(msdf_feather_thickness);
KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_getpixel_ext);
KV_FUNCTION(shader_set);
KV_FUNCTION(shader_reset);
KV_FUNCTION(shader_get_uniform);
KV_FUNCTION(shader_set_uniform_f);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);

namespace game_test {

ksl::Value RunElement(const char* text, const char* font, double wrapWidth) {
  ksl::Value element = ksl::NewStruct();
  ksl::Scope e(element.Object());
  e[v_text] = text;
  e[v_starting_font] = font;
  e[v_starting_colour] = 0xFFFFFF;
  e[v_line_height_max] = -1;
  e[v_wrap_max_width] = wrapWidth;
  e[v_wrap_max_height] = -1;
  e[v___page] = 0;
  e[v_xscale] = 1;
  e[v_yscale] = 1;
  e[v_origin_x] = 0;
  e[v_origin_y] = 0;
  e[v_angle] = 0;
  e[v_msdf_feather_thickness] = 1;
  return element;
}

void DrawText(ksl::Context& ksl, const char* text, const char* font, int32_t shader) {
  ksl::Value element = RunElement(text, font);
  const ksl::Value model = ksl.Call(ksl_Script___typeset_class_model, element, "run");
  ksl.Call(f_draw_clear, 0x000000);
  ksl.Call(f_shader_set, shader);
  // Both uniforms are written between the set and the reset. The draw script runs after the reset
  // and is handed only x, y and the element.
  ksl.Call(f_shader_set_uniform_f, ksl.Call(f_shader_get_uniform, shader, "u_vColourBlend"), 1, 1, 1, 1);
  ksl.Call(f_shader_set_uniform_f, ksl.Call(f_shader_get_uniform, shader, "u_vFog"), 0, 0, 0, 0);
  ksl.Call(f_shader_reset);
  {
    ksl::Value x = 10, y = 10, result;
    // The script takes bare pointers into these values, so x, y and element must stay alive until
    // it returns, and the count passed below must match this array.
    RValue* draw[3] = {x.Raw(), y.Raw(), element.Raw()};
    ksl_Script___typeset_model_draw(model.Object(), ksl.other.Object(), result.Raw(), 3, draw);
  }
}

void DrawTextAndReadBack(ksl::Context& ksl, const char* text, const char* font, int32_t shader, const RunPoint* points,
                         int32_t count) {
  DrawText(ksl, text, font, shader);
  const ksl::Value file = ksl.Call(f_file_text_open_write, "pixels.txt");
  for (int32_t i = 0; i < count; ++i) {
    // A space follows each colour, the last one too. A count of 0 leaves an empty file.
    ksl.Call(f_file_text_write_string, file, ksl.Call(f_string, ksl.Call(f_draw_getpixel_ext, points[i].x, points[i].y)));
    ksl.Call(f_file_text_write_string, file, " ");
  }
  ksl.Call(f_file_text_close, file);
}

}  // namespace game_test
