// The record of a finished challenge run: the packed score goes to the leaderboard (its upload
// bookkeeping on the controller), the run counters, the best and the average gold to the
// platform statistics, the achievement of a win, the progress is saved and the run's save file
// deleted so the finished run cannot be continued.
#include <algorithm>
#include <cmath>

#include "game/scenes/RunEnd.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_character_class);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(challenge_mode_victory);
KV_VARIABLE(os_type);
KV_VARIABLE(leaderboard_score);
KV_FUNCTION(ini_open);
KV_FUNCTION(ini_close);
KV_FUNCTION(switch_save_data_commit);
KV_FUNCTION(event_user);
KV_FUNCTION(file_delete);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(leaderboard_push_score);
KV_DECLARE_SCRIPT(award_achievement);
KV_DECLARE_SCRIPT(increase_steam_stat);
KV_DECLARE_SCRIPT(get_steam_stat);
KV_DECLARE_SCRIPT(set_steam_stat);
KV_DECLARE_SCRIPT(challenge_mode_has_save);

namespace run_end {
namespace {

using ksl::Value;

constexpr int32_t kConsoleOs = 21;  // the platform that keeps its statistics in "stats.ini"

// A figure of the run; 0 when the run never set it.
double Number(const Value& v) { return v.IsNumber() ? v.Real() : 0; }

}  // namespace

double PackedScore(double hero, double gold, double floor) {
  return hero + 10 * std::min(gold, kMostGold) + 10000 * floor;
}

double AverageScore(const Value& average, const Value& runs, double gold) {
  // A store that counted nothing gives no runs to divide by: the run's gold is the mean.
  if (!runs.IsNumber() || !(runs.Real() >= 1)) return gold;
  const double n = runs.Real();
  const double before = average.IsNumber() ? average.Real() : 0;
  return std::floor((before * (n - 1) + gold) / n);
}

void RecordChallengeRun(ksl::Context& ksl, bool victory) {
  auto& g = ksl.global;
  const double hero = Number(g[v_g_character_class].Get());
  const double gold = Number(g[v_g_gold].Get());
  const Value score = PackedScore(hero, gold, victory ? kWonFloor : Number(g[v_g_dungeon_floor].Get()));
  ksl.self[v_leaderboard_score] = score;
  ksl.With(buttons::kObjControl, [&] { ksl.Call(ksl_Script_leaderboard_push_score, score); });
  if (victory) {
    g[v_challenge_mode_victory] = true;
    ksl.Call(ksl_Script_award_achievement, "CHALLENGE_MODE");
  }
  const bool console = ksl::BuiltInVariable(v_os_type) == Value(kConsoleOs);
  if (console) ksl.Call(f_ini_open, "stats.ini");
  ksl.Call(ksl_Script_increase_steam_stat, "CHALLENGE_RUNS");
  ksl.Call(ksl_Script_increase_steam_stat, ksl.Call(f_string, hero) + Value("_RUNS"));
  if (victory) ksl.Call(ksl_Script_increase_steam_stat, "CHALLENGE_WINS");
  const Value best = ksl.Call(ksl_Script_get_steam_stat, "HIGHEST_SCORE");
  if (!best.IsNumber() || Value(gold) > best) ksl.Call(ksl_Script_set_steam_stat, "HIGHEST_SCORE", gold);
  const Value runs = ksl.Call(ksl_Script_get_steam_stat, "CHALLENGE_RUNS");
  ksl.Call(ksl_Script_set_steam_stat, "AVERAGE_SCORE",
           AverageScore(ksl.Call(ksl_Script_get_steam_stat, "AVERAGE_SCORE"), runs, gold));
  if (console) {
    ksl.Call(f_ini_close);
    ksl.Call(f_switch_save_data_commit);
  }
  ksl.With(buttons::kObjControl, [&] { ksl.Call(f_event_user, 2); });
  if (ksl.Call(ksl_Script_challenge_mode_has_save).Truth()) ksl.Call(f_file_delete, "default/challengerun.hlm");
}

}  // namespace run_end
