// The null model: what an element without anything to lay out draws and asks. It answers every
// model query with an empty value, draws nothing, holds no pages and is never cached; one lives
// for the whole run.
#include "game/text/TypesetRecords.h"

// Builds one record whose method members are bound to a few small scripts that return undefined,
// zero, false, an empty array or a zero box. The element's model lookup falls back on the shared
// null model, so its callers can read fields and call queries without testing for a missing model
// first. The scripts defined here neither read nor write the record, so its fields keep the values
// the constructor gives them.
KV_VARIABLE(flushed);
KV_VARIABLE(valign);
KV_VARIABLE(uses_standard_font);
KV_VARIABLE(uses_msdf_font);
KV_VARIABLE(quad_effects);
KV_VARIABLE(draw);
KV_VARIABLE(flush);
KV_VARIABLE(reset);
KV_VARIABLE(get_bbox);
KV_VARIABLE(get_width);
KV_VARIABLE(get_height);
KV_VARIABLE(get_page_array);
KV_VARIABLE(get_pages);
KV_VARIABLE(get_wrapped);
KV_VARIABLE(get_line_count);
KV_VARIABLE(get_ltrb_array);
KV_VARIABLE(get_page_width);
KV_VARIABLE(get_page_height);
KV_VARIABLE(left);
KV_VARIABLE(top);
KV_VARIABLE(right);
KV_VARIABLE(bottom);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_FUNCTION(array_create);

KV_DECLARE_SCRIPT(__typeset_null_model_nothing);
KV_DECLARE_SCRIPT(__typeset_null_model_zero);
KV_DECLARE_SCRIPT(__typeset_null_model_false);
KV_DECLARE_SCRIPT(__typeset_null_model_get_bbox);
KV_DECLARE_SCRIPT(__typeset_null_model_get_page_array);
KV_DECLARE_SCRIPT(__typeset_model_get_ltrb_array);

KV_SCRIPT(__typeset_class_null_model) {
  // get_ltrb_array is bound to a model script that is not defined among the null scripts below.
  ksl::Value model = typeset::NewRecord(ksl, {{&v_draw, ksl_Script___typeset_null_model_nothing},
                                              {&v_flush, ksl_Script___typeset_null_model_nothing},
                                              {&v_reset, ksl_Script___typeset_null_model_nothing},
                                              {&v_get_bbox, ksl_Script___typeset_null_model_get_bbox},
                                              {&v_get_width, ksl_Script___typeset_null_model_zero},
                                              {&v_get_height, ksl_Script___typeset_null_model_zero},
                                              {&v_get_page_array, ksl_Script___typeset_null_model_get_page_array},
                                              {&v_get_pages, ksl_Script___typeset_null_model_zero},
                                              {&v_get_wrapped, ksl_Script___typeset_null_model_false},
                                              {&v_get_line_count, ksl_Script___typeset_null_model_zero},
                                              {&v_get_ltrb_array, ksl_Script___typeset_model_get_ltrb_array},
                                              {&v_get_page_width, ksl_Script___typeset_null_model_zero},
                                              {&v_get_page_height, ksl_Script___typeset_null_model_zero}});
  ksl::Scope m(model.Object());
  // flush and reset are bound to the script that does nothing, so calling them leaves this false
  // and the shared record stays usable.
  m[v_flushed] = false;
  m[v_valign] = 0;
  // The element's draw reads both font flags before it checks for the null model; false for both
  // means no shader is set, no uniforms are sent and no reset follows.
  m[v_uses_standard_font] = false;
  m[v_uses_msdf_font] = false;
  m[v_quad_effects] = 0;
  return model;
}

KV_SCRIPT(__typeset_null_model_nothing) { return ksl::Value(); }
KV_SCRIPT(__typeset_null_model_zero) { return 0; }
KV_SCRIPT(__typeset_null_model_false) { return false; }
// A new array on each call, so a caller that writes into its result does not change what the next
// one gets.
KV_SCRIPT(__typeset_null_model_get_page_array) { return ksl.Call(f_array_create, 0); }

// Ignores its arguments: the box lies at 0, 0 wherever the element is drawn, and has no corner
// points x0 to y3.
KV_SCRIPT(__typeset_null_model_get_bbox) {
  ksl::Value box = ksl::NewStruct();
  ksl::Scope b(box.Object());
  for (const ksl::Name* member : {&v_left, &v_top, &v_right, &v_bottom, &v_width, &v_height}) b[*member] = 0;
  return box;
}
