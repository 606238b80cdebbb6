// Least stand-ins of the save files, options and platform services functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(save_options);
KV_STAND_IN(save_datapoint);
KV_STAND_IN(load_datapoint);
KV_STAND_IN(get_save_method);
KV_STAND_IN(set_save_previews);

// The platform achievements and the run's save, which the battle rules call.
KV_STAND_IN(award_achievement);
KV_STAND_IN(increase_steam_stat);
KV_STAND_IN(save_game);

// read_items_data(container, entry): a stock entry into a container. Until saved items are
// unpacked, a plain item number (below 1000) is appended as it stands and a packed one is only
// recorded.
KV_DECLARE_SCRIPT(inv_push);

KV_SCRIPT(read_items_data) {
  ksl::LogCall("read_items_data", args);
  if (args[1].IsNumber() && args[1] < ksl::Value(1000)) ksl.Call(ksl_Script_inv_push, args[0], args[1]);
  return ksl::Value();
}

// The savers' Create events take their parameters through `instance_create_v`: until the savers
// are built, each records what it was handed (the count, then the argument array).
KV_GLOBAL(g_ct_argument);
KV_GLOBAL(g_ct_count);

KV_OBJECT_EVENT(obj_save, Create, 0) {
  ksl::LogCall("obj_save Create", ksl.global[v_g_ct_count].Get(), ksl.global[v_g_ct_argument].Get());
}

KV_OBJECT_EVENT(obj_save_bak, Create, 0) {
  ksl::LogCall("obj_save_bak Create", ksl.global[v_g_ct_count].Get(), ksl.global[v_g_ct_argument].Get());
}

// Each saver's Step starts reading the file named by load_filename, and its asynchronous
// save/load event applies what was read: until then both record what they saw.
KV_VARIABLE(load_filename);

KV_OBJECT_EVENT(obj_save, Step, 0) { ksl::LogCall("obj_save Step", ksl.self[v_load_filename].Get()); }
KV_OBJECT_EVENT(obj_save_bak, Step, 0) { ksl::LogCall("obj_save_bak Step", ksl.self[v_load_filename].Get()); }
KV_OBJECT_EVENT(obj_save, Other, 72) { ksl::LogCall("obj_save Async", ksl::Arguments(0, nullptr)); }
KV_OBJECT_EVENT(obj_save_bak, Other, 72) { ksl::LogCall("obj_save_bak Async", ksl::Arguments(0, nullptr)); }

// The platform store's extension functions while no store extension is bound: the store is not
// initialised, asks for nothing and takes nothing.
KV_SCRIPT(steam_initialised) {
  ksl::LogCall("steam_initialised", args);
  return false;
}
KV_STAND_IN(steam_update);
KV_SCRIPT(steam_is_screenshot_requested) {
  ksl::LogCall("steam_is_screenshot_requested", args);
  return false;
}
KV_STAND_IN(steam_send_screenshot);
// The date-and-time stamp that names saves and screenshots.
KV_SCRIPT(date_current_filename) {
  ksl::LogCall("date_current_filename", args);
  return "0000.00.00 00:00";
}

// Whether a challenge run is saved (the continue button shows only then).
KV_STAND_IN(challenge_mode_has_save);

// The store's download of the entries around the player: no request is made while no store
// extension is bound, so the answer is -1 and nothing arrives.
KV_SCRIPT(steam_download_scores_around_user) {
  ksl::LogCall("steam_download_scores_around_user", args);
  return -1;
}
// The store's score upload, the same while unbound: no request id, no answer.
KV_SCRIPT(steam_upload_score) {
  ksl::LogCall("steam_upload_score", args);
  return -1;
}
