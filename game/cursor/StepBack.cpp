// The back action (B): in battle with the cursor in the nest rows it presses the row's stamina
// minus; otherwise it clicks the first valid back or close button on screen (sound 71), or in the
// journal its back button; a journal's scroll bar held with the pad is let go instead.
#include "game/cursor/NavigationStep.h"
#include "game/setup/AssetIndices.h"

KV_VARIABLE(gp_cursor_area);
KV_VARIABLE(gp_cursor_select);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_cursor_cooldown);
KV_VARIABLE(gp_cursor_cooldown_def);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(active);
KV_VARIABLE(plus);
KV_VARIABLE(type);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(sfx);
KV_VARIABLE(object_index);
KV_VARIABLE(dragged);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_GLOBAL(g_journal_active);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_e_inv);
KV_FUNCTION(event_user);
KV_DECLARE_SCRIPT(gp_get_current_battle_area);
KV_DECLARE_SCRIPT(sound_play);

namespace cursor {
namespace {

using namespace assets;
constexpr int32_t kCloseItemMenu = 4;
constexpr int32_t kItemWithoutBubble = 74;
constexpr int32_t kJournalCover = 174, kJournalPage = 167;

// The order of this list does not matter: when several such buttons are valid, instance order
// decides.
bool IsBackType(const Value& type) {
  return IsOneOf(type, {109, 129, 125, 127, 137, 146, 164, 135, 123, 148, 149, 150, 136});
}

void RearmCooldown(ksl::Context& ksl) {
  // Only a battle without the in-game menu leaves the cooldown as it is; a menu opened over the
  // battle re-arms it as other rooms do.
  if (Room() != kRoomBattle || Exists(ksl, kObjIngameMenu)) {
    ksl.self[v_gp_cursor_cooldown] = ksl.self[v_gp_cursor_cooldown_def].Get();
  }
}

// A click on the button as the pointer makes it: hovered, then its press.
void Click(ksl::Context& ksl, const Value& b) {
  const ksl::Target t = Of(b);
  t[v_mouseover] = true;
  t[v_mouseover_time] = 0;
  t[v_sfx] = false;
  ksl.Call(ksl_Script_sound_play, kSoundRefused);
  // Runs with the button as self, after the fields above are set, so its handler finds them in
  // place.
  ksl.With(b, [&] { ksl.Call(f_event_user, 2); });
}

// True when at least one minus was pressed. On false BackAction goes on to ClickTheBackButton, so
// a row without a matching button still lets B click a back button.
bool PressTheRowsStaminaMinus(ksl::Context& ksl, const StepLocals& step) {
  if (Room() != kRoomBattle || step.cursor_blocked || ksl.global[v_g_paused].Get().Truth() || step.drag_active) {
    return false;
  }
  // Stored before the test, so the field is refreshed even when the cursor turns out to be in
  // another area.
  ksl.self[v_gp_cursor_area] = ksl.Call(ksl_Script_gp_get_current_battle_area);
  if (ksl.self[v_gp_cursor_area].Get() != Value(1)) return false;
  bool pressed = false;
  // Copied before the loop, so a press that changes gp_cursor_select cannot alter which row the
  // remaining buttons are matched against.
  const Value row = ksl.self[v_gp_cursor_select].Get();
  const int32_t count = InstanceCount(ksl, kObjStaminaBtn);
  for (int32_t i = 0; i < count; ++i) {
    const Value b = InstanceAt(ksl, kObjStaminaBtn, i);
    const ksl::Target t = Of(b);
    // A stamina button's type is compared with the selected row, and `plus` rules out its
    // counterpart. The loop does not stop at the first match.
    if (!t[v_active].Get().Truth() || t[v_plus].Get().Truth() || t[v_type].Get() != row) continue;
    ksl.With(b, [&] { ksl.Call(f_event_user, 0); });
    pressed = true;
  }
  return pressed;
}

void ClickTheBackButton(ksl::Context& ksl) {
  Value found = -1;
  for (int32_t n = 0; n < InstanceCount(ksl, kObjBtn) && found == Value(-1); ++n) {
    const Value b = InstanceAt(ksl, kObjBtn, n);
    if (Valid(ksl, b) && IsBackType(Of(b)[v_type].Get())) found = b;
  }
  if (found == Value(-1)) return;
  RearmCooldown(ksl);
  // Set before any event runs, so a position written by the button's own handler is not
  // overwritten here.
  ksl.global[v_gp_x_real] = -1;
  ksl.global[v_gp_y_real] = -1;
  const Value type = Of(found)[v_type].Get();
  const Value current = ksl.self[v_gp_current_btn].Get();
  // On the map, an inventory button that is current and hovered gets its own user event before the
  // back button is clicked; type 109 skips this.
  if (Room() == kRoomMap && type != Value(109) && IsObject(ksl, current, kObjInvBtn) &&
      Of(current)[v_mouseover].Get().Truth()) {
    ksl.With(current, [&] { ksl.Call(f_event_user, kCloseItemMenu); });
  }
  // The speech bubble's item closes its bubble first; with no bubble up there is nothing to close
  // (running the button's own press here would run its action twice).
  const Value item = ksl.self[v_speech_bubble_item].Get();
  // At gives undefined when g_e_inv has no such element; that differs from 74, so Live then
  // decides alone.
  if (IsOneOf(type, {136, 123, 148, 149, 150}) && At(At(ksl.global[v_g_e_inv].Get(), 0), 0) != Value(kItemWithoutBubble) &&
      Live(ksl, item)) {
    ksl.With(item, [&] { ksl.Call(f_event_user, 0); });
  }
  Click(ksl, found);
  // Done after the click, so in town no current button remains, whatever the click's event stored.
  if (Room() == kRoomTown) ksl.self[v_gp_current_btn] = -1;
}

void JournalBack(ksl::Context& ksl, StepLocals& step) {
  if (step.slider_dragged) {
    if (!Exists(ksl, kObjJournalNew)) return;
    const Value journal = InstanceAt(ksl, kObjJournalNew, 0);
    const Value bar = FieldOf(ksl, journal, "slider");
    // Only a live bar that is also the current button is released. The Live test must pass before
    // Of(bar) is written to.
    if (ksl.self[v_gp_current_btn].Get() != bar || !Live(ksl, bar)) return;
    Of(bar)[v_dragged] = false;
    // The cursor returns to the button the journal itself holds as current. The step's flags
    // change along with it, because later phases read the same StepLocals.
    ksl.self[v_gp_current_btn] = FieldOf(ksl, journal, "current_btn");
    step.slider_dragged = false;
    step.reticle_glide = true;
    return;
  }
  for (int32_t n = 0; n < InstanceCount(ksl, kObjBtn); ++n) {
    const Value b = InstanceAt(ksl, kObjBtn, n);
    const Value type = Of(b)[v_type].Get();
    if (type != Value(kJournalPage) && type != Value(kJournalCover)) continue;
    RearmCooldown(ksl);
    bool clicked = false;
    if (Exists(ksl, kObjJournalNew)) {
      const Value page = FieldOf(ksl, InstanceAt(ksl, kObjJournalNew, 0), "menu");
      // The page decides which button counts: page -2 takes type 174, page 0 takes type 167, and
      // page -3 takes neither.
      if ((page == Value(-2) && type == Value(kJournalCover)) || (page > Value(-2) && type == Value(kJournalPage))) {
        Click(ksl, b);
        clicked = true;
      }
    }
    // Without a match the search goes on to the next button, though the cooldown has been re-armed
    // by then.
    if (!clicked) continue;
    // On the map with the bottom bar hidden the cursor position is kept; in the other cases both
    // coordinates become -1.
    if (Room() != kRoomMap || ksl.global[v_g_bottom_bar_visible].Get().Truth()) {
      ksl.global[v_gp_x_real] = -1;
      ksl.global[v_gp_y_real] = -1;
    }
    return;
  }
}

}  // namespace

void BackAction(ksl::Context& ksl, StepLocals& step) {
  if (!Pressed(ksl, kActBack)) return;
  // A step that has just left the pause takes the journal path even with no journal active, so its
  // B press reaches neither the stamina minus nor ClickTheBackButton.
  if (!ksl.global[v_g_journal_active].Get().Truth() && !step.just_unpaused) {
    if (!PressTheRowsStaminaMinus(ksl, step)) ClickTheBackButton(ksl);
    return;
  }
  JournalBack(ksl, step);
}

}  // namespace cursor
