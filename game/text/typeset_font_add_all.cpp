// typeset_font_add_all(): registers every font asset from index 0 up to the first index without
// one (at most 9999), except the fonts the runtime made while the game ran: their names begin
// with "__newfont" (only the first 9 characters count).
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(font_exists);
KV_FUNCTION(font_get_name);
KV_FUNCTION(string_copy);

KV_DECLARE_SCRIPT(__typeset_init);
KV_DECLARE_SCRIPT(typeset_font_add);

namespace {
constexpr int32_t kFontIndexLimit = 9999;
}

KV_SCRIPT(typeset_font_add_all) {
  ksl.Call(ksl_Script___typeset_init);
  for (int32_t i = 0; i < kFontIndexLimit; ++i) {
    if (!ksl.Call(f_font_exists, i).Truth()) break;
    const ksl::Value name = ksl.Call(f_font_get_name, i);
    if (ksl.Call(f_string_copy, name, 1, 9) != ksl::Value("__newfont")) ksl.Call(ksl_Script_typeset_font_add, name);
  }
  return ksl::Value();
}
