// obj_dialog_pointer, Alarm 0: the line's next button, when the conversation gives the line one,
// below the panel's text; in front of a highlight's veil when one is up.
#include "game/tutorial/Tutorial.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_ACC_tutorial);
KV_VARIABLE(headline);
KV_VARIABLE(button_y);
KV_VARIABLE(buttons);
KV_VARIABLE(current_text);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(button);
KV_VARIABLE(depth);
KV_VARIABLE(gp_current_btn);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(create_btn);

using ksl::Value;
using namespace tutorial;

namespace {

// Whether the conversation's current line has a next button.
bool LineHasButton(ksl::Context& ksl) {
  bool has = false;
  ksl.With(kObjDialog, [&] {
    if (has) return;
    const Value line = ksl.self[v_current_text].Get();
    const Value lines = ksl.self[v_buttons].Get();
    if (line.IsUndefined() || line < Value(0)) return;
    RValue* entry = Array_TryElement(const_cast<RValue*>(lines.Raw()), line.Int());
    has = entry != nullptr && Value(entry).Truth();
  });
  return has;
}

}  // namespace

KV_OBJECT_EVENT(obj_dialog_pointer, Alarm, 0) {
  auto& s = ksl.self;
  if (s[v_headline].Get() == ksl.Call(ksl_Script_gtxt, kTextFirstBattleHeadline)) s[v_button_y] -= 7;
  if (LineHasButton(ksl)) {
    Value bx = s[v_x].Get() + Value(15), by = s[v_y].Get() + s[v_button_y].Get();
    Value type = kBtnNext;
    if (s[v_type].Get() == Value(kHintConversation)) {
      bx += 57;
      by += 16;
      if (ksl.global[v_g_ACC_tutorial].Get() == Value(2)) type = kBtnTwoPages;
    }
    const Value button = ksl.Call(ksl_Script_create_btn, bx, by, type);
    s[v_button] = button;
    ksl.With(button, [&] {
      ksl.self[v_depth] = -100;
      if (buttons::GamepadMode(ksl)) ksl.With(kObjControl, [&] { ksl.self[v_gp_current_btn] = button; });
    });
  }
  if (buttons::Exists(ksl, kObjTutorialHighlight)) {
    s[v_depth] = -105;
    const Value button = s[v_button].Get();
    if (Live(ksl, button)) ksl.With(button, [&] { ksl.self[v_depth] = -106; });
  }
}
