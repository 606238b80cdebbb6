// update_leaderboard(reload_stats), run on the controller: empties the table's
// rows, reloads the player's statistics when asked, and asks the store for the
// board of g_leaderboard_mode (0 the top rows, 1 friends, 2 the rows around the
// player). The answers fill the rows in the controller's platform-service
// event.
#include "game/controller/Leaderboard.h"
#include "game/save/Save.h"
#include "game/save/Store.h"

KV_VARIABLE(lb_names);
KV_VARIABLE(lb_ranks);
KV_VARIABLE(lb_scores);
KV_VARIABLE(lb_chars);
KV_VARIABLE(lb_floors);
KV_VARIABLE(lb_stats);
KV_VARIABLE(lb_req);
KV_VARIABLE(lb_first_req);
KV_GLOBAL(g_leaderboard_mode);
KV_GLOBAL(g_switch_ID);
KV_FUNCTION(ini_open);
KV_FUNCTION(ini_close);
KV_FUNCTION(switch_leaderboard_get_scores);
KV_DECLARE_SCRIPT(get_steam_stat);

namespace {

constexpr int32_t kRequestRows = 7;
constexpr int32_t kModeTop = 0;
constexpr int32_t kModeFriends = 1;
constexpr const char* kShownStats[] = {"CHALLENGE_RUNS", "CHALLENGE_WINS", "HIGHEST_SCORE", "AVERAGE_SCORE",
                                       "0_RUNS",         "1_RUNS",         "2_RUNS",        "3_RUNS"};

void ReloadStats(ksl::Context& ksl) {
  if (save::OnConsole()) ksl.Call(f_ini_open, save::kStatsFile);
  for (int32_t i = 0; i < controller::kLeaderboardRows; ++i) {
    ksl.self[v_lb_stats][i] = ksl.Call(ksl_Script_get_steam_stat, kShownStats[i]);
  }
  if (save::OnConsole()) ksl.Call(f_ini_close);
}

ksl::Value Request(ksl::Context& ksl, int32_t mode) {
  if (save::OnConsole()) {
    const int32_t kind = mode == kModeTop ? 2 : mode == kModeFriends ? 3 : 0;
    return ksl.Call(f_switch_leaderboard_get_scores, ksl.global[v_g_switch_ID].Get(), 0, kind, kRequestRows);
  }
  if (mode == kModeTop) return save::StoreCall(ksl, "steam_download_scores", save::kBoardName, 1, kRequestRows);
  if (mode == kModeFriends) return save::StoreCall(ksl, "steam_download_friends_scores", save::kBoardName);
  const double half = kRequestRows / 2.0;
  return save::StoreCall(ksl, "steam_download_scores_around_user", save::kBoardName, -half, half);
}

}  // namespace

KV_SCRIPT(update_leaderboard) {
  const bool reload = args.Count() > 0 && args[0].Truth();
  // The menu and the tabs call it from their own scope: the table is the controller's.
  ksl.With(save::kObjControl, [&] {
    auto& s = ksl.self;
    for (int32_t i = 0; i < controller::kLeaderboardRows; ++i) {
      s[v_lb_names][i] = "-";
      s[v_lb_scores][i] = -1;
      s[v_lb_ranks][i] = -1;
      s[v_lb_chars][i] = -1;
      s[v_lb_floors][i] = -1;
      if (reload) s[v_lb_stats][i] = -1;
    }
    if (reload) ReloadStats(ksl);
    s[v_lb_req] = Request(ksl, ksl.global[v_g_leaderboard_mode].Get().Int());
    s[v_lb_first_req] = true;
  });
  return ksl::Value();
}
