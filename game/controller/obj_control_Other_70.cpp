// obj_control, the console service's asynchronous answers: a leaderboard download fills the
// same table as the store's, and the account events are traced (a login also posts the user's
// display name with their entries). Video events, which carry no id, are ignored.
#include "game/controller/Leaderboard.h"

KV_VARIABLE(lb_req);
KV_VARIABLE(lb_first_req);
KV_VARIABLE(lb_loading_time);
KV_VARIABLE(async_load);
KV_GLOBAL(g_switch_ID);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(string);
KV_FUNCTION(is_string);
KV_FUNCTION(switch_leaderboard_get_scores);
KV_FUNCTION(switch_leaderboard_post_common_data);
KV_FUNCTION(switch_error_show_os_code);
KV_FUNCTION(switch_accounts_get_nickname);

KV_DECLARE_SCRIPT(trace);

using ksl::Value;

namespace {

constexpr int32_t kLeaderboardAnswer = 2002;
constexpr int32_t kAccountEvent = 7001;

Value Answer(ksl::Context& ksl, const Value& key) {
  return ksl.Call(f_ds_map_find_value, ksl::BuiltInVariable(v_async_load), key);
}

void LeaderboardAnswer(ksl::Context& ksl) {
  auto& s = ksl.self;
  const bool first = s[v_lb_first_req].Get().Truth();
  const int32_t count = Answer(ksl, "numentries").Int();
  for (int32_t i = 0; i < count && i < controller::kLeaderboardRows; ++i) {
    const Value index = ksl.Call(f_string, i);
    Value name = Answer(ksl, Value("player") + index);
    // Names are shown as plain text; anything but text shows as the unknown name.
    if (!ksl.Call(f_is_string, name).Truth() || name == Value("")) name = "?????";
    controller::SetLeaderboardRow(ksl, first ? i + 1 : i, name, Answer(ksl, Value("rank") + index), Answer(ksl, Value("score") + index));
  }
  if (first) {
    s[v_lb_first_req] = false;
    s[v_lb_req] = ksl.Call(f_switch_leaderboard_get_scores, ksl.global[v_g_switch_ID].Get(), 0, 0, 1);
  } else {
    s[v_lb_loading_time] = 0;
  }
}

void AccountEvent(ksl::Context& ksl) {
  const Value status = Answer(ksl, "status");
  if (status == Value("user_logged_in")) {
    const Value error = Answer(ksl, "error");
    if (error != Value(0)) {
      ksl.Call(ksl_Script_trace, "log in failed");
      ksl.Call(f_switch_error_show_os_code, error);
    } else {
      ksl.Call(ksl_Script_trace, Value("user logged in: ") + ksl.Call(f_string, Answer(ksl, "userid")));
      const Value user = ksl.global[v_g_switch_ID].Get();
      ksl.Call(f_switch_leaderboard_post_common_data, user, ksl.Call(f_switch_accounts_get_nickname, user));
    }
  }
  if (status == Value("user_logged_out")) ksl.Call(ksl_Script_trace, "user logged out");
  if (status == Value("user_disconnected")) ksl.Call(ksl_Script_trace, "user disconnected");
}

}  // namespace

KV_OBJECT_EVENT(obj_control, Other, 70) {
  const Value id = Answer(ksl, "id");
  if (id == Value(kLeaderboardAnswer) && Answer(ksl, "error") == Value(0)) LeaderboardAnswer(ksl);
  if (id == Value(kAccountEvent)) AccountEvent(ksl);
}
