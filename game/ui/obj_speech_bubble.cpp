// obj_speech_bubble: a short hint that grows in, stays 100 steps and shrinks away; its creator
// sets `text` (and `parent_btn` when it belongs to a button) after making it.
#include "game/ui/Buttons.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(text);
KV_VARIABLE(time);
KV_VARIABLE(inc);
KV_VARIABLE(speech_bubble_width);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_owner);
KV_VARIABLE(speech_bubble_speed);
KV_VARIABLE(parent_btn);
KV_VARIABLE(alarm);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(string_width);
KV_FUNCTION(min);

KV_DECLARE_SCRIPT(draw_tooltip);

namespace {
ksl::Value Speed() { return buttons::Field(buttons::kObjControl, v_speech_bubble_speed).Get(); }
}  // namespace

KV_OBJECT_EVENT(obj_speech_bubble, Create, 0) {
  auto& s = ksl.self;
  s[v_text] = "";
  s[v_time] = Speed();
  s[v_inc] = 1;
  s[v_speech_bubble_width] = -1;
  s[v_speech_bubble_button] = -1;
  s[v_speech_bubble_owner] = -1;
  s[v_parent_btn] = -1;
  s[v_alarm][0] = 100;
}

KV_OBJECT_EVENT(obj_speech_bubble, Alarm, 0) { ksl.Call(f_event_user, 0); }

// Start shrinking, from the top whatever the growth had reached.
KV_OBJECT_EVENT(obj_speech_bubble, Other, 10) {
  ksl.self[v_inc] = -1;
  ksl.self[v_time] = ksl::Value(1) - Speed();
}

KV_OBJECT_EVENT(obj_speech_bubble, Step, 0) {
  auto& s = ksl.self;
  if (s[v_time].Get() > ksl::Value(0) && s[v_time].Get() < ksl::Value(1)) {
    s[v_time] += Speed() * s[v_inc].Get();
    if (s[v_inc].Get() < ksl::Value(0) && s[v_time].Get() <= ksl::Value(0)) ksl.Call(f_instance_destroy);
  }
  if (s[v_speech_bubble_width].Get() == ksl::Value(-1)) {
    s[v_speech_bubble_width] = ksl.Call(f_min, 114, ksl.Call(f_string_width, s[v_text].Get()) + ksl::Value(20));
  }
}

KV_OBJECT_EVENT(obj_speech_bubble, Draw, 0) {
  ksl.Call(ksl_Script_draw_tooltip, ksl.self[v_x].Get(), ksl.self[v_y].Get(), "", ksl.self[v_text].Get(), 3);
}
