// leaderboard_push_score(score), run on the controller: posts a finished challenge run's packed
// score (class + 10 gold + 10000 floor) and starts the controller's submission timer. The gold
// field holds three digits, so a run with 1000 gold or more is refused here rather than posted
// as a score that unpacks to another floor; the timer then reports the refusal.
#include "game/save/Store.h"

KV_VARIABLE(os_type);
KV_VARIABLE(lb_upload_ID);
KV_VARIABLE(lb_submitting_time);
KV_VARIABLE(lb_submitting_error);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_switch_ID);
KV_FUNCTION(switch_leaderboard_post_score);


namespace {

constexpr int32_t kOsSwitch = 21;
constexpr double kGoldLimit = 1000;  // the first gold total the score cannot hold

}  // namespace

KV_SCRIPT(leaderboard_push_score) {
  const ksl::Value score = args[0];
  auto& s = ksl.self;
  const bool refused = ksl.global[v_g_gold].Get() >= ksl::Value(kGoldLimit);
  if (!refused) {
    if (ksl::BuiltInVariable(v_os_type) == ksl::Value(kOsSwitch)) {
      ksl.Call(f_switch_leaderboard_post_score, ksl.global[v_g_switch_ID].Get(), 0, score);
    } else {
      s[v_lb_upload_ID] = save::StoreCall(ksl, "steam_upload_score", save::kBoardName, score);
    }
  }
  s[v_lb_submitting_time] = 1;
  s[v_lb_submitting_error] = refused ? 1 : 0;
  return ksl::Value();
}
