// obj_dialog, Step: shows the first line, runs auto-advance and the line's wait, eases the layout
// shift, takes skip requests, closes the item menus while the box shows, opens and closes the
// box, reopens it after a change of speaker, hands a closed box to its conversation's end action
// and runs the forced wait with the finale's cues.
#include "game/dialogue/Dialogue.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(dialog_auto);
KV_GLOBAL(finale_progression);
KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_was_paused);
KV_VARIABLE(init);
KV_VARIABLE(shown);
KV_VARIABLE(tiny_shown);
KV_VARIABLE(tiny);
KV_VARIABLE(time);
KV_VARIABLE(inc);
KV_VARIABLE(anim_speed);
KV_VARIABLE(swap_chars);
KV_VARIABLE(current_text);
KV_VARIABLE(deleting);
KV_VARIABLE(type);
KV_VARIABLE(box);
KV_VARIABLE(button);
KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_VARIABLE(dialog_wait);
KV_VARIABLE(dialog_wait_bgm);
KV_VARIABLE(auto_countdown);
KV_VARIABLE(temp_shift);
KV_VARIABLE(temp_shift_dest);
KV_VARIABLE(gp_skip_toggle);
KV_VARIABLE(gp_skip_a);
KV_VARIABLE(gp_skip_fade_countdown);
KV_VARIABLE(gp_skip_fade_countdown_def);
KV_VARIABLE(gp_text_offset);
KV_VARIABLE(gp_text_offset_max);
KV_VARIABLE(preboss_wait);
KV_VARIABLE(imgcharR_spr);
KV_VARIABLE(dialog_force_countdown);
KV_VARIABLE(finale_panel);
KV_VARIABLE(finale_panel_layering);
KV_VARIABLE(finale_panel_darken);
KV_VARIABLE(d_flash);
KV_VARIABLE(d_flash_spd);
KV_VARIABLE(d_flash_spd_end);
KV_VARIABLE(d_flash_hold);
KV_VARIABLE(fleet);
KV_VARIABLE(out);
KV_VARIABLE(teleporting);
KV_VARIABLE(teleporting_speed);
KV_VARIABLE(teleporting_max);
KV_VARIABLE(pc_item_menu);
KV_VARIABLE(pc_item_LMB_menu);
KV_VARIABLE(pc_item_RMB_menu);
KV_VARIABLE(typewriter_pause);
KV_VARIABLE(typewriter_unpause);
KV_VARIABLE(get_typewriter_state);
KV_FUNCTION(event_user);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(sprite_get_number);

KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(gp_map_reset_cursor_pos);

using ksl::Value;
using namespace dialogue;
using buttons::CallOn;
using buttons::Exists;

namespace {

constexpr int32_t kActionCancel = 5;
constexpr int32_t kActionAuto = 9;
constexpr int32_t kActionSkip = 12;
constexpr int32_t kKeyShift = 16;
constexpr int32_t kKeyS = 83;
using namespace assets;
constexpr int32_t kTrackFinale = 55;
constexpr int32_t kFinaleConversation = 62;
constexpr int32_t kRollingLinesConversation = 45;

bool Pressed(ksl::Context& ksl, int32_t action) { return ksl.Call(ksl_Script_input_pressed, action).Truth(); }
bool Set(const Value& v) { return v.Truth(); }

// Calls one method on the current text element, and does nothing while the box has none.
void Typewriter(ksl::Context& ksl, const ksl::Name& method) {
  const Value box = ksl.self[v_box].Get();
  if (Set(box)) CallOn(ksl, box, method);
}

// A button presses itself (its User event 0) when it is live and shown.
void Press(ksl::Context& ksl, const Value& button) {
  ksl.With(button, [&] {
    // A hidden button ignores the press. While a forced wait keeps the advance button hidden,
    // auto-advance therefore cannot cut that wait short.
    if (Set(ksl.self[v_active].Get()) && Set(ksl.self[v_visible].Get())) ksl.Call(f_event_user, 0);
  });
}

// With no pointer box the loop body never runs and the answer is false. One pointer with a button
// is enough; later ones cannot undo it.
bool PointerWithButton(ksl::Context& ksl) {
  bool found = false;
  ksl.With(kObjDialogPointer, [&] { found = found || Set(ksl.self[v_button].Get()); });
  return found;
}

void AutoAdvanceSwitch(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!Set(s[v_shown].Get()) && !(Set(s[v_tiny_shown].Get()) && PointerWithButton(ksl))) return;
  const bool on = Set(ksl.global[v_dialog_auto].Get());
  // The auto action toggles, while cancel can only switch auto-advance off. Both in the same step
  // still make one change, because the old state is read once beforehand.
  if (Pressed(ksl, kActionAuto) || (on && Pressed(ksl, kActionCancel))) {
    ksl.global[v_dialog_auto] = !on;
    ksl.Call(ksl_Script_sound_play, kSoundPage);
  }
}

// The countdown of a box line runs only once its text is complete; a hint line's always.
void AutoAdvance(ksl::Context& ksl) {
  auto& s = ksl.self;
  // A wait at 0 also blocks this, because LineWait still has to release the line.
  if (!Set(ksl.global[v_dialog_auto].Get()) || s[v_dialog_wait].Get() != Value(-1)) return;
  if (Set(s[v_tiny_shown].Get())) {
    if (s[v_auto_countdown].Get() <= Value(0)) {
      ksl.With(kObjDialogPointer, [&] {
        const Value b = ksl.self[v_button].Get();
        if (Set(b)) Press(ksl, b);
      });
    }
  } else {
    if (s[v_time].Get() != Value(1)) return;
    const Value box = s[v_box].Get();
    if (!Set(box) || !(CallOn(ksl, box, v_get_typewriter_state) >= Value(1))) return;
    // The test comes before the decrement, so a countdown of 60 reaches 0 on the 60th eligible
    // step and the press comes on the 61st. At 0 it stays there and the press is tried again each
    // step.
    if (s[v_auto_countdown].Get() <= Value(0)) Press(ksl, s[v_button][0].Get());
  }
  if (s[v_auto_countdown].Get() > Value(0)) s[v_auto_countdown] -= 1;
}

// Conversations 36, 39 and 42: when the wait runs out the fleet sails off the map.
void FleetSailsOff(ksl::Context& ksl) {
  ksl.With(kObjMapInteractable, [&] {
    auto& m = ksl.self;
    if (!Set(m[v_fleet].Get())) return;
    m[v_out] = true;
    m[v_teleporting] = true;
    // The frame count times the speed, less one: 10 frames at a speed of 4 would give 39.
    m[v_teleporting_max] = ksl.Call(f_sprite_get_number, kSprSail) * m[v_teleporting_speed].Get() - Value(1);
    ksl.Call(ksl_Script_sound_play, kSoundGate);
  });
  // Clears the right portrait whether or not a fleet was found on the map.
  ksl.With(kObjDialog, [&] { ksl.self[v_imgcharR_spr] = -1; });
}

// A wait of n holds the typewriter for n steps and lets it go on the next; the pause menu holds it.
void LineWait(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (Exists(ksl, kObjIngameMenu) || !(s[v_dialog_wait].Get() > Value(-1))) return;
  // With a wait of 2, the steps see 2 and 1 and pause, the third sees 0 and releases, and the
  // decrement below leaves -1, which ends it. The pause is repeated each step, so it also reaches
  // an element set in the meantime.
  if (s[v_dialog_wait].Get() > Value(0)) {
    Typewriter(ksl, v_typewriter_pause);
  } else {
    // Lets the Step event ease a shifted layout back into place once the line may speak.
    s[v_temp_shift_dest] = 0;
    Typewriter(ksl, v_typewriter_unpause);
    const Value music = s[v_dialog_wait_bgm].Get();
    if (Set(music)) ksl.Call(ksl_Script_bgm_play, music, 1);
    // Cleared so that the track starts once, and a later wait does not play it again.
    s[v_dialog_wait_bgm] = -1;
    const Value type = s[v_type].Get();
    if (type == Value(36) || type == Value(39) || type == Value(42)) FleetSailsOff(ksl);
  }
  s[v_dialog_wait] -= 1;
}

// A skip is taken on a fully open box, or while the final battle's finale wait runs.
bool Skippable(ksl::Context& ksl) {
  if (ksl.self[v_time].Get() == Value(1)) return true;
  return buttons::Room() == kRoomBattle && ksl.global[v_finale_progression].Get() == Value(2) &&
         Exists(ksl, kObjDialog) && buttons::Field(kObjDialog, v_preboss_wait).Get() > Value(1);
}

// Skips by a double press of the pad's view button, or the debug key; answers whether one came.
bool SkipRequest(ksl::Context& ksl) {
  auto& s = ksl.self;
  bool skip = false;
  if (buttons::GamepadMode(ksl) && Pressed(ksl, kActionSkip) && Skippable(ksl)) {
    // The first press only arms the toggle and shows the prompt; a second one while it is armed
    // skips. SkipPromptUpkeep disarms it when the countdown runs out or the box can no longer be
    // skipped.
    if (Set(s[v_gp_skip_toggle].Get())) {
      skip = true;
      ksl.Call(ksl_Script_sound_play, kSoundClick);
      s[v_gp_skip_toggle] = false;
    } else {
      s[v_gp_skip_toggle] = true;
      // With the default of 180, a second press still counts up to 180 steps later: on that step
      // the countdown stands at 0, but this function runs before the upkeep that disarms the
      // toggle.
      s[v_gp_skip_fade_countdown] = s[v_gp_skip_fade_countdown_def].Get();
      s[v_gp_skip_a] = 1;
      s[v_gp_text_offset] = 0;
      ksl.Call(ksl_Script_sound_play, kSoundSkip);
    }
  }
  // Shift held and S newly pressed. This way asks for neither the pad nor Skippable.
  if (Set(ksl.global[v_g_debug_enabled].Get()) && ksl.Call(f_keyboard_check, kKeyShift).Truth() &&
      ksl.Call(f_keyboard_check_pressed, kKeyS).Truth()) {
    skip = true;
  }
  if (skip) {
    // The skipping itself is left to the skip button's User event 2. If no such button exists, the
    // request still returns true and the caller still ends the line's wait.
    ksl.With(kObjBtn, [&] {
      if (ksl.self[v_type].Get() == Value(kBtnSkip)) ksl.Call(f_event_user, 2);
    });
  }
  return skip;
}

void SkipPromptUpkeep(ksl::Context& ksl, bool skipped) {
  auto& s = ksl.self;
  if (!(buttons::GamepadMode(ksl) && Skippable(ksl))) s[v_gp_skip_toggle] = false;
  if (Set(s[v_gp_skip_toggle].Get())) {
    // The offset grows by 1 a step from the 0 set by the first press, so the words settle at 6
    // after six steps, the step of the press included.
    if (s[v_gp_text_offset].Get() < s[v_gp_text_offset_max].Get()) s[v_gp_text_offset] += 1;
    if (s[v_gp_skip_fade_countdown].Get() <= Value(0)) s[v_gp_skip_toggle] = false;
  } else {
    s[v_gp_text_offset] = s[v_gp_text_offset_max].Get();
  }
  // Runs whether or not the toggle is armed, as Draw fades the prompt out once this reaches 0.
  if (s[v_gp_skip_fade_countdown].Get() > Value(0)) s[v_gp_skip_fade_countdown] -= 1;
  // Ends the wait outright, which also frees auto-advance. LineWait's release branch does not run
  // for a wait ended here, so that wait's track and the fleet's departure do not start from it.
  if (skipped) s[v_dialog_wait] = -1;
}

void CloseItemMenus(ksl::Context& ksl) {
  // Called on every step the box is shown, so it leaves early unless a menu is open.
  if (!Set(buttons::Field(kObjControl, v_pc_item_menu).Get())) return;
  ksl.With(kObjInvBtn, [&] {
    ksl.self[v_pc_item_LMB_menu] = false;
    ksl.self[v_pc_item_RMB_menu] = false;
  });
  ksl.With(kObjControl, [&] { ksl.self[v_pc_item_menu] = false; });
}

bool HintLine(ksl::Context& ksl) {
  const Value line = ksl.self[v_current_text].Get();
  return line >= Value(0) && Set(ksl.self[v_tiny][line.Int()].Get());
}

// The open/close animation; false when a closed box's conversation has no end action (the rest of
// the step does not run).
bool Animate(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value time = s[v_time].Get();
  // At exactly 1 the box rests open and at 0 or below it rests closed. That is why closing begins
  // by setting time to 1 less anim_speed, 0.95 by default: from 1 it would never start. A pre-boss
  // wait above -1 keeps the animation running regardless.
  const bool moving = (time > Value(0) && time < Value(1)) || s[v_preboss_wait].Get() > Value(-1);
  if (!moving) return true;
  s[v_time] += s[v_anim_speed].Get() * s[v_inc].Get();
  if (s[v_time].Get() <= Value(0)) {
    if (s[v_preboss_wait].Get() <= Value(0) && s[v_type].Get() != Value(94)) {
      // An open in-game menu keeps the game paused even though the conversation has let go of it.
      if (!Exists(ksl, kObjIngameMenu)) ksl.global[v_g_paused] = false;
      ksl.global[v_g_was_paused] = false;
    }
    // Holds the typing while the box is down; a speaker swap lifts this again just below.
    Typewriter(ksl, v_typewriter_pause);
    if (Set(s[v_swap_chars].Get())) {
      // The new speaker's line was loaded when the swap began: reopen on it rather than
      // advancing again, which would pass over that line unseen.
      Typewriter(ksl, v_typewriter_unpause);
      // One step above 0, because a box at 0 would count as closed and not move again.
      s[v_time] = s[v_anim_speed].Get();
      s[v_inc] = 1;
    } else if (!HintLine(ksl)) {
      // A hint line closes this box too, but its conversation goes on in the pointer box, so the
      // end action is kept for other lines.
      if (!RunEndAction(ksl, s[v_type].Get())) return false;
    }
  }
  // Draw holds the text band in its open place while this flag is set, and User event 0 starts no
  // second swap. It may drop only when the box is fully open again.
  if (s[v_time].Get() >= Value(1) && Set(s[v_swap_chars].Get())) s[v_swap_chars] = false;
  if (buttons::GamepadMode(ksl) && buttons::Room() == kRoomMap && Set(s[v_deleting].Get())) {
    ksl.Call(ksl_Script_gp_map_reset_cursor_pos);
  }
  return true;
}

void FinaleCues(ksl::Context& ksl, const Value& count) {
  auto& s = ksl.self;
  const Value line = s[v_current_text].Get();
  if (line == Value(2) && count == Value(60)) {
    s[v_finale_panel] = 0;
    s[v_finale_panel_layering] = 1;
  } else if (line == Value(6)) {
    if (count == Value(360)) {
      s[v_d_flash] = true;
      s[v_d_flash_spd] = 0.05;
      s[v_d_flash_spd_end] = 0.005;
      s[v_d_flash_hold] = 60;
      ksl.Call(ksl_Script_sound_play, kSoundFinaleFlash);
      s[v_finale_panel_layering] = 0;
    } else if (count == Value(0)) {
      s[v_finale_panel_darken] = true;
    }
    if (count == Value(270)) ksl.Call(ksl_Script_bgm_play, kTrackFinale);
  }
}

void ForcedWait(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!(s[v_dialog_force_countdown].Get() > Value(0))) return;
  s[v_dialog_force_countdown] -= 1;
  const Value count = s[v_dialog_force_countdown].Get();
  const Value type = s[v_type].Get();
  if (type == Value(kFinaleConversation)) FinaleCues(ksl, count);
  if (count != Value(0)) return;
  if (type == Value(kRollingLinesConversation)) {
    // This conversation advances by itself. The countdown is left as the advance leaves it: 0
    // stops it just as -1 would, and a new value set for the next line survives.
    ksl.Call(f_event_user, 0);
  } else {
    s[v_dialog_force_countdown] = -1;
    const Value advance = s[v_button][0].Get();
    // Gives the advance button back, so the player can go on once the wait is over.
    if (!advance.IsUndefined()) ksl.With(advance, [&] { ksl.self[v_visible] = true; });
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_dialog, Step, 0) {
  auto& s = ksl.self;
  // The first line waits for the first Step because the conversation record is filled only after
  // Create.
  if (!Set(s[v_init].Get())) {
    ksl.Call(f_event_user, 0);
    // Set after the advance: User event 0 reads it as false for the opening line and so starts no
    // speaker swap.
    s[v_init] = true;
  }
  AutoAdvanceSwitch(ksl);
  AutoAdvance(ksl);
  LineWait(ksl);
  if (s[v_temp_shift_dest].Get() > s[v_temp_shift].Get()) {
    // Doubles the shift and adds 0.01: 0, 0.01, 0.03, 0.07, 0.15, 0.31, 0.63, then 1.27, which is
    // cut to 1. The layout drops away in seven steps, slowly at first.
    s[v_temp_shift] += Value(0.01) + s[v_temp_shift].Get();
    if (s[v_temp_shift].Get() > Value(1)) s[v_temp_shift] = 1;
  }
  const bool skipped = SkipRequest(ksl);
  // Must follow SkipRequest, whose answer it takes and whose toggle it may disarm.
  SkipPromptUpkeep(ksl, skipped);
  if (s[v_temp_shift_dest].Get() < s[v_temp_shift].Get()) {
    // Closes 15% of the gap each step: towards 0 the shift goes 1, 0.85, 0.7225 and so on. That
    // alone would never arrive, so a value under 0.01 becomes 0, after 29 steps from 1.
    s[v_temp_shift] += (s[v_temp_shift_dest].Get() - s[v_temp_shift].Get()) * Value(0.15);
    if (s[v_temp_shift].Get() < Value(0.01)) s[v_temp_shift] = 0;
  }
  // Taken before Animate moves time, so AutoAdvanceSwitch sees this value on the next step.
  s[v_shown] = s[v_time].Get() > Value(0);
  if (Set(s[v_shown].Get())) CloseItemMenus(ksl);
  if (!Animate(ksl)) return;
  ForcedWait(ksl);
}
