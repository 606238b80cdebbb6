// Least stand-ins of what the menus still call and is not built yet: each records its call and
// answers undefined unless said otherwise; its owner replaces it in place.
#include "game/menus/Menus.h"

KV_STAND_IN(pause_resume);
// The button on the bottom bar of a battle screen.
KV_STAND_IN(create_bottom_bar_btn);
// Shows or hides the bottom bar of the map's trading.
KV_STAND_IN(toggle_bottom_bar);
// The map camera's placing of the view-relative interface, and a leaderboard row's drawing.
KV_STAND_IN(set_camera);
KV_STAND_IN(draw_leaderboard_row);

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
