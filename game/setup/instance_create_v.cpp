// instance_create_v(x, y, obj, values...): instance_create that hands the further values to the
// new instance's Create event, through g_ct_argument (the values) and g_ct_count (their number).
// The two globals are the caller's again when the call returns: undefined at the top level, and
// the outer call's values when a Create event makes instances of its own this way.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(instance_create_v);
KV_GLOBAL(g_ct_argument);
KV_GLOBAL(g_ct_count);
KV_DECLARE_SCRIPT(instance_create);

namespace {

// Puts back the caller's values on every way out, a script error included.
class CreateArguments {
 public:
  explicit CreateArguments(ksl::Context& ksl)
      : ksl_(ksl), argument_(ksl.global[v_g_ct_argument].Get()), count_(ksl.global[v_g_ct_count].Get()) {}
  ~CreateArguments() {
    ksl_.global[v_g_ct_argument] = argument_;
    ksl_.global[v_g_ct_count] = count_;
  }
  CreateArguments(const CreateArguments&) = delete;
  CreateArguments& operator=(const CreateArguments&) = delete;

 private:
  ksl::Context& ksl_;
  ksl::Value argument_;
  ksl::Value count_;
};

}  // namespace

KV_SCRIPT(instance_create_v) {
  CreateArguments callers(ksl);
  const int32_t n = args.Count() - 3;
  ksl.global[v_g_ct_argument] = ksl::Value();
  ksl.global[v_g_ct_count] = n;
  for (int32_t i = 0; i < n; ++i) ksl.global[v_g_ct_argument][i] = args[i + 3];
  return ksl.Call(ksl_Script_instance_create, args[0], args[1], args[2]);
}

KV_GLOBAL_SCRIPT(instance_create_v) {
  ksl.self[v_instance_create_v] = ksl.Method(ksl_Script_instance_create_v, ksl.self.Object());
  return ksl::Value();
}
