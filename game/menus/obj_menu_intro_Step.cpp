// The title sequence's Step: the title intro timed by its music, the attract demo, the boot notice
// with the first-boot menu, the player's skip (a key at once, a click only with a second one
// within 90 steps), the fade out and the way to the main menu in room 1.
#include <initializer_list>

#include "game/menus/TitleSequence.h"
#include "game/menus/TitleDemo.h"
#include "game/music/Music.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(game_init_done);
KV_GLOBAL(DIP_intro_enabled);
KV_GLOBAL(intro_state);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_menu_previous);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_tutorial_beaten);
KV_GLOBAL(g_first_boot_done);
KV_GLOBAL(g_was_paused);
KV_GLOBAL(g_paused);
KV_VARIABLE(room);
KV_VARIABLE(state);
KV_VARIABLE(bootmenu_active);
KV_VARIABLE(init_countdown);
KV_VARIABLE(time_started);
KV_VARIABLE(timer_raw);
KV_VARIABLE(timer);
KV_VARIABLE(timer_s);
KV_VARIABLE(arr_panels);
KV_VARIABLE(intro_is_ending);
KV_VARIABLE(ending_fade);
KV_VARIABLE(click_countdown);
KV_VARIABLE(box_should_draw);
KV_VARIABLE(player_c);
KV_VARIABLE(submenu_index);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(room_goto);
KV_FUNCTION(audio_sound_get_track_position);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(mouse_check_button_pressed);
KV_FUNCTION(array_length);
KV_FUNCTION(array_get);
KV_FUNCTION(is_array);
KV_FUNCTION(variable_instance_get);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(bgm_play_once);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(get_sec);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(mouse_btn_pressed);
KV_DECLARE_SCRIPT(set_screenshake);
KV_DECLARE_SCRIPT(instance_create);

using ksl::Value;
using namespace title;

namespace {

constexpr int32_t kKeySpace = 32, kKeyEnter = 13, kKeyBackspace = 8;
constexpr int32_t kActionStart = 13, kActionSelect = 12;
constexpr double kMenuPage = 201;

void DestroyAll(ksl::Context& ksl, int32_t object) {
  ksl.With(Value(object), [&] { ksl.Call(f_instance_destroy); });
}

// The title intro: the music starts 30 steps in, and the clock follows its position smoothly.
bool IntroStep(ksl::Context& ksl) {
  auto s = ksl.self;
  DestroyAll(ksl, kObjBg);
  if (s[v_init_countdown].Get().Real() > 0) s[v_init_countdown] = s[v_init_countdown].Get().Real() - 1;
  if (s[v_time_started].Get().Real() < 0 && s[v_init_countdown].Get().Real() == 0) {
    ksl.Call(ksl_Script_bgm_play_once, kSndTitleMusic, 1);
    s[v_time_started] = ksl.Call(ksl_Script_get_sec);
  }
  bool exit = false;
  if (s[v_time_started].Get().Real() >= 0) {
    const Value voice = music::Var(v_player_c).Get();
    s[v_timer_raw] = ksl.Call(f_audio_sound_get_track_position, voice);
    double timer = s[v_timer].Get().Real();
    if (timer < 0) timer = 0;
    timer += (s[v_timer_raw].Get().Real() - timer) * 0.25;
    s[v_timer] = timer;
    if (!ksl.Call(f_audio_is_playing, voice).Truth()) exit = true;
  }
  const Value panels = s[v_arr_panels].Get();
  const Value end = ksl.Call(f_array_get, panels, ksl.Call(f_array_length, panels).Real() - 1);
  return exit || s[v_timer].Get().Real() > end.Real();
}

// A key skips at once; a click opens a window in which a second click skips.
void SkipInputs(ksl::Context& ksl) {
  auto s = ksl.self;
  const bool gamepad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  bool key = false;
  for (int32_t k : {kKeySpace, kKeyEnter, kKeyBackspace}) key |= ksl.Call(f_keyboard_check_pressed, k).Truth();
  if (key || (gamepad && ksl.Call(ksl_Script_input_pressed, kActionStart).Truth()) ||
      ksl.Call(ksl_Script_input_pressed, kActionSelect).Truth()) {
    ksl.Call(ksl_Script_sound_play, kSoundSkip);
    s[v_intro_is_ending] = true;
  }
  if (ksl.Call(ksl_Script_mouse_btn_pressed, 1).Truth() || (Desktop() && ksl.Call(f_mouse_check_button_pressed, 1).Truth())) {
    if (s[v_click_countdown].Get().Real() == 0) {
      ksl.Call(ksl_Script_sound_play, kSoundSkip);
      s[v_click_countdown] = kClickWindow;
    } else {
      ksl.Call(ksl_Script_sound_play, kSoundClick);
      s[v_intro_is_ending] = true;
    }
  }
  if (s[v_click_countdown].Get().Real() > 0) s[v_click_countdown] = s[v_click_countdown].Get().Real() - 1;
  title::DemoPortraitInput(ksl);
}

// The first-boot menu over the title: the controller and the pause menu on its first-boot page.
void FirstBootMenu(ksl::Context& ksl) {
  if (!buttons::Exists(ksl, kObjControl)) ksl.Call(ksl_Script_instance_create, 0, 0, kObjControl);
  if (buttons::Exists(ksl, kObjIngameMenu)) return;
  ksl.global[v_g_menu_previous] = kMenuPage;
  ksl.global[v_g_menu_current] = kMenuPage;
  ksl.global[v_g_tutorial_beaten] = false;
  ksl.global[v_g_first_boot_done] = 1;
  const Value menu = ksl.Call(ksl_Script_instance_create, 0, 0, kObjIngameMenu);
  ksl.With(menu, [&] {
    ksl.global[v_g_menu_previous] = kMenuPage;
    ksl.self[v_submenu_index] = 2;
    // The menu's pages come from its own Create.
    const Value pages = ksl.Call(f_variable_instance_get, menu, "submenus");
    if (ksl.Call(f_is_array, pages).Truth()) ksl.global[v_g_menu_current] = ksl.Call(f_array_get, pages, 2);
    ksl.Call(f_event_user, 1);
  });
  ksl.global[v_g_was_paused] = false;
  ksl.global[v_g_paused] = true;
}

// The fade out after a skip; a skip during the first logo shows the second one while it fades.
bool EndingFade(ksl::Context& ksl) {
  auto s = ksl.self;
  const double timer = s[v_timer].Get().Real();
  if (!s[v_intro_is_ending].Get().Truth() || timer <= 0.5) return false;
  const double fade = s[v_ending_fade].Get().Real() + 0.02;
  s[v_ending_fade] = fade;
  if (timer < 3 && s[v_timer_s].Get().Real() == 0) s[v_timer_s] = 3.2 - timer;
  ksl.Call(ksl_Script_bgm_stop);
  return fade >= 1;
}

void Leave(ksl::Context& ksl) {
  ksl.Call(ksl_Script_bgm_stop);
  if (ksl.global[v_intro_state].Get() == Value(kStateNotice)) ksl.global[v_intro_state] = kStateIntro;
  ksl.Call(f_room_goto, kRoomMenu);
  ksl.Call(ksl_Script_set_screenshake, 0, 0);
}

}  // namespace

KV_OBJECT_EVENT(obj_menu_intro, Step, 0) {
  auto s = ksl.self;
  if (ksl::BuiltInVariable(v_room) != Value(kRoomIntro)) {
    ksl.Call(f_instance_destroy);
    return;
  }
  const bool enabled = ksl.global[v_DIP_intro_enabled].Get().Truth();
  const bool skipAll = ksl.global[v_intro_state].Get() == Value(kStateSkip);
  if (!enabled || !ksl.global[v_game_init_done].Get().Truth() || skipAll) {
    ksl.global[v_game_init_done] = true;
    if (!enabled || skipAll) {
      ksl.Call(f_room_goto, kRoomMenu);
      return;
    }
  }
  if (!s[v_bootmenu_active].Get().Truth()) DestroyAll(ksl, kObjControl);
  bool exit = false;
  const Value state = s[v_state].Get();
  if (state == Value(kStateIntro)) exit = IntroStep(ksl);
  if (state == Value(kStateDemo)) exit = title::DemoStep(ksl);
  if (!s[v_intro_is_ending].Get().Truth() && !s[v_bootmenu_active].Get().Truth()) SkipInputs(ksl);
  if (s[v_state].Get() == Value(kStateNotice) &&
      (s[v_click_countdown].Get().Real() > 0 || s[v_intro_is_ending].Get().Truth())) {
    // The film plays at twice the game's size, as a Create that finds the title intro sets it.
    ShowAtTwiceTheSize(ksl);
    s[v_state] = kStateIntro;
    s[v_timer] = 0;
    s[v_box_should_draw] = false;
  }
  if (s[v_state].Get() == Value(kStateNotice) && s[v_bootmenu_active].Get().Truth()) FirstBootMenu(ksl);
  exit |= EndingFade(ksl);
  if (exit) Leave(ksl);
}
