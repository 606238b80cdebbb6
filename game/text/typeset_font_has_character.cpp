// typeset_font_has_character(font, character): array form, whether the code lies within
// glyph_min..glyph_max (a hole inside counts as present); map form, whether the map has it.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(glyphs_array);
KV_VARIABLE(glyphs_map);
KV_VARIABLE(glyph_min);
KV_VARIABLE(glyph_max);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ord);

KV_DECLARE_SCRIPT(__typeset_get_font_data);

KV_SCRIPT(typeset_font_has_character) {
  const ksl::Value code = ksl.Call(f_ord, args[1]);
  const ksl::Value record = ksl.Call(ksl_Script___typeset_get_font_data, args[0]);
  if (record.Object() == nullptr || record.Kind() != KIND_STRUCT) return false;
  ksl::Scope font(record.Object());
  if (!font[v_glyphs_array].Get().IsUndefined()) {
    return code >= font[v_glyph_min].Get() && code <= font[v_glyph_max].Get();
  }
  return ksl.Call(f_ds_map_exists, font[v_glyphs_map].Get(), code).Truth();
}
