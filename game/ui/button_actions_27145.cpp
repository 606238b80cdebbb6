// Button actions: the language and autosave switches of the options, and the title menu's credits
// and second leaderboard page.
#include "game/items/ItemRecord.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_language);
KV_GLOBAL(arr_languages_enabled);
KV_GLOBAL(g_autosave_enabled);
KV_GLOBAL(full_credits);
KV_VARIABLE(init);
KV_VARIABLE(fadeout_dest);
KV_VARIABLE(lb_anim_timer);
KV_VARIABLE(lb_anim_state);
KV_FUNCTION(array_length);

KV_DECLARE_SCRIPT(gtxt_init);

using ksl::Value;

namespace button_actions {
namespace {

constexpr int32_t kLeaderboardToDetail = 2;

}  // namespace

// 139: Move from the leaderboard page 207 to page 205 (leaderboard animation state 2).
Flow Type139(ksl::Context& ksl) {
  ksl.With(buttons::kObjMenu, [&] {
    ksl.self[v_lb_anim_timer] = 0;
    ksl.self[v_lb_anim_state] = kLeaderboardToDetail;
  });
  return Flow::kGoOn;
}

// 181: Start the credits from the title menu.
Flow Type181(ksl::Context& ksl) {
  ksl.global[v_full_credits] = false;
  ksl.With(buttons::kObjMenu, [&] { ksl.self[v_fadeout_dest] = buttons::kRoomCredits; });
  return Flow::kGoOn;
}

// 197: Switch to the next offered language.
Flow Type197(ksl::Context& ksl) {
  auto& g = ksl.global;
  const Value offered = g[v_arr_languages_enabled].Get();
  const int32_t n = ksl.Call(f_array_length, offered).Int();
  if (n <= 0) return Flow::kGoOn;
  // After the last language comes the first; a language that is not offered steps to the first.
  int32_t next = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (items::At(offered, i) == g[v_g_language].Get()) {
      next = i + 1;
      break;
    }
  }
  if (next >= n) next = 0;
  g[v_g_language] = items::At(offered, next);
  ksl.Call(ksl_Script_gtxt_init);
  ksl.self[v_init] = false;
  return Flow::kGoOn;
}

// 189: Switch autosaving on or off.
Flow Type189(ksl::Context& ksl) {
  ksl.global[v_g_autosave_enabled] = !ksl.global[v_g_autosave_enabled].Get().Truth();
  ksl.self[v_init] = false;
  return Flow::kGoOn;
}

}  // namespace button_actions
