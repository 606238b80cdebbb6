// obj_bunker_display, Create and user event 0: a wheel of the lock rests on the first word and
// turns through all of them; each completed turn moves it on one word in the turn's direction,
// past either end round to the other.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_bunker_words);
KV_VARIABLE(icon);
KV_VARIABLE(max_icon);
KV_VARIABLE(scroll);
KV_VARIABLE(scroll_dir);
KV_VARIABLE(max_scroll);
KV_FUNCTION(array_length);

namespace {

constexpr int32_t kScrollSteps = 12;  // frames of one turn

}  // namespace

KV_OBJECT_EVENT(obj_bunker_display, Create, 0) {
  auto& self = ksl.self;
  self[v_icon] = 0;
  self[v_max_icon] = ksl.Call(f_array_length, ksl.global[v_g_bunker_words].Get()).Real() - 1;
  self[v_scroll] = 0;
  self[v_scroll_dir] = 1;
  self[v_max_scroll] = kScrollSteps;
}

KV_OBJECT_EVENT(obj_bunker_display, Other, 10) {
  auto& self = ksl.self;
  self[v_icon] += self[v_scroll_dir].Get();
  if (self[v_icon].Get() < ksl::Value(0)) self[v_icon] = self[v_max_icon].Get();
  if (self[v_icon].Get() > self[v_max_icon].Get()) self[v_icon] = 0;
}
