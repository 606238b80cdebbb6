// write_die_data(file, die): one line of an open text file describing the die: colour, value,
// side, nest, anchoring and stamina origin (a debugging aid).
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(alignment);
KV_VARIABLE(nest);
KV_VARIABLE(anchored);
KV_VARIABLE(from_stamina);
KV_FUNCTION(file_text_write_real);
KV_FUNCTION(file_text_writeln);

KV_SCRIPT(write_die_data) {
  const ksl::Value file = args[0];
  ksl::Value fields[6];
  ksl.With(args[1], [&] {
    const ksl::Name* names[6] = {&v_color, &v_value, &v_alignment, &v_nest, &v_anchored, &v_from_stamina};
    for (int32_t i = 0; i < 6; ++i) fields[i] = ksl.self[*names[i]].Get();
  });
  for (const ksl::Value& field : fields) ksl.Call(f_file_text_write_real, file, field);
  ksl.Call(f_file_text_writeln, file);
  return ksl::Value();
}
