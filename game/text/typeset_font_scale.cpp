// typeset_font_scale(font, x factor, y factor): scales the glyph geometry in place (x offset,
// y offset, width, height, advance) and keeps the product of all factors in xscale and yscale,
// with scale_dist the length of that vector. Texture coordinates stay.
#include "game/text/TypesetGlyphs.h"

KV_VARIABLE(xscale);
KV_VARIABLE(yscale);
KV_VARIABLE(scale_dist);
KV_FUNCTION(point_distance);


KV_SCRIPT(typeset_font_scale) {
  const ksl::Value record = typeset::RegisteredFont(ksl, args[0]);
  if (record.IsUndefined()) return ksl::Value();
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
