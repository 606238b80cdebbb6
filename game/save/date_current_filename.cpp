// date_current_filename(): the stamp that names saves and screenshots, "yyyy.mm.dd hh:mm" in the
// runtime's time zone.
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(date_current_datetime);
KV_FUNCTION(date_get_year);
KV_FUNCTION(date_get_month);
KV_FUNCTION(date_get_day);
KV_FUNCTION(date_get_hour);
KV_FUNCTION(date_get_minute);
KV_DECLARE_SCRIPT(string_lpad);

KV_SCRIPT(date_current_filename) {
  const ksl::Value t = ksl.Call(f_date_current_datetime);
  auto pad = [&](const ksl::Name& part, int32_t width) {
    return ksl.Call(ksl_Script_string_lpad, ksl.Call(part, t), "0", width);
  };
  return pad(f_date_get_year, 4) + "." + pad(f_date_get_month, 2) + "." + pad(f_date_get_day, 2) + " " +
         pad(f_date_get_hour, 2) + ":" + pad(f_date_get_minute, 2);
}
