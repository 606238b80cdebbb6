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

// Closes the speech-bubble tooltip.
KV_STAND_IN(tooltip_clear);
// The speech-bubble tooltip of the game controller.
KV_STAND_IN(show_tooltip);

// The unlock popup (no popup is made: noone) and the journal's closing.
KV_SCRIPT(show_unlocked_popup) {
  ksl::LogCall("show_unlocked_popup", args);
  return -4;
}
KV_STAND_IN(journal_close);

// The panel drawer that the buttons, bubbles and tooltips call.
KV_STAND_IN(draw_tooltip);
KV_STAND_IN(draw_speech_bubble);

// The tooltip's buttons and the inventory's info panel.
KV_STAND_IN(create_tooltip_btn);
KV_STAND_IN(draw_inventory_info);
