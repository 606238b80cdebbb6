// __typeset_class_font(name, type): the font record. Constructing one registers it in
// __typeset_font_data under its name at once (replacing any entry of that name), then creates
// its members in their fixed order. Its one shared method, copy_to, lives in the constructor's
// static struct, so a record's own members are only its data.
#include "game/text/TypesetGlyphs.h"

KV_GLOBAL(__typeset_font_data);
KV_VARIABLE(name);
KV_VARIABLE(type);
KV_VARIABLE(path);
KV_VARIABLE(glyphs_map);
KV_VARIABLE(glyphs_array);
KV_VARIABLE(glyph_min);
KV_VARIABLE(glyph_max);
KV_VARIABLE(space_width);
KV_VARIABLE(mapstring);
KV_VARIABLE(separation);
KV_VARIABLE(msdf_range);
KV_VARIABLE(xscale);
KV_VARIABLE(yscale);
KV_VARIABLE(scale_dist);
KV_VARIABLE(style_regular);
KV_VARIABLE(style_bold);
KV_VARIABLE(style_italic);
KV_VARIABLE(style_bold_italic);
KV_VARIABLE(copy_to);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(variable_struct_get_names);
KV_FUNCTION(variable_struct_get);
KV_FUNCTION(variable_struct_set);

KV_DECLARE_SCRIPT(__typeset_font_copy_to);

KV_SCRIPT(__typeset_class_font) {
  ksl::Value record = ksl::NewStruct();
  KVObjectBase* statics = ksl.Statics().Object();
  if (statics != nullptr) {
    ksl::Scope shared(statics);
    if (shared[v_copy_to].Get().IsUndefined()) shared[v_copy_to] = ksl.Method(ksl_Script___typeset_font_copy_to);
    record.Object()->prototype = statics;
  }
  ksl.Call(f_ds_map_set, ksl.global[v___typeset_font_data].Get(), args[0], record);
  ksl::Scope font(record.Object());
  const ksl::Value none;
  font[v_name] = args[0];
  font[v_type] = args[1];
  font[v_path] = none;
  font[v_glyphs_map] = none;
  font[v_glyphs_array] = none;
  font[v_glyph_min] = 32;
  font[v_glyph_max] = 32;
  font[v_space_width] = none;
  font[v_mapstring] = none;
  font[v_separation] = none;
  font[v_msdf_range] = none;
  font[v_xscale] = 1;
  font[v_yscale] = 1;
  font[v_scale_dist] = 1;
  font[v_style_regular] = none;
  font[v_style_bold] = none;
  font[v_style_italic] = none;
  font[v_style_bold_italic] = none;
  return record;
}

// copy_to(target), with self the record: every member but "name" and "type" assigned to the
// target as it is (the glyph map and arrays are then shared, not copied).
KV_SCRIPT(__typeset_font_copy_to) {
  ksl::Value self;
  RValue_FromObject(self.Raw(), ksl.self.Object());
  ksl::Value names = ksl.Call(f_variable_struct_get_names, self);
  for (int32_t i = 0; i < typeset::Length(names); ++i) {
    ksl::Value member = typeset::Element(names, i);
    if (member == ksl::Value("name") || member == ksl::Value("type")) continue;
    ksl.Call(f_variable_struct_set, args[0], member, ksl.Call(f_variable_struct_get, self, member));
  }
  return ksl::Value();
}
