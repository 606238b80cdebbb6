// obj_pilot: a figure thrown up and to the left that falls back, skids to a stop on the line 198
// and freezes on frame 20 of its animation once that has played through. The engine's motion
// step moves it by hspeed and vspeed after each Step.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(hspeed);
KV_VARIABLE(vspeed);
KV_VARIABLE(y);
KV_VARIABLE(depth);
KV_VARIABLE(image_speed);
KV_VARIABLE(image_index);

namespace {
constexpr double kGround = 198;
constexpr double kGravity = 0.2;
constexpr int32_t kRestingFrame = 20;
}  // namespace

KV_OBJECT_EVENT(obj_pilot, Create, 0) {
  ksl.self[v_vspeed] = -5;
  ksl.self[v_hspeed] = -2;
  ksl.self[v_depth] = 4;
}

KV_OBJECT_EVENT(obj_pilot, Step, 0) {
  ksl.self[v_vspeed] += kGravity;
  if (ksl.self[v_y].Get() > ksl::Value(kGround)) {
    ksl.self[v_vspeed] = 0;
    ksl.self[v_hspeed] = ksl.self[v_hspeed].Get().Real() / 2;
  }
}

KV_OBJECT_EVENT(obj_pilot, Other, 7) {
  ksl.self[v_image_speed] = 0;
  ksl.self[v_image_index] = kRestingFrame;
}
