// Outside gamepad mode the step runs only the journal's keys (A or Left, S or Right turn its
// pages), its tutorial prompt in the top-left corner of its first page, and the mouse wheel over
// its pages; in every mode it ends with the platform's processor boost while a floor is generated
// and the controller's draw_end flag.
#include <cmath>

#include "game/cursor/NavigationStep.h"
#include "game/setup/AssetIndices.h"

KV_VARIABLE(tutorials_prompt_mouseover);
KV_VARIABLE(type);
KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(sfx);
KV_VARIABLE(dir);
KV_VARIABLE(draw_end);
KV_VARIABLE(gp_map_is_generating);
KV_VARIABLE(os_type);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(mouse_check_button_pressed);
KV_FUNCTION(mouse_wheel_up);
KV_FUNCTION(mouse_wheel_down);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(event_user);
KV_FUNCTION(switch_set_cpu_boost_mode);
KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);
KV_DECLARE_SCRIPT(can_scroll_journal);
KV_DECLARE_SCRIPT(sound_play);

namespace cursor {
namespace {

constexpr int32_t kKeyA = 65, kKeyLeft = 37, kKeyS = 83, kKeyRight = 39;
constexpr int32_t kLeftPage = 168, kRightPage = 169;
using namespace assets;
constexpr int32_t kPressAction = 2, kTurnPage = 0;
constexpr int32_t kBoostPlatform = 21;

bool KeyPressed(ksl::Context& ksl, int32_t key) { return ksl.Call(f_keyboard_check_pressed, key).Truth(); }

void PressPageButtons(ksl::Context& ksl, int32_t type) {
  const int32_t count = InstanceCount(ksl, kObjBtn);
  for (int32_t i = 0; i < count; ++i) {
    const Value b = InstanceAt(ksl, kObjBtn, i);
    const ksl::Target t = Of(b);
    if (t[v_type].Get() != Value(type) || !t[v_active].Get().Truth() || !t[v_visible].Get().Truth()) continue;
    t[v_mouseover_time] = 0;
    t[v_sfx] = true;
    ksl.With(b, [&] { ksl.Call(f_event_user, kPressAction); });
  }
}

// The journal's arrow buttons of the direction turn the page, the page sound once.
void TurnPages(ksl::Context& ksl, int32_t direction) {
  const int32_t count = InstanceCount(ksl, kObjJournalBtn);
  for (int32_t i = 0; i < count; ++i) {
    const Value b = InstanceAt(ksl, kObjJournalBtn, i);
    if (Of(b)[v_dir].Get() != Value(direction) || !Of(b)[v_active].Get().Truth()) continue;
    ksl.With(b, [&] { ksl.Call(f_event_user, kTurnPage); });
    if (!ksl.Call(f_audio_is_playing, kSoundPage).Truth()) ksl.Call(ksl_Script_sound_play, kSoundPage);
  }
}

void TheJournalsPrompt(ksl::Context& ksl, const Value& journal) {
  double vx = 0, vy = 0;
  ViewOrigin(ksl, &vx, &vy);
  const double px = std::floor(ksl.Call(ksl_Script_get_mouse_x).Real()) - vx;
  const double py = std::floor(ksl.Call(ksl_Script_get_mouse_y).Real()) - vy;
  const ksl::Target j = Of(journal);
  if (px >= 7 && px <= 14 && py >= 7 && py <= 15) {
    if (!FieldOf(ksl, journal, "tutorials_prompt_mouseover").Truth()) ksl.Call(ksl_Script_sound_play, kSoundPage);
    j[v_tutorials_prompt_mouseover] = true;
    if (ksl.Call(f_mouse_check_button_pressed, 1).Truth()) PressPageButtons(ksl, kLeftPage);
  } else {
    j[v_tutorials_prompt_mouseover] = false;
  }
}

}  // namespace

void MouseModeJournal(ksl::Context& ksl) {
  if (!Exists(ksl, kObjJournalNew)) return;
  const bool left = KeyPressed(ksl, kKeyA) || KeyPressed(ksl, kKeyLeft);
  const bool right = KeyPressed(ksl, kKeyS) || KeyPressed(ksl, kKeyRight);
  if (left || right) PressPageButtons(ksl, left ? kLeftPage : kRightPage);
  const int32_t journals = InstanceCount(ksl, kObjJournalNew);
  for (int32_t i = 0; i < journals; ++i) {
    const Value journal = InstanceAt(ksl, kObjJournalNew, i);
    const ksl::Target j = Of(journal);
    const Value page = FieldOf(ksl, journal, "menu");
    if (page.IsUndefined()) continue;  // a journal not set up yet
    if (page == FieldOf(ksl, journal, "menu_min")) {
      TheJournalsPrompt(ksl, journal);
    } else if (ksl.Call(ksl_Script_can_scroll_journal).Truth()) {
      j[v_tutorials_prompt_mouseover] = false;
      if (ksl.Call(f_mouse_wheel_up).Truth()) {
        TurnPages(ksl, 1);
      } else if (ksl.Call(f_mouse_wheel_down).Truth()) {
        TurnPages(ksl, -1);
      }
    }
  }
}

void StepEnd(ksl::Context& ksl) {
  if (ksl::BuiltInVariable(v_os_type) == Value(kBoostPlatform)) {
    const bool generating = Room() == kRoomMap && ksl.self[v_gp_map_is_generating].Get().Truth();
    ksl.Call(f_switch_set_cpu_boost_mode, generating ? 1 : 0);
  }
  ksl.self[v_draw_end] = !Exists(ksl, kObjIngameMenu) || SoundTestOpen(ksl);
}

}  // namespace cursor
