// draw_text_outline(x, y, outline, colour, text, [sep], [width]): text with a one-pixel outline,
// drawn eight times around the place in the outline colour, then once in the text colour (which
// the draw colour keeps afterwards).
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(draw_text_outline);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_text_ext);

namespace {
constexpr int32_t kOffsets[8][2] = {{1, 1}, {-1, -1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, 1}, {1, -1}};
}  // namespace

KV_SCRIPT(draw_text_outline) {
  const double x = args[0].Real(), y = args[1].Real();
  const ksl::Value separation = args.Count() > 5 ? args[5] : ksl::Value(-1);
  const ksl::Value width = args.Count() > 6 ? args[6] : ksl::Value(480);
  ksl.Call(f_draw_set_colour, args[2]);
  for (const auto& d : kOffsets) ksl.Call(f_draw_text_ext, x + d[0], y + d[1], args[4], separation, width);
  ksl.Call(f_draw_set_colour, args[3]);
  ksl.Call(f_draw_text_ext, x, y, args[4], separation, width);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(draw_text_outline) {
  ksl.self[v_draw_text_outline] = ksl.Method(ksl_Script_draw_text_outline, ksl.self.Object());
  return ksl::Value();
}
