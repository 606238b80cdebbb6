// draw_nameplate(x, y, text, [extra = 0], [margin = 8]): a dark pixel banner around a white text,
// its rows widening one pixel a side towards the centre line y (rows y and y + 1), with a grey
// inner border. `extra` 1 fills the notches of the two middle rows. The left dashes always draw
// solid, so under a lower draw alpha the left border stays while the rest fades.
#include <cmath>

#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(draw_get_alpha);
KV_FUNCTION(string_width);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_valign);
KV_FUNCTION(draw_text);

KV_DECLARE_SCRIPT(font_set);

using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kBlack = 0;
constexpr int32_t kGrey = 153 + 153 * 256 + 153 * 65536;
constexpr int32_t kWhite = 16777215;
constexpr int32_t kHalfRows = 10;

struct Plate {
  ksl::Context& ksl;
  Value alpha;
  void Rect(double left, double top, double width, double height, int32_t colour, const Value& a) const {
    ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, left, top, width, height, colour, a);
  }
  // The grey dashes three pixels inside a row's slanted ends.
  void Dashes(double left, double row, double width) const {
    Rect(left + 3, row, 3, 1, kGrey, 1);
    Rect(left + width - 6, row, 3, 1, kGrey, alpha);
  }
};

}  // namespace

KV_SCRIPT(draw_nameplate) {
  const double x = args[0].Real();
  const double y = args[1].Real();
  const Value text = args[2];
  const int32_t extra = args.Count() >= 4 ? args[3].Int() : 0;
  const double margin = args.Count() >= 5 ? args[4].Real() : 8;
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  const double w = ksl.Call(f_string_width, text).Real() + 2 * margin;
  const Plate p{ksl, ksl.Call(f_draw_get_alpha)};
  p.Rect(x - 4, y, w + 8, 2, kBlack, p.alpha);
  for (int32_t i = 0; i < kHalfRows + extra; ++i) {
    const double wi = w + 2 * i, li = x - i;
    const double top = y + i - kHalfRows, bottom = y + kHalfRows - i + 1;
    const double e = i == kHalfRows ? 1 : 0;
    const bool dashed = std::abs(kHalfRows - i) <= kHalfRows - 2;
    p.Rect(li + e, top, wi - 2 * e, 1, kBlack, p.alpha);
    if (dashed) p.Dashes(li, top, wi);
    p.Rect(li + e, bottom, wi - 2 * e, 1, kBlack, p.alpha);
    if (dashed) p.Dashes(li, bottom, wi);
    if (std::abs(kHalfRows - i) == kHalfRows - 3) {
      p.Rect(li + 4, top - 1, wi - 8, 2, kGrey, p.alpha);
      p.Rect(li + 4, bottom, wi - 8, 2, kGrey, p.alpha);
    }
  }
  ksl.Call(f_draw_set_colour, kWhite);
  ksl.Call(f_draw_set_halign, 0);
  ksl.Call(f_draw_set_valign, 0);
  ksl.Call(f_draw_text, x + margin, y - 6, text);
  return Value();
}
