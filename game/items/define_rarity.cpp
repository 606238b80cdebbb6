// define_rarity(w0, w1, ...): draws a rarity tier from percentage weights: the index of the weight
// a draw of 0..99 falls in, or undefined when it falls past their sum.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(define_rarity);
KV_FUNCTION(irandom);

KV_SCRIPT(define_rarity) {
  ksl::Value r = ksl.Call(f_irandom, 99);
  for (int32_t i = 0; i < args.Count(); ++i) {
    if (r < args[i]) return i;
    r = r - args[i];
  }
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(define_rarity) {
  ksl.self[v_define_rarity] = ksl.Method(ksl_Script_define_rarity, ksl.self.Object());
  return ksl::Value();
}
