// obj_menu (the main menu room's controller): Create, Alarm 0 (the first page), Game Start and
// Room End. Its Step, Draw and Draw End live in their own files.
#include "game/menus/MenuController.h"
#include "game/menus/Menus.h"

KV_VARIABLE(spawn_timer);
KV_VARIABLE(menu_timer);
KV_VARIABLE(menu_wait_challenge);
KV_VARIABLE(attract_countdown_def);
KV_VARIABLE(attract_countdown);
KV_VARIABLE(fadeout_dest);
KV_VARIABLE(fadeout_timer);
KV_VARIABLE(fadeout_pos);
KV_VARIABLE(fadein_white);
KV_VARIABLE(fadein_alpha);
KV_VARIABLE(demo_exiting);
KV_VARIABLE(lb_anim_state);
KV_VARIABLE(lb_anim_timer);
KV_VARIABLE(lb_anim_timer_max);
KV_VARIABLE(lb_anim_fade_timer_max);
KV_VARIABLE(lb_page_timer);
KV_VARIABLE(lb_page_timer_max);
KV_VARIABLE(lb_char_delay);
KV_VARIABLE(online_service_initialized);
KV_VARIABLE(DIP_is_enabled);
KV_VARIABLE(DIP_dialog_num);
KV_VARIABLE(DEBUG_dialog_test_enabled);
KV_VARIABLE(highlight_glow_timer);
KV_VARIABLE(alarm);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(challenge_mode_victory);
KV_GLOBAL(DIP_dialog_test);

KV_DECLARE_SCRIPT(game_init);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(menu_goto);

using namespace menus;

KV_OBJECT_EVENT(obj_menu, Create, 0) {
  auto& s = ksl.self;
  s[v_spawn_timer] = -1;
  s[v_menu_timer] = -1;
  s[v_menu_wait_challenge] = 30;
  s[v_attract_countdown_def] = 1500;
  s[v_attract_countdown] = s[v_attract_countdown_def].Get() + ksl::Value(5);
  s[v_fadeout_dest] = kFadeNone;
  s[v_fadeout_timer] = -1;
  s[v_fadeout_pos] = -1;
  s[v_fadein_white] = 0;
  s[v_fadein_alpha] = 1;
  s[v_demo_exiting] = false;
  s[v_lb_anim_state] = 0;
  s[v_lb_anim_timer] = 0;
  s[v_lb_anim_timer_max] = 17;
  s[v_lb_anim_fade_timer_max] = 13;
  s[v_lb_page_timer] = -1;
  s[v_lb_page_timer_max] = 10;
  s[v_lb_char_delay] = 3;
  s[v_online_service_initialized] = false;
  s[v_DIP_is_enabled] = false;
  s[v_DIP_dialog_num] = 0;
  s[v_DEBUG_dialog_test_enabled] = -1;
  // The pulse of the slot shown on the deletion page: its button's frame reads it every frame.
  s[v_highlight_glow_timer] = 0;
  s[v_alarm][0] = 1;
  ksl.Call(ksl_Script_instance_create, 0, 0, kObjMenuOverlay);
}

// The first page: the top page, or the leaderboard after a won challenge run, with the top page
// recorded as the one before it.
KV_OBJECT_EVENT(obj_menu, Alarm, 0) {
  if (ksl.global[v_challenge_mode_victory].Get().Truth()) {
    ksl.global[v_g_menu_current] = kPageTop;
    ksl.Call(ksl_Script_menu_goto, kPageLeaderboard);
  } else {
    ksl.global[v_g_menu_current] = -1;
    ksl.Call(ksl_Script_menu_goto, kPageTop);
  }
}

// Only a game that starts in this room boots here; the title room boots otherwise.
KV_OBJECT_EVENT(obj_menu, Other, 2) { ksl.Call(ksl_Script_game_init); }

KV_OBJECT_EVENT(obj_menu, Other, 5) { ksl.global[v_DIP_dialog_test] = false; }
