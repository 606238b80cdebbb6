// obj_selectable: the parent of everything the player points at and clicks. It decides whether
// the pointer is over the element this step and turns entry, exit and a press into user events
// 1, 4 and 0 for its children.
#include "game/ui/Buttons.h"

KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_max);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(active);
KV_VARIABLE(hover_sound);
KV_VARIABLE(visible);
KV_VARIABLE(id);
KV_VARIABLE(object_index);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(gp_bottom_bar_visible);
KV_VARIABLE(paused_by_transit);
KV_VARIABLE(appear_time);
KV_GLOBAL(any_dragged);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(g_town_window);
KV_FUNCTION(event_user);
KV_FUNCTION(position_meeting);
KV_FUNCTION(floor);

KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);
KV_DECLARE_SCRIPT(mouse_btn_pressed);
KV_DECLARE_SCRIPT(sound_play);

namespace {

using namespace buttons;

// Floor generation blocks everything; a lost battle blocks everything but a dialogue.
bool Blocked(ksl::Context& ksl) {
  if (ksl.global[v_g_generation_time].Get().Truth()) return true;
  if (Room() != kRoomBattle) return false;
  const bool defeated = !(ksl.global[v_g_wounds][1].Get() < ksl.global[v_g_life][1].Get());
  return defeated && !Exists(ksl, kObjDialog);
}

// The map room's rules of which elements may take the pointer.
bool Eligible(ksl::Context& ksl) {
  if (Room() != kRoomMap) return true;
  auto& s = ksl.self;
  const int32_t object = s[v_object_index].Get().Int();
  bool eligible = true;
  if (GamepadMode(ksl)) {
    const bool barShown = Field(kObjControl, v_gp_bottom_bar_visible).Get().Truth();
    if (!(barShown && !Field(kObjMap, v_paused_by_transit).Get().Truth())) {
      if ((object == kObjBtn && s[v_type].Get() == ksl::Value(120)) || object == kObjHearts ||
          object == kObjStatusEffect) {
        eligible = false;
      }
    }
    if (barShown && object == kObjInvBtn && s[v_alignment].Get() == ksl::Value(0)) eligible = false;
  }
  const bool townWindow = ksl.global[v_g_town_window].Get() != ksl::Value(-1);
  if (object == kObjInvBtn && s[v_alignment].Get() == ksl::Value(1) && townWindow) {
    // Without a town the panel counts as not yet shown.
    if (!Exists(ksl, kObjTown) || Field(kObjTown, v_appear_time).Get() < ksl::Value(1)) eligible = false;
  } else if (eligible) {
    // An open window's close button keeps the pointer from what lies under it (not from itself);
    // the walk over the buttons can only take the pointer away, so an element already out skips it.
    const ksl::Value me = s[v_id].Get();
    ksl.With(kObjBtn, [&] {
      if (ksl.self[v_mouseover].Get().Truth() && ksl.self[v_type].Get() == ksl::Value(129) &&
          ksl.self[v_id].Get() != me) {
        eligible = false;
      }
    });
  }
  return eligible;
}

}  // namespace

KV_OBJECT_EVENT(obj_selectable, Create, 0) {
  auto& s = ksl.self;
  s[v_mouseover] = false;
  s[v_mouseover_max] = 6;
  s[v_mouseover_time] = s[v_mouseover_max].Get();
  s[v_active] = true;
  s[v_hover_sound] = -1;
}

KV_OBJECT_EVENT(obj_selectable, Step, 0) {
  auto& s = ksl.self;
  if (s[v_mouseover_time].Get() < s[v_mouseover_max].Get()) s[v_mouseover_time] += 1;
  // An element off or hidden takes no pointer, whatever blocks the screen.
  if (!s[v_active].Get().Truth() || !s[v_visible].Get().Truth() || Blocked(ksl)) {
    s[v_mouseover] = false;
    return;
  }
  bool over = false;
  if (Eligible(ksl)) {
    const ksl::Value px = ksl.Call(f_floor, ksl.Call(ksl_Script_get_mouse_x));
    const ksl::Value py = ksl.Call(f_floor, ksl.Call(ksl_Script_get_mouse_y));
    over = ksl.Call(f_position_meeting, px, py, s[v_id].Get()).Truth();
  }
  if (over) {
    if (!ksl.global[v_any_dragged].Get().Truth()) {
      ksl.Call(f_event_user, 1);
      s[v_mouseover] = true;
    }
  } else {
    if (s[v_mouseover].Get().Truth()) ksl.Call(f_event_user, 4);
    s[v_mouseover] = false;
  }
  if (s[v_mouseover].Get().Truth() && ksl.Call(ksl_Script_mouse_btn_pressed, 1).Truth()) ksl.Call(f_event_user, 0);
}

// Entry: restart the hover ramp and play the hover sound, on the first hovered step only.
KV_OBJECT_EVENT(obj_selectable, Other, 11) {
  auto& s = ksl.self;
  if (s[v_mouseover].Get().Truth() || ksl.global[v_any_dragged].Get().Truth()) return;
  s[v_mouseover_time] = 0;
  if (s[v_hover_sound].Get() != ksl::Value(-1)) ksl.Call(ksl_Script_sound_play, s[v_hover_sound].Get());
}
