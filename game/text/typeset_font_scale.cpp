// typeset_font_scale(font, x factor, y factor): scales the glyph geometry in place (x offset,
// y offset, width, height, advance) and keeps the product of all factors in xscale and yscale,
// with scale_dist the length of that vector. Texture coordinates stay.
#include "game/text/TypesetGlyphs.h"

KV_GLOBAL(__typeset_font_data);
KV_VARIABLE(xscale);
KV_VARIABLE(yscale);
KV_VARIABLE(scale_dist);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(point_distance);

KV_DECLARE_SCRIPT(__typeset_error);

KV_SCRIPT(typeset_font_scale) {
  const ksl::Value fonts = ksl.global[v___typeset_font_data];
  if (!ksl.Call(f_ds_map_exists, fonts, args[0]).Truth()) {
    ksl.Call(ksl_Script___typeset_error, "Font \"", args[0], "\" not found");
    return ksl::Value();
  }
  const ksl::Value record = ksl.Call(f_ds_map_find_value, fonts, args[0]);
  const ksl::Value x = args[1], y = args[2];
  ksl::Scope font(record.Object());
  font[v_xscale] = font[v_xscale] * x;
  font[v_yscale] = font[v_yscale] * y;
  font[v_scale_dist] = ksl.Call(f_point_distance, 0, 0, font[v_xscale].Get(), font[v_yscale].Get());
  using namespace typeset;
  const std::pair<GlyphSlot, bool> scaled[] = {
      {kGlyphXOffset, true}, {kGlyphYOffset, false}, {kGlyphWidth, true}, {kGlyphHeight, false}, {kGlyphAdvance, true}};
  for (const ksl::Value& glyph : AllGlyphs(ksl, record)) {
    for (const auto& [slot, horizontal] : scaled) SetElement(glyph, slot, Element(glyph, slot) * (horizontal ? x : y));
  }
  return ksl::Value();
}
