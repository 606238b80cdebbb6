// obj_dialog_pointer, Create and Destroy: a tiny line's panel starts sliding in with no button;
// its creator fills position, headline, text and conversation in the same step, so the button is
// made one step later. The panel takes its button with it, so that no stray next button can move
// a later conversation on.
#include "game/tutorial/Tutorial.h"
#include "game/ui/Buttons.h"

KV_VARIABLE(text);
KV_VARIABLE(headline);
KV_VARIABLE(inc);
KV_VARIABLE(anim_speed);
KV_VARIABLE(time);
KV_VARIABLE(character_hint);
KV_VARIABLE(button);
KV_VARIABLE(button_y);
KV_VARIABLE(alarm);
KV_FUNCTION(instance_destroy);

using namespace tutorial;

KV_OBJECT_EVENT(obj_dialog_pointer, Create, 0) {
  auto& s = ksl.self;
  s[v_text] = "";
  s[v_headline] = "";
  s[v_inc] = 1;
  s[v_anim_speed] = 0.05;
  s[v_time] = s[v_anim_speed].Get();
  s[v_character_hint] = false;
  s[v_button] = -1;
  s[v_button_y] = buttons::Room() == kRoomTown ? 46 : 62;
  s[v_alarm][0] = 1;
}

KV_OBJECT_EVENT(obj_dialog_pointer, Destroy, 0) {
  const ksl::Value button = ksl.self[v_button].Get();
  if (Live(ksl, button)) ksl.Call(f_instance_destroy, button);
}
