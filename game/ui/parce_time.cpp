// parce_time(steps): a duration of 60 steps a second as hh:mm:ss, the hours at least two digits
// and never capped; whole seconds only.
#include <cmath>

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(parce_time);
KV_FUNCTION(string);

namespace {
ksl::Value TwoDigits(ksl::Context& ksl, double n) {
  const ksl::Value digits = ksl.Call(f_string, n);
  return n < 10 ? ksl::Value("0") + digits : digits;
}
}  // namespace

KV_SCRIPT(parce_time) {
  const double t = args[0].Real();
  const double hours = std::floor(t / 216000);
  const double minutes = std::floor(t / 3600) - 60 * hours;
  const double seconds = std::floor(t / 60) - 60 * minutes - 3600 * hours;
  return TwoDigits(ksl, hours) + ksl::Value(":") + TwoDigits(ksl, minutes) + ksl::Value(":") +
         TwoDigits(ksl, seconds);
}

KV_GLOBAL_SCRIPT(parce_time) {
  ksl.self[v_parce_time] = ksl.Method(ksl_Script_parce_time, ksl.self.Object());
  return ksl::Value();
}
