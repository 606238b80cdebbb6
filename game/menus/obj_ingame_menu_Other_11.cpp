// obj_ingame_menu, User event 1: every button of the menu hidden and switched off.
#include "game/items/ItemRecord.h"
#include "game/menus/PauseMenu.h"

// Blanks the menu so that User event 0, which calls this first, can show the current page's
// buttons alone. Base buttons, submenu buttons and the single buttons all go through Hide, which
// passes over those that no longer exist.
KV_VARIABLE(base_btns);
KV_VARIABLE(submenu_btn);
KV_VARIABLE(return_btn);
KV_VARIABLE(back_btn);
KV_VARIABLE(left_btn);
KV_VARIABLE(right_btn);
KV_VARIABLE(to_town_yes);
KV_VARIABLE(to_menu_yes);
KV_VARIABLE(to_town_no);
KV_VARIABLE(visible);
KV_VARIABLE(active);
KV_VARIABLE(tip_timer);

namespace {

using namespace pause_menu;
using ksl::Value;

void Hide(ksl::Context& ksl, const Value& button, bool tip = false) {
  if (!Live(ksl, button)) return;
  ksl.With(button, [&] {
    ksl.self[v_visible] = false;
    ksl.self[v_active] = false;
    // Asked for by the submenu buttons alone, so a tip count begun earlier does not carry over to
    // the next showing.
    if (tip) ksl.self[v_tip_timer] = 0;
  });
}

}  // namespace

KV_OBJECT_EVENT(obj_ingame_menu, Other, 11) {
  auto& s = ksl.self;
  const Value base = s[v_base_btns].Get();
  for (int32_t i = 0, n = Length(ksl, base); i < n; ++i) Hide(ksl, items::At(base, i));
  const Value subs = s[v_submenu_btn].Get();
  // A list of lists: the buttons of all submenus are hidden, so the page shown before need not be
  // known.
  for (int32_t i = 0, n = Length(ksl, subs); i < n; ++i) {
    const Value list = items::At(subs, i);
    for (int32_t j = 0, m = Length(ksl, list); j < m; ++j) Hide(ksl, items::At(list, j), true);
  }
  for (const ksl::Name* b : {&v_return_btn, &v_back_btn, &v_left_btn, &v_right_btn, &v_to_menu_yes, &v_to_town_yes,
                             &v_to_town_no}) {
    Hide(ksl, s[*b].Get());
  }
}
