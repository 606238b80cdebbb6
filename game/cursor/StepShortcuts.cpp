// The shortcut buttons of the gamepad-mode tail: select, the right shoulder and the secondary action
// press the map's and the town's bar buttons, the triggers the "greed" battle's button, left and
// right grab a pause-menu slider, the shoulders (and in the journal left and right) turn pages, and
// the shoulders walk the leaderboard's tabs.
#include <vector>

#include "game/cursor/NavigationStep.h"
#include "game/setup/AssetIndices.h"

// Turns pad buttons into events on on-screen buttons, tabs and sliders. Shortcuts runs one helper
// after another; each checks its own press and screen, and returns without effect when they do not
// fit. Most helpers then collect the matching buttons with ButtonsOfType and send them a user
// event through RunEvent. They share gp_current_btn and the gamepad position with the cursor code,
// so a shortcut that moves or clears the cursor does so before it sends the event.
KV_VARIABLE(gp_in_dialogue);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_map_backup_x);
KV_VARIABLE(gp_map_backup_y);
KV_VARIABLE(gp_cursor_cooldown);
KV_VARIABLE(gp_cursor_cooldown_def);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(type);
KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_VARIABLE(mouseover);
KV_VARIABLE(sfx);
KV_VARIABLE(dragged);
KV_VARIABLE(mode);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_leaderboard_mode);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_FUNCTION(event_user);
KV_DECLARE_SCRIPT(sound_play);

namespace cursor {
namespace {

constexpr int32_t kActSecondary = 8, kActTriggerLeft = 16, kActTriggerRight = 17;
constexpr int32_t kMapSelect = 173, kBarShoulder = 134, kMapSecondary = 185, kGreedButton = 165;
constexpr int32_t kPageLeft = 168, kPageRight = 169;
using namespace assets;

bool On(ksl::Context& ksl, const ksl::Name& global) { return ksl.global[global].Get().Truth(); }

// The active buttons of a type (and visible ones, when asked), found before any is pressed: a
// press may make or destroy buttons.
std::vector<Value> ButtonsOfType(ksl::Context& ksl, int32_t type, bool visibleOnly) {
  std::vector<Value> found;
  const int32_t count = InstanceCount(ksl, kObjBtn);
  for (int32_t i = 0; i < count; ++i) {
    const Value b = InstanceAt(ksl, kObjBtn, i);
    const ksl::Target t = Of(b);
    if (t[v_type].Get() != Value(type) || !t[v_active].Get().Truth()) continue;
    if (visibleOnly && !t[v_visible].Get().Truth()) continue;
    found.push_back(b);
  }
  return found;
}

// Checks for life at the moment of sending, because the targets come from lists gathered earlier
// and a previous event in the same loop may have destroyed this one.
void RunEvent(ksl::Context& ksl, const Value& target, int32_t event) {
  if (!Live(ksl, target)) return;
  ksl.With(target, [&] { ksl.Call(f_event_user, event); });
}

// The existence check comes first because camera_scroll_mode is read from the map's own instance.
bool MapIdle(ksl::Context& ksl) {
  return Exists(ksl, kObjMap) && ksl.Instances(kObjMap)[v_camera_scroll_mode].Get() == Value(0) &&
         !On(ksl, v_g_generation_time);
}

// A bar button pressed from the pad: with the bar shown the cursor takes it first; `otherwise`
// runs when the bar is hidden.
template <typename Otherwise>
void PressBarButtons(ksl::Context& ksl, int32_t type, Otherwise&& otherwise) {
  // The bar's state is read again for each button, since the event sent to the one before may have
  // shown or hidden it.
  for (const Value& b : ButtonsOfType(ksl, type, false)) {
    if (On(ksl, v_g_bottom_bar_visible)) {
      ksl.self[v_gp_current_btn] = b;
      SetTarget(ksl, b);
    } else {
      otherwise();
    }
    RunEvent(ksl, b, 0);
  }
}

void MapSelect(ksl::Context& ksl, const StepLocals& step) {
  if (!Exists(ksl, kObjMap) || ksl.self[v_gp_in_dialogue].Get().Truth() || step.cursor_blocked) return;
  if (!Pressed(ksl, kActSelect) || Pressed(ksl, kActLeftShoulder) || Pressed(ksl, kActRightShoulder)) return;
  if (!MapIdle(ksl)) return;
  // With the bar hidden the buttons still get their event; the empty callback only means that the
  // cursor stays where it was and no position is saved.
  PressBarButtons(ksl, kMapSelect, [] {});
}

void RightShoulderBar(ksl::Context& ksl, const StepLocals& step) {
  if (!Pressed(ksl, kActRightShoulder) || ksl.self[v_gp_in_dialogue].Get().Truth() || step.cursor_blocked) return;
  const int32_t room = Room();
  if (Exists(ksl, kObjJournalNew) || (room != kRoomMap && room != kRoomTown)) return;
  if (ksl.global[v_g_town_window].Get() != Value(-1)) return;
  if (room == kRoomMap && !MapIdle(ksl)) return;
  // Runs only while the bar is hidden, and before the button's event, so the saved position is the
  // one the cursor had on the map or in the town before the event could move it.
  PressBarButtons(ksl, kBarShoulder, [&] {
    ksl.self[v_gp_map_backup_x] = ksl.global[v_gp_x_real].Get();
    ksl.self[v_gp_map_backup_y] = ksl.global[v_gp_y_real].Get();
  });
}

void MapSecondary(ksl::Context& ksl) {
  if (!Pressed(ksl, kActSecondary) || Room() != kRoomMap || On(ksl, v_g_bottom_bar_visible)) return;
  for (const Value& b : ButtonsOfType(ksl, kMapSecondary, false)) RunEvent(ksl, b, 0);
}

void GreedTriggers(ksl::Context& ksl, const StepLocals& step) {
  if (!(Pressed(ksl, kActTriggerLeft) || Pressed(ksl, kActTriggerRight)) || step.cursor_blocked) return;
  if (Room() != kRoomBattle || At(ksl.global[v_g_character_name].Get(), 1) != Value("greed")) return;
  for (const Value& b : ButtonsOfType(ksl, kGreedButton, true)) RunEvent(ksl, b, 0);
}

void GrabPauseSlider(ksl::Context& ksl, const StepLocals& step) {
  const Value current = ksl.self[v_gp_current_btn].Get();
  // A slider already being dragged is left alone, so another press of left or right does not
  // repeat the grab sound.
  if (step.slider_dragged || !Exists(ksl, kObjIngameMenu) || !IsObject(ksl, current, kObjMenuSlider)) return;
  if (!Pressed(ksl, kActLeft) && !Pressed(ksl, kActRight)) return;
  ksl.Call(ksl_Script_sound_play, kSoundGrab);
  Of(current)[v_dragged] = true;
}

void PageButtons(ksl::Context& ksl, const StepLocals& step) {
  const bool journal = Exists(ksl, kObjJournalNew);
  if (!journal && !Exists(ksl, kObjIngameMenu)) return;
  // Left and right turn pages in the journal only; in the pause menu they grab a slider instead. A
  // drag blocks paging altogether, and when both directions are pressed at once the left page
  // button wins.
  const bool left = (Pressed(ksl, kActLeftShoulder) || (journal && Pressed(ksl, kActLeft))) && !step.slider_dragged;
  const bool right = (Pressed(ksl, kActRightShoulder) || (journal && Pressed(ksl, kActRight))) && !step.slider_dragged;
  if (!left && !right) return;
  for (const Value& b : ButtonsOfType(ksl, left ? kPageLeft : kPageRight, true)) {
    // The old target belongs to the page being left, so the target and position are cleared and
    // the cooldown restarted before the event runs. This sits inside the loop: without an active,
    // visible page button the cursor is not touched.
    ksl.self[v_gp_current_btn] = -1;
    ksl.global[v_gp_x_real] = -1;
    ksl.global[v_gp_y_real] = -1;
    ksl.self[v_gp_cursor_cooldown] = ksl.self[v_gp_cursor_cooldown_def].Get();
    if (!Live(ksl, b)) continue;
    Of(b)[v_mouseover] = 0;
    Of(b)[v_sfx] = true;
    RunEvent(ksl, b, 2);
  }
}

void LeaderboardTabs(ksl::Context& ksl) {
  if (Room() != kRoomMenu || !Exists(ksl, kObjLeaderboardTab)) return;
  const bool right = Pressed(ksl, kActRightShoulder);
  if (!right && !Pressed(ksl, kActLeftShoulder)) return;
  const int32_t n = InstanceCount(ksl, kObjLeaderboardTab);
  // Wraps at both ends. With three tabs, right from mode 2 gives 3, which becomes 0, and left from
  // mode 0 gives -1, which becomes 2. When both shoulders are pressed, right wins.
  Value wanted = ksl.global[v_g_leaderboard_mode].Get() + Value(right ? 1 : -1);
  if (wanted < Value(0)) {
    wanted = n - 1;
  } else if (wanted >= Value(n)) {
    wanted = 0;
  }
  // Matching tabs are gathered before any event runs, so an event that changes the set of tabs
  // cannot disturb the indexed walk.
  std::vector<Value> tabs;
  for (int32_t i = 0; i < n; ++i) {
    const Value tab = InstanceAt(ksl, kObjLeaderboardTab, i);
    if (Of(tab)[v_mode].Get() == wanted) tabs.push_back(tab);
  }
  for (const Value& tab : tabs) RunEvent(ksl, tab, 0);
}

}  // namespace

void Shortcuts(ksl::Context& ksl, const StepLocals& step) {
  MapSelect(ksl, step);
  RightShoulderBar(ksl, step);
  MapSecondary(ksl);
  GreedTriggers(ksl, step);
  GrabPauseSlider(ksl, step);
  PageButtons(ksl, step);
  LeaderboardTabs(ksl);
}

}  // namespace cursor
