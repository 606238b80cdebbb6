// obj_menu, Step: the start-up music, the idle countdown back to the title, the fade-out, the
// music's hold, the slide between the challenge and leaderboard pages, and two development keys.
#include "game/menus/MenuController.h"
#include "game/menus/Menus.h"

// Runs the menu's per-step logic around two values: fadeout_dest says where to go, and a
// fadeout_timer of 0 or more says that the fade is running. A destination starts the timer in the
// same step, and FadeOutStep takes over from there. The spawn_timer counted here also times the
// black cover in Draw End. DevelopmentKeys comes last and arms the dialogue test that Draw End
// shows on the leaderboard page.
KV_VARIABLE(spawn_timer);
KV_VARIABLE(highlight_glow_timer);
KV_VARIABLE(menu_timer);
KV_VARIABLE(attract_countdown_def);
KV_VARIABLE(attract_countdown);
KV_VARIABLE(fadeout_dest);
KV_VARIABLE(fadeout_timer);
KV_VARIABLE(lb_anim_timer);
KV_VARIABLE(lb_anim_timer_max);
KV_VARIABLE(DEBUG_dialog_test_enabled);
KV_VARIABLE(type);
KV_VARIABLE(visible);
KV_VARIABLE(os_type);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(intro_state);
KV_GLOBAL(DIP_intro_enabled);
KV_GLOBAL(g_language);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(audio_is_playing);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(bgm_suppress);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(gtxt_init);

using namespace menus;
using ksl::Value;

namespace {

constexpr int32_t kKeyBackspace = 8, kKeyTab = 9, kKeyCtrl = 17;
constexpr int32_t kActionLeftShoulder = 10, kActionRightShoulder = 11, kActionSelect = 12;

bool Held(ksl::Context& ksl, int32_t key) { return ksl.Call(f_keyboard_check, key).Truth(); }
bool Pressed(ksl::Context& ksl, int32_t key) { return ksl.Call(f_keyboard_check_pressed, key).Truth(); }

// 1500 steps of the top page without a click or hover sound, the select button (no shoulder
// held) or Backspace return to the title, alternating its intro and its demo. A destination a
// button set earlier in the step stands: the countdown only ends a menu that is not leaving.
void IdleCountdown(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (ksl.global[v_g_menu_current].Get() == Value(kPageTop)) {
    s[v_attract_countdown] -= 1;
    const bool select = ksl.Call(ksl_Script_input_pressed, kActionSelect).Truth() &&
                        !ksl.Call(ksl_Script_input, kActionLeftShoulder).Truth() &&
                        !ksl.Call(ksl_Script_input, kActionRightShoulder).Truth();
    const bool leave = s[v_attract_countdown].Get() <= Value(0) || select || Pressed(ksl, kKeyBackspace);
    if (leave && s[v_fadeout_dest].Get() == Value(kFadeNone)) {
      const Value state = ksl.global[v_intro_state].Get();
      // 0 and 9 become 1, and everything else becomes 0, so successive returns give 1, 0, 1.
      // Setting fadeout_dest right after closes the guard above, so one departure flips the state
      // once.
      ksl.global[v_intro_state] = IsOneOf(state, {0, 9}) ? 1 : 0;
      s[v_fadeout_dest] = 0;
    }
  } else {
    // Other pages keep the countdown full, so coming back to the top page starts a whole new wait.
    s[v_attract_countdown] = s[v_attract_countdown_def].Get();
  }
  // The two sounds stand for player activity. The refill comes after the check above, so it cannot
  // cancel a departure decided in this step.
  if (ksl.Call(f_audio_is_playing, kSoundClick).Truth() || ksl.Call(f_audio_is_playing, kSoundHover).Truth()) {
    s[v_attract_countdown] = s[v_attract_countdown_def].Get();
  }
}

void DevelopmentKeys(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Only the last key is tested as a fresh press, so the others must be held first, and one press
  // switches the language once.
  if (Held(ksl, kKeyCtrl) && Held(ksl, kKeyTab) && Held(ksl, 'J') && Pressed(ksl, 'P')) {
    if (ksl.global[v_g_language].Get() == Value(0)) {
      ksl.Call(ksl_Script_sound_play, kSoundRoll);
      ksl.global[v_g_language] = 1;
      // 0 arms the second chord below and also ends a dialogue test that is running. Switching
      // back to language 0 leaves this value alone.
      s[v_DEBUG_dialog_test_enabled] = 0;
    } else {
      ksl.Call(ksl_Script_sound_play, kSoundRefused);
      ksl.global[v_g_language] = 0;
    }
    ksl.Call(ksl_Script_gtxt_init);
  }
  const bool desktop = IsOneOf(ksl::BuiltInVariable(v_os_type), {0, 1, 6});
  if (!desktop || Room() != kRoomMenu || ksl.global[v_g_menu_current].Get() != Value(kPageLeaderboard) ||
      !(s[v_DEBUG_dialog_test_enabled].Get() > Value(-1))) {
    return;
  }
  if (s[v_DEBUG_dialog_test_enabled].Get() == Value(0) && Held(ksl, kKeyCtrl) && Held(ksl, kKeyTab) &&
      Held(ksl, '2') && Pressed(ksl, '9')) {
    ksl.Call(ksl_Script_sound_play, kSoundRoll);
    s[v_DEBUG_dialog_test_enabled] = 1;
  }
  // The back button hides behind a test conversation.
  const bool talking = Exists(ksl, kObjDialog);
  // Set on every step that gets this far, in both directions, so the button reappears once the
  // conversation is gone.
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kTypeBack)) ksl.self[v_visible] = !talking;
  });
}

}  // namespace

KV_OBJECT_EVENT(obj_menu, Step, 0) {
  auto& s = ksl.self;
  s[v_spawn_timer] += 1;
  // The timer grows by one a step, so the equality holds for a single step and the music is
  // started once.
  if (s[v_spawn_timer].Get() == Value(3)) {
    ksl.Call(ksl_Script_sound_play, kSoundMenuStart);
    ksl.Call(ksl_Script_bgm_play, kMusicMenu);
  }
  s[v_menu_timer] += 1;
  s[v_highlight_glow_timer] += 1;
  if (!Exists(ksl, kObjBg)) ksl.Call(ksl_Script_instance_create, 0, 0, kObjBg);
  // Skipped while a fade is running, so intro_state cannot flip again halfway through it.
  if (s[v_fadeout_timer].Get() < Value(0) && ksl.global[v_DIP_intro_enabled].Get().Truth()) IdleCountdown(ksl);
  // Starting only from a negative timer keeps a running fade from going back to 0 on each step.
  if (s[v_fadeout_dest].Get() != Value(kFadeNone) && s[v_fadeout_timer].Get() < Value(0)) s[v_fadeout_timer] = 0;
  if (s[v_fadeout_timer].Get() >= Value(0)) FadeOutStep(ksl);
  if (!Exists(ksl, kObjSoundTest)) ksl.Call(ksl_Script_bgm_suppress);
  const Value page = ksl.global[v_g_menu_current].Get();
  // With a maximum of 20, the timer goes from 20 to 21, SlideAction runs, and the next step fails
  // this test. The action does not repeat until the timer is set back to the maximum or below.
  if (IsOneOf(page, {kPageChallenge, kPageLeaderboard}) && s[v_lb_anim_timer].Get() <= s[v_lb_anim_timer_max].Get()) {
    s[v_lb_anim_timer] += 1;
    if (s[v_lb_anim_timer].Get() > s[v_lb_anim_timer_max].Get()) SlideAction(ksl);
  }
  DevelopmentKeys(ksl);
}
