// typeset_font_set_style_family(regular, bold, italic, bold italic): every registered font of
// the four gets the same four style names (a non-string argument leaves that style undefined);
// names of fonts that are not registered are passed over.
#include "game/text/TypesetGlyphs.h"

KV_GLOBAL(__typeset_font_data);
KV_VARIABLE(style_regular);
KV_VARIABLE(style_bold);
KV_VARIABLE(style_italic);
KV_VARIABLE(style_bold_italic);
KV_FUNCTION(is_string);
KV_FUNCTION(ds_map_find_value);

KV_SCRIPT(typeset_font_set_style_family) {
  ksl::Value family[4];
  for (int32_t i = 0; i < 4; ++i) {
    if (ksl.Call(f_is_string, args[i]).Truth()) family[i] = args[i];
  }
  const ksl::Value fonts = ksl.global[v___typeset_font_data];
  for (const ksl::Value& name : family) {
    const ksl::Value record = ksl.Call(f_ds_map_find_value, fonts, name);
    if (record.Kind() != KIND_STRUCT || record.Object() == nullptr) continue;
    ksl::Scope font(record.Object());
    font[v_style_regular] = family[0];
    font[v_style_bold] = family[1];
    font[v_style_italic] = family[2];
    font[v_style_bold_italic] = family[3];
  }
  return ksl::Value();
}
