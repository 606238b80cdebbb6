// obj_control, Step: services the platform store, turns the pause keys into a pause request,
// counts the frame and run timers, notes what is dragged, advances every timed overlay (speech
// bubble, leaderboard message, shutters, fade, dice shadows, quest banner, flash, bottom bar),
// picks the mouse cursor's shape and keeps the floor graph and the highest chapter up to date.
#include "game/controller/Transitions.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(gold_buff_time);
KV_VARIABLE(key_bump);
KV_VARIABLE(speech_bubble_delay);
KV_VARIABLE(speech_bubble_time);
KV_VARIABLE(speech_bubble_speed);
KV_VARIABLE(speech_bubble_inc);
KV_VARIABLE(speech_bubble_base_speed);
KV_VARIABLE(lb_submitting_time);
KV_VARIABLE(lb_submitting_error);
KV_VARIABLE(lb_msg);
KV_VARIABLE(lb_msg_bump);
KV_VARIABLE(lb_msg_decay);
KV_VARIABLE(shadow_time);
KV_VARIABLE(shadow_speed);
KV_VARIABLE(shadow_state);
KV_VARIABLE(max_shadow_time);
KV_VARIABLE(quest_time);
KV_VARIABLE(quest_anim_speed);
KV_VARIABLE(quest_inc);
KV_VARIABLE(shown);
KV_VARIABLE(dragged);
KV_VARIABLE(drag);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(mouseover);
KV_VARIABLE(active);
KV_VARIABLE(tutorials_prompt_mouseover);
KV_VARIABLE(os_type);
KV_VARIABLE(mouse_x);
KV_VARIABLE(mouse_y);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(any_dragged);
KV_GLOBAL(g_current_game_frame);
KV_GLOBAL(g_run_time);
KV_GLOBAL(g_bottom_bar_bump);
KV_GLOBAL(mouseover_count);
KV_GLOBAL(room_hover);
KV_GLOBAL(g_fgeneration_phase);
KV_GLOBAL(g_taken_positions);
KV_GLOBAL(g_highest_chapter);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(instance_exists);
KV_FUNCTION(event_user);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(window_set_cursor);
KV_FUNCTION(position_meeting);
KV_FUNCTION(ds_exists);

KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(fullscreen_toggle);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(init_dfs);
KV_DECLARE_SCRIPT(get_chapter);

namespace controller {
void ServiceStore(ksl::Context& ksl);
}

namespace {

using controller::CurrentRoom;

using namespace assets;
constexpr int32_t kKeyAlt = 18;
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyEscape = 27;
// An action number for input_pressed, not a key code; it equals kKeyEnter by value only, so the
// two must not be merged.
constexpr int32_t kActionConfirm = 13;
constexpr int32_t kActionCancel = 5;
constexpr int32_t kCursorHand = -12;
constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorNone = -1;

bool Exists(ksl::Context& ksl, int32_t object) { return ksl.Call(f_instance_exists, object).Truth(); }
bool GamepadMode(ksl::Context& ksl) { return ksl.global[v_g_gamepad_mode_enabled].Get().Truth(); }

void CountDown(ksl::Member field) {
  // The stop is at exactly 0, so a counter has to start as a whole, non-negative number: 6 reaches
  // 0 after six steps and then rests, while a negative one would go on falling.
  if (field.Get() != ksl::Value(0)) field -= 1;
}

void PauseRequest(ksl::Context& ksl) {
  const bool escape = ksl.Call(f_keyboard_check_pressed, kKeyEscape).Truth();
  const bool gamepad = GamepadMode(ksl);
  // Escape asks in either mode; the confirm and cancel actions ask only in gamepad mode.
  const bool asked = escape || (gamepad && (ksl.Call(ksl_Script_input_pressed, kActionConfirm).Truth() ||
                                            ksl.Call(ksl_Script_input_pressed, kActionCancel).Truth()));
  if (!asked) return;
  if (gamepad) {
    // This runs before NoteDragging clears and recounts the flag, so it still tells of a drag
    // noted earlier, the map's camera drag included. Outside gamepad mode a drag does not hold the
    // request back.
    const bool dragging = ksl.global[v_any_dragged].Get().Truth();
    const bool titleMenu = CurrentRoom() == controller::kRoomMenu && ksl.global[v_g_menu_current].Get() == ksl::Value(201);
    // In menu 201 of the title room the confirm and cancel actions are refused but Escape passes.
    // A drag refuses all three.
    if (dragging || (titleMenu && !escape)) {
      // The refusal is silent whenever the journal exists, but with the in-game menu only when a
      // drag caused it.
      const bool quiet = Exists(ksl, kObjJournalNew) || (Exists(ksl, kObjIngameMenu) && dragging);
      if (!quiet) ksl.Call(ksl_Script_sound_play, kSoundRefused);
      return;
    }
  }
  ksl.Call(f_event_user, 1);
}

// Returns the local dragged flag (the map's camera drag sets only any_dragged).
bool NoteDragging(ksl::Context& ksl) {
  // Cleared first because the loops below only ever set it; without this a finished drag would
  // stay noted.
  ksl.global[v_any_dragged] = false;
  bool dragged = false;
  for (int32_t object : {kObjDie, kObjInvBtn, kObjMenuSlider}) {
    ksl.With(object, [&] {
      if (ksl.self[v_dragged].Get().Truth()) {
        ksl.global[v_any_dragged] = true;
        dragged = true;
      }
    });
  }
  ksl.With(kObjMap, [&] {
    if (ksl.self[v_drag].Get().Truth()) ksl.global[v_any_dragged] = true;
  });
  return dragged;
}

bool DialogShown(ksl::Context& ksl) {
  bool shown = false;
  ksl.With(kObjDialog, [&] { shown = shown || ksl.self[v_shown].Get().Truth(); });
  return shown;
}

void SpeechBubble(ksl::Context& ksl) {
  auto& s = ksl.self;
  // A shown dialog freezes the bubble completely: neither its delay nor its time moves until the
  // dialog is gone.
  if (Exists(ksl, kObjDialog) && DialogShown(ksl)) return;
  // The delay runs out first, then the time moves. Exactly 0 and 1 are resting points, so the
  // bubble moves only after other code has put the time strictly between them. The last addition
  // is not clamped: 0.95 with a speed of 0.1 and an inc of 1 ends at 1.05 and stays there.
  if (s[v_speech_bubble_delay].Get() != ksl::Value(0)) {
    s[v_speech_bubble_delay] -= 1;
  } else if (s[v_speech_bubble_time].Get() > ksl::Value(0) && s[v_speech_bubble_time].Get() < ksl::Value(1)) {
    s[v_speech_bubble_time] += s[v_speech_bubble_speed] * s[v_speech_bubble_inc].Get();
  }
  // Any change made to the speed lasts only until the time is back at 0 or below.
  if (s[v_speech_bubble_time].Get() <= ksl::Value(0)) s[v_speech_bubble_speed] = s[v_speech_bubble_base_speed].Get();
}

void Leaderboard(ksl::Context& ksl) {
  auto& s = ksl.self;
  // A time of 0 means nothing is being submitted; whoever starts a submission must set it to
  // something else. An error flagged early waits until the count passes 300: started at 1, it is
  // reported on the 300th step, when the count becomes 301.
  if (s[v_lb_submitting_time].Get() != ksl::Value(0)) {
    s[v_lb_submitting_time] += 1;
    if (s[v_lb_submitting_time].Get() > ksl::Value(300) && s[v_lb_submitting_error].Get().Truth()) {
      s[v_lb_submitting_error] = false;
      s[v_lb_submitting_time] = 0;
      s[v_lb_msg_bump] = 6;
      s[v_lb_msg_decay] = 200;
      s[v_lb_msg] = ksl.Call(ksl_Script_gtxt, 5569);
    }
  }
  // These run in the same step that sets them, so a new message leaves this method with a bump of
  // 5 and a decay of 199.
  CountDown(s[v_lb_msg_bump]);
  CountDown(s[v_lb_msg_decay]);
}

void Shadows(ksl::Context& ksl) {
  auto& s = ksl.self;
  const ksl::Value state = s[v_shadow_state].Get();
  const ksl::Value time = s[v_shadow_time].Get();
  const bool first = state == ksl::Value(1) && time < s[v_max_shadow_time].Get();
  // The speed multiplies the frame count, so a larger value makes state 2 last longer: 8 frames at
  // a speed of 3 let the time count up to 24. In any state but 1 and 2 the time stands still.
  const bool second = state == ksl::Value(2) &&
                      time < ksl.Call(f_sprite_get_number, kSprTrayShadow) * s[v_shadow_speed].Get();
  if (first || second) s[v_shadow_time] += 1;
}

void QuestBanner(ksl::Context& ksl) {
  auto& s = ksl.self;
  // As with the speech bubble, a time of exactly 0 or 1 rests, and other code has to move it off
  // that value to start the banner.
  if (s[v_quest_time].Get() > ksl::Value(0) && s[v_quest_time].Get() < ksl::Value(1)) {
    s[v_quest_time] += s[v_quest_anim_speed] * s[v_quest_inc].Get();
  }
}

// The hand pointer unless in gamepad mode or during a sound test.
void Hand(ksl::Context& ksl) {
  // In gamepad mode CursorShape has already picked the shape, and setting the hand here would undo
  // it.
  if (!GamepadMode(ksl) && !Exists(ksl, kObjSoundTest)) ksl.Call(f_window_set_cursor, kCursorHand);
}

// True when the shape was decided by a hover or a drag, which ends the Step.
bool CursorShape(ksl::Context& ksl, bool dragged) {
  ksl.global[v_mouseover_count] = 0;
  const bool gamepad = GamepadMode(ksl);
  if (gamepad) {
    const int32_t os = ksl::BuiltInVariable(v_os_type).Int();
    const bool desktop = os == 0 || os == 1 || os == 3 || os == 4 || os == 6;
    // The one case in which gamepad mode keeps a visible pointer; everywhere else in that mode it
    // is hidden.
    if (desktop && Exists(ksl, kObjIngameMenu) && ksl.global[v_g_menu_current].Get() == ksl::Value(211)) {
      ksl::Value button = -1;
      ksl.With(kObjBtn, [&] {
        // If several buttons have this type, the last one visited is the one tested.
        if (ksl.self[v_type].Get() == ksl::Value(199)) button = ksl.self[v_id].Get();
      });
      const bool over = ksl.Call(f_position_meeting, ksl::BuiltInVariable(v_mouse_x), ksl::BuiltInVariable(v_mouse_y), button).Truth();
      ksl.Call(f_window_set_cursor, over ? kCursorHand : kCursorArrow);
    } else {
      ksl.Call(f_window_set_cursor, kCursorNone);
    }
  }
  bool onActive = false;
  ksl.With(kObjSelectable, [&] {
    // Counting stops at the first hovered active item. Hovered items visited in the order
    // inactive, active, inactive therefore give a count of 2, not 3.
    if (onActive || !ksl.self[v_mouseover].Get().Truth()) return;
    ksl.global[v_mouseover_count] += 1;
    if (ksl.self[v_active].Get().Truth()) onActive = true;
  });
  if (onActive || dragged || ksl.global[v_room_hover].Get() != ksl::Value(-1)) {
    Hand(ksl);
    return true;
  }
  // The gamepad shape was set above; going on would replace it with the arrow.
  if (gamepad) return false;
  bool prompt = false;
  ksl.With(kObjJournalNew, [&] { prompt = prompt || ksl.self[v_tutorials_prompt_mouseover].Get().Truth(); });
  if (prompt) {
    ksl.Call(f_window_set_cursor, kCursorHand);
    return true;
  }
  // While the sound test exists the pointer keeps whatever shape it had.
  if (!Exists(ksl, kObjSoundTest)) ksl.Call(f_window_set_cursor, kCursorArrow);
  return false;
}

}  // namespace

KV_OBJECT_EVENT(obj_control, Step, 0) {
  controller::ServiceStore(ksl);
  // Alt is tested as held but Enter as newly pressed, so holding both toggles once and not on
  // every step.
  if (ksl.Call(f_keyboard_check, kKeyAlt).Truth() && ksl.Call(f_keyboard_check_pressed, kKeyEnter).Truth()) {
    ksl.Call(ksl_Script_fullscreen_toggle);
  }
  PauseRequest(ksl);
  ksl.global[v_g_current_game_frame] += 1;
  // A run time of 0 means no run is being timed: the counter does not start by itself, and it
  // stands still in the run-end room.
  if (ksl.global[v_g_run_time].Get() != ksl::Value(0) && CurrentRoom() != controller::kRoomRunEnd) {
    ksl.global[v_g_run_time] += 1;
  }
  const bool dragged = NoteDragging(ksl);
  CountDown(ksl.self[v_gold_buff_time]);
  CountDown(ksl.self[v_key_bump]);
  SpeechBubble(ksl);
  Leaderboard(ksl);
  controller::StepShutters(ksl);
  // When StepFade returns true the rest of the step is dropped: shadows, banner, flash, bottom bar
  // and cursor stand still, while the timers above have already moved.
  if (controller::StepFade(ksl)) return;
  Shadows(ksl);
  QuestBanner(ksl);
  controller::StepFlash(ksl);
  CountDown(ksl.global[v_g_bottom_bar_bump]);
  // A hover or drag also puts off the floor graph and chapter work below until a step without one.
  if (CursorShape(ksl, dragged)) return;
  const int32_t room = CurrentRoom();
  if (room == controller::kRoomMap && ksl.global[v_g_fgeneration_phase].Get() == ksl::Value(0)) {
    const ksl::Value positions = ksl.global[v_g_taken_positions].Get();
    // The global may be unset or name a structure that no longer exists, so both are checked
    // before the graph is rebuilt. The rebuild repeats on each step that gets this far in the map
    // room during phase 0.
    if (!positions.IsUndefined() && ksl.Call(f_ds_exists, positions, 2).Truth()) ksl.Call(ksl_Script_init_dfs);
  }
  if (room == controller::kRoomTown || room == controller::kRoomMap) {
    const ksl::Value chapter = ksl.Call(ksl_Script_get_chapter);
    // The record only rises: with 3 stored, a current chapter of 2 changes nothing and 4 replaces
    // it.
    if (chapter > ksl.global[v_g_highest_chapter].Get()) ksl.global[v_g_highest_chapter] = chapter;
  }
}
