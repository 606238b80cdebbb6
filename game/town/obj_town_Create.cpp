// obj_town, Create: the town screen's one controller starts with no window open and its
// animations at rest; at the story's three elevator moments a new hero 0 opens the quest board at
// once (at the very first one hero 2 takes over).
#include <initializer_list>

#include "game/town/TownScreen.h"

KV_GLOBAL(g_town_window_bump);
KV_GLOBAL(quest_intro_played);
KV_GLOBAL(skip_elevator_promt);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_character_class);
KV_VARIABLE(building_bg_x);
KV_VARIABLE(building_bg_y);
KV_VARIABLE(building_bg_width);
KV_VARIABLE(building_bg_height);
KV_VARIABLE(scroll_time);
KV_VARIABLE(scroll_speed);
KV_VARIABLE(appear_time);
KV_VARIABLE(appear_inc);
KV_VARIABLE(appear_speed);
KV_VARIABLE(char_switch_time);
KV_VARIABLE(char_switch_speed);
KV_VARIABLE(char_switch_inc);
KV_VARIABLE(shopkeep_x_offset_def);
KV_VARIABLE(shopkeep_x_offset);
KV_VARIABLE(char_x_offset);
KV_VARIABLE(shopkeep_x_lerp_rate);
KV_VARIABLE(shopkeep_alpha);
KV_VARIABLE(shopkeep_alpha_rate);
KV_VARIABLE(quest_a);
KV_VARIABLE(quest_rate);
KV_VARIABLE(sold_out_max);
KV_VARIABLE(sold_out_anim);
KV_VARIABLE(corrupting_timer);
KV_VARIABLE(corrupting_track_enabled);
KV_VARIABLE(town_corruption_underway);
KV_VARIABLE(chibi_time);
KV_VARIABLE(surf);
KV_VARIABLE(char_surf);
KV_VARIABLE(nameplate_state);
KV_VARIABLE(nameplate_timer);
KV_VARIABLE(nameplate_tween);
KV_VARIABLE(ycam);
KV_VARIABLE(ycam_dest);
KV_VARIABLE(ycam_mid);
KV_VARIABLE(ycam_real);
KV_VARIABLE(ycam_mouse_hover_enabled);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(toggle_building);
KV_DECLARE_SCRIPT(select_character);

using ksl::Value;
using namespace town;

KV_OBJECT_EVENT(obj_town, Create, 0) {
  auto& s = ksl.self;
  ksl.global[v_g_town_window_bump] = 0;
  s[v_building_bg_x] = 126;
  s[v_building_bg_y] = 68;
  s[v_building_bg_width] = 170;
  s[v_building_bg_height] = 0;
  // Step resizes the window only while this is above 0, using start_height and target_height,
  // which are not set here.
  s[v_scroll_time] = 0;
  s[v_scroll_speed] = 0.1;
  // Step moves this only strictly between 0 and 1, so 1 rests fully open; falling to 0 closes the
  // window through user event 1.
  s[v_appear_time] = 1;
  s[v_appear_inc] = 1;
  s[v_appear_speed] = 0.06;
  s[v_char_switch_time] = 0;
  s[v_char_switch_speed] = 0.05;
  s[v_char_switch_inc] = 1;
  s[v_shopkeep_x_offset_def] = 100;
  // Each draw divides the offset by 1.5 (100, 66.7, 44.4). The keeper is drawn at 275 + offset and
  // 183 - offset wide, so its right edge stays at 458.
  s[v_shopkeep_x_offset] = s[v_shopkeep_x_offset_def].Get();
  s[v_char_x_offset] = s[v_shopkeep_x_offset_def].Get();
  s[v_shopkeep_x_lerp_rate] = 1.5;
  s[v_shopkeep_alpha] = 0;
  s[v_shopkeep_alpha_rate] = 0.1;
  s[v_sold_out_max] = 12;
  // Starting at the maximum counts as already played: Step advances it only below 12, and Draw
  // shows frame 12 / 3 = 4.
  s[v_sold_out_anim] = s[v_sold_out_max].Get();
  s[v_chibi_time] = 0;
  s[v_surf] = -1;
  s[v_char_surf] = -1;
  // The camera rests until the first room start places it (the backdrop reads it every frame).
  for (const ksl::Name* field : {&v_ycam, &v_ycam_dest, &v_ycam_mid, &v_ycam_real}) s[*field] = 0;
  s[v_ycam_mouse_hover_enabled] = false;
  // User event 3 only sets this to true, so it has to start false here.
  s[v_town_corruption_underway] = false;
  // Runs after the frame fields are set, because on the map it adds to the height it finds.
  ksl.Call(f_event_user, 0);
  ksl.global[v_quest_intro_played] = -1;
  ksl.global[v_skip_elevator_promt] = false;
  const Value qp = ksl.global[v_g_quest_progression].Get();
  const bool boardMoment = qp == Value(1000) || qp == Value(10000) || qp == Value(20000);
  if (boardMoment && ksl.global[v_g_character_class].Get() == Value(0)) {
    ksl.Call(ksl_Script_toggle_building, kElevator);
    if (qp == Value(1000)) ksl.Call(ksl_Script_select_character, 2, Value());
  }
  // Draw advances this only above 0: the old keeper darkens up to 30, the new one emerges up to
  // 60, then it becomes -1.
  s[v_corrupting_timer] = 0;
  s[v_corrupting_track_enabled] = true;
  s[v_nameplate_state] = 0;
  // Draw GUI tests this for equality with 30 while counting up, so a start above 30 would skip the
  // arrival plate.
  s[v_nameplate_timer] = 0;
  s[v_nameplate_tween] = 0;
  // Below 1, a conversation makes each draw add the rate once and take it twice, a net fade of
  // 0.05.
  s[v_quest_a] = 1;
  s[v_quest_rate] = 0.05;
}
