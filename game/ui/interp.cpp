// interp(frame, tick, target, span): the share of a span (in animation frames of six ticks)
// still left before the target frame begins, clamped to 0..1.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(interp);
KV_FUNCTION(clamp);

namespace {
constexpr double kTicksPerFrame = 6;
}  // namespace

KV_SCRIPT(interp) {
  const double left = (args[2].Real() - args[0].Real()) * kTicksPerFrame - args[1].Real();
  return ksl.Call(f_clamp, left / (args[3].Real() * kTicksPerFrame), 0, 1);
}

KV_GLOBAL_SCRIPT(interp) {
  ksl.self[v_interp] = ksl.Method(ksl_Script_interp, ksl.self.Object());
  return ksl::Value();
}
