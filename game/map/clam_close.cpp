// clam_close(): the clam of the hero's room (if any) shows itself shut once its trade is over.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(open);

KV_DECLARE_SCRIPT(find_current_room);

namespace {

constexpr int32_t kClam = 19;

}  // namespace

KV_SCRIPT(clam_close) {
  const ksl::Value clam = ksl.Call(ksl_Script_find_current_room, kClam);
  if (clam.Real() >= 0) ksl.Instances(clam.Int())[v_open] = true;
  return ksl::Value();
}
