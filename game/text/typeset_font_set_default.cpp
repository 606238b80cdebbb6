// typeset_font_set_default(font): the font that text starts in; the name is not looked up.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(__typeset_default_font);
KV_FUNCTION(is_string);

KV_DECLARE_SCRIPT(__typeset_init);
KV_DECLARE_SCRIPT(__typeset_error);

KV_SCRIPT(typeset_font_set_default) {
  ksl.Call(ksl_Script___typeset_init);
  if (ksl.Call(f_is_string, args[0]).Truth()) {
    ksl.global[v___typeset_default_font] = args[0];
    return ksl::Value();
  }
  ksl.Call(ksl_Script___typeset_error,
           "The default font should be defined using its name as a string.\n(Input was an invalid datatype)");
  return ksl::Value();
}
