// typeset_glyph_set(font, character, property, value, [relative]): sets (or, relative, adds to)
// one slot of a glyph in place, so every holder of the glyph sees it. The character "all" (or
// the keyword value -3) changes every glyph of the font, holes skipped, and answers undefined;
// one glyph answers its new value. A property outside 0..11 is reported.
#include "game/text/TypesetGlyphs.h"

KV_FUNCTION(ord);

KV_DECLARE_SCRIPT(__typeset_error);

namespace {
constexpr double kKeywordAll = -3;
}

KV_SCRIPT(typeset_glyph_set) {
  const bool relative = args.Count() > 4 && !args[4].IsUndefined() ? args[4].Truth() : false;
  const ksl::Value record = typeset::RegisteredFont(ksl, args[0]);
  if (record.IsUndefined()) return ksl::Value();
  const int32_t property = args[2].Int();
  if (property < 0 || property >= typeset::kGlyphSlotCount) {
    ksl.Call(ksl_Script___typeset_error, "Glyph property ", args[2], " is not one of 0 to 11");
    return ksl::Value();
  }
  const ksl::Value value = args[3];
  const bool all = (args[1].IsNumber() && args[1].Real() == kKeywordAll) || args[1] == ksl::Value("all");
  if (all) {
    for (const ksl::Value& glyph : typeset::AllGlyphs(ksl, record)) {
      typeset::SetElement(glyph, property, relative ? typeset::Element(glyph, property) + value : value);
    }
    return ksl::Value();
  }
  const ksl::Value glyph = typeset::FindGlyph(ksl, record, ksl.Call(f_ord, args[1]).Real());
  if (!typeset::IsArray(glyph)) {
    ksl.Call(ksl_Script___typeset_error, "Character \"", args[1], "\" not found for font \"", args[0], "\"");
    return ksl::Value();
  }
  const ksl::Value updated = relative ? typeset::Element(glyph, property) + value : value;
  typeset::SetElement(glyph, property, updated);
  return updated;
}
