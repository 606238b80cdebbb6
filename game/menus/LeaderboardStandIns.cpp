// Least stand-in of the options-and-statistics function that the leaderboard calls, until it is
// built: it records its call and empties the rows.
#include "game/menus/Menus.h"

KV_VARIABLE(lb_names);
KV_VARIABLE(lb_scores);
KV_VARIABLE(lb_ranks);
KV_VARIABLE(lb_chars);
KV_VARIABLE(lb_floors);
KV_VARIABLE(lb_stats);

// The leaderboard's refresh (the saves' statistics and the platform store): the controller's
// rows 0 to 7 are emptied and, when asked, its eight challenge statistics zeroed; nothing is
// asked of the store, so the rows stay empty.
KV_SCRIPT(update_leaderboard) {
  ksl::LogCall("update_leaderboard", args);
  const bool withStats = args.Count() > 0 && args[0].Truth();
  ksl.With(menus::kObjControl, [&] {
    auto& s = ksl.self;
    for (int32_t row = 0; row < 8; ++row) {
      s[v_lb_names][row] = "-";
      for (const ksl::Name* field : {&v_lb_scores, &v_lb_ranks, &v_lb_chars, &v_lb_floors}) s[*field][row] = -1;
      if (withStats) s[v_lb_stats][row] = 0;
    }
  });
  return ksl::Value();
}
