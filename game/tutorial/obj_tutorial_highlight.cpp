// obj_tutorial_highlight: one rectangle a tutorial line talks about. The conversation box draws it
// bright under the veil; the object holds the rectangle, runs its border's clock (a run of the
// border's frames, then a pause) and frees the capture surface the drawing made for it.
#include "game/tutorial/Tutorial.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(type);
KV_VARIABLE(surf);
KV_VARIABLE(frame);
KV_VARIABLE(anim_speed);
KV_VARIABLE(idle_delay);
KV_VARIABLE(max_idle_delay);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_free);

using ksl::Value;

namespace {
constexpr int32_t kBorderFrames = 8;
}  // namespace

KV_OBJECT_EVENT(obj_tutorial_highlight, Create, 0) {
  auto& s = ksl.self;
  s[v_width] = 0;
  s[v_height] = 0;
  s[v_type] = 0;
  s[v_surf] = -1;
  s[v_frame] = 0;
  s[v_anim_speed] = 4;
  s[v_idle_delay] = 0;
  s[v_max_idle_delay] = 60;
  s[v_x] -= 2;
  s[v_y] -= 2;
}

KV_OBJECT_EVENT(obj_tutorial_highlight, Step, 0) {
  auto& s = ksl.self;
  if (s[v_idle_delay].Get().Truth()) {
    s[v_idle_delay] -= 1;
  } else if (s[v_frame].Get() < Value(kBorderFrames) * s[v_anim_speed].Get()) {
    s[v_frame] += 1;
  } else {
    s[v_frame] = 0;
    s[v_idle_delay] = s[v_max_idle_delay].Get();
  }
}

KV_OBJECT_EVENT(obj_tutorial_highlight, Destroy, 0) {
  const Value surf = ksl.self[v_surf].Get();
  if (surf.IsNumber() && surf >= Value(0) && ksl.Call(f_surface_exists, surf).Truth()) ksl.Call(f_surface_free, surf);
}
