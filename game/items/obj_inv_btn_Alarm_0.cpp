// obj_inv_btn, alarm 0: the starting gem comes back into the gem slot, with a hint bubble, and the
// greed merchant's payoff pointers go.
#include "game/items/SlotButton.h"

KV_VARIABLE(text);
KV_VARIABLE(payoff);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(inv_push_starting_weapon);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(gtxt);

KV_OBJECT_EVENT(obj_inv_btn, Alarm, 0) {
  items::PlaySound(ksl, 57);
  ksl.Call(ksl_Script_inv_push_starting_weapon);
  const ksl::Value bubble = ksl.Call(ksl_Script_instance_create, 121, 198, slot_button::kObjSpeechBubble);
  const ksl::Value text = ksl.Call(ksl_Script_gtxt, 957);
  ksl.With(bubble, [&] { ksl.self[v_text] = text; });
  ksl.With(slot_button::kObjGreedPointer, [&] {
    if (ksl.self[v_payoff].Get().Truth()) ksl.Call(f_instance_destroy);
  });
}
