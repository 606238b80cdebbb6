// Least stand-ins of the tooltips, prompts and UI text functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(options_active);
KV_STAND_IN(draw_options_labels);
KV_STAND_IN(draw_submenu_names);
KV_STAND_IN(adjust_journal_btn_width);
KV_STAND_IN(stt_ok);
KV_STAND_IN(lang_ok);
KV_STAND_IN(diff_ok);

// The unlock popup (no popup is made: noone) and the journal's closing.
KV_SCRIPT(show_unlocked_popup) {
  ksl::LogCall("show_unlocked_popup", args);
  return -4;
}
KV_STAND_IN(journal_close);

// The inventory's info panel.
KV_STAND_IN(draw_inventory_info);
