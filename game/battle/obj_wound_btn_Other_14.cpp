// obj_wound_btn, User event 4 (pointer leaves): the attack hint pointers (kind 84) close.
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(type);
KV_VARIABLE(inc);
KV_VARIABLE(time);
KV_VARIABLE(anim_speed);

using ksl::Value;

namespace {
using namespace assets;
constexpr int32_t kAttackHint = 84;
}  // namespace

KV_OBJECT_EVENT(obj_wound_btn, Other, 14) {
  ksl.With(kObjDialogPointer, [&] {
    auto& p = ksl.self;
    if (p[v_type].Get() == Value(kAttackHint) && p[v_inc].Get() != Value(-1)) {
      p[v_time] = Value(1) - p[v_anim_speed].Get();
      p[v_inc] = -1;
    }
  });
}
