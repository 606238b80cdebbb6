// Least stand-ins of the platform services functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

// The platform achievements, which the battle rules call.
KV_STAND_IN(award_achievement);
KV_STAND_IN(increase_steam_stat);

// The savers' Create events take their parameters through `instance_create_v`: until the
// positional saver is built, it records what it was handed (the count, then the argument array).
KV_GLOBAL(g_ct_argument);
KV_GLOBAL(g_ct_count);

KV_OBJECT_EVENT(obj_save_bak, Create, 0) {
  ksl::LogCall("obj_save_bak Create", ksl.global[v_g_ct_count].Get(), ksl.global[v_g_ct_argument].Get());
}

// The positional saver's Step starts reading the file named by load_filename, and its
// asynchronous save/load event applies what was read: until then both record what they saw.
KV_VARIABLE(load_filename);

KV_OBJECT_EVENT(obj_save_bak, Step, 0) { ksl::LogCall("obj_save_bak Step", ksl.self[v_load_filename].Get()); }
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
// A statistic of the store (or of "stats.ini" on the console), and its new value.
KV_STAND_IN(get_steam_stat);
KV_STAND_IN(set_steam_stat);
