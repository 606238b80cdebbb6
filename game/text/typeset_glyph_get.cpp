// typeset_glyph_get(font, character, property): one slot (0..11) of a glyph of a registered
// font. An unregistered font, a character the font lacks (outside its array as well) and a
// property outside 0..11 are reported, with an undefined result.
#include "game/text/TypesetGlyphs.h"

KV_FUNCTION(ord);

KV_DECLARE_SCRIPT(__typeset_error);

KV_SCRIPT(typeset_glyph_get) {
  const ksl::Value record = typeset::RegisteredFont(ksl, args[0]);
  if (record.IsUndefined()) return ksl::Value();
  const double code = ksl.Call(f_ord, args[1]).Real();
  const ksl::Value glyph = typeset::FindGlyph(ksl, record, code);
  if (!typeset::IsArray(glyph)) {
    ksl.Call(ksl_Script___typeset_error, "Character \"", args[1], "\" not found for font \"", args[0], "\"");
    return ksl::Value();
  }
  const int32_t property = args[2].Int();
  if (property < 0 || property >= typeset::kGlyphSlotCount) {
    ksl.Call(ksl_Script___typeset_error, "Glyph property ", args[2], " is not one of 0 to 11");
    return ksl::Value();
  }
  return typeset::Element(glyph, property);
}
