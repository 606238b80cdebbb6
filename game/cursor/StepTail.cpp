// The end of the gamepad-mode block, in every gamepad-mode step: the reticle follows the current
// target (snapped onto it after a jump) and plays out the end-reached shake, the map's generation
// and centring states are kept, the cursor point is clamped into the view and the drawn frame
// carried along with the map's camera, the idle timer restarts on activity, the shop list glides,
// the cooldown counts down, and the cursor point becomes the pointer every screen reads.
#include <algorithm>
#include <cmath>

#include "game/cursor/NavigationStep.h"

// Closes a gamepad step by turning the chosen target into a cursor point and a reticle frame.
// StepTail runs the helpers in a fixed order: FollowTheTarget writes gp_x_real and gp_y_real,
// ClampAndTrack limits them, and only then are they copied to gp_x and gp_y. What must last
// between steps is kept on the running instance as timers and flags, with -1 as the resting value
// of the shake timer and the cooldown. StepLocals brings in what the step has already settled,
// such as the clamp box, the starting target and whether a drag is under way.
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_reticle_bounds);
KV_VARIABLE(gp_invisible_frames);
KV_VARIABLE(gp_invisible_frames_max);
KV_VARIABLE(gp_in_dialogue);
KV_VARIABLE(gp_bottom_bar_visible);
KV_VARIABLE(gp_latest_shop_item);
KV_VARIABLE(gp_lb_latest_char);
KV_VARIABLE(gp_end_reached_xshift);
KV_VARIABLE(gp_end_reached_yshift);
KV_VARIABLE(gp_end_reached_rate);
KV_VARIABLE(gp_end_reached_timer);
KV_VARIABLE(gp_map_started);
KV_VARIABLE(gp_map_generated);
KV_VARIABLE(gp_map_is_generating);
KV_VARIABLE(gp_map_centering_countdown);
KV_VARIABLE(gp_map_should_center);
KV_VARIABLE(gp_map_lock_cursor);
KV_VARIABLE(gp_map_cam_x);
KV_VARIABLE(gp_map_cam_y);
KV_VARIABLE(gp_map_cam_xdest);
KV_VARIABLE(gp_map_cam_ydest);
KV_VARIABLE(gp_map_x_onscreen);
KV_VARIABLE(gp_map_y_onscreen);
KV_VARIABLE(gp_map_held_time);
KV_VARIABLE(gp_map_cooldown);
KV_VARIABLE(gp_map_bar_cooldown);
KV_VARIABLE(gp_map_cam_x_prev);
KV_VARIABLE(gp_map_cam_y_prev);
KV_VARIABLE(gp_idle_timer);
KV_VARIABLE(gp_idle_timer_def);
KV_VARIABLE(gp_shop_y);
KV_VARIABLE(gp_shop_y_dest);
KV_VARIABLE(gp_shop_lerping);
KV_VARIABLE(gp_shop_lerp_factor);
KV_VARIABLE(gp_shop_dir);
KV_VARIABLE(gp_cursor_cooldown);
KV_VARIABLE(gp_town_grid_x);
KV_VARIABLE(gp_town_grid_y);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(pos);
KV_VARIABLE(bbox_top);
KV_VARIABLE(bbox_right);
KV_VARIABLE(bbox_bottom);
KV_VARIABLE(y);
KV_VARIABLE(y1);
KV_VARIABLE(y2);
KV_GLOBAL(gp_x);
KV_GLOBAL(gp_y);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_fgeneration_phase);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(cam_mode);
KV_FUNCTION(event_user);
KV_FUNCTION(array_create);
KV_DECLARE_SCRIPT(gp_reticle_set_target);
KV_DECLARE_SCRIPT(gp_get_reticle_bounds);
KV_DECLARE_SCRIPT(gp_clamp_reticle_bounds);
KV_DECLARE_SCRIPT(toggle_bottom_bar);

namespace cursor {
namespace {

constexpr int32_t kMenuLeaderboard = 207;
constexpr int32_t kCentringSteps = 5;
constexpr int32_t kShopScroll = 3;

// The object test comes first, so the type is read only from an instance of the expected object.
bool Is(ksl::Context& ksl, const Value& target, int32_t object, int32_t type) {
  return IsObject(ksl, target, object) && Of(target)[v_type].Get() == Value(type);
}

// Adds a cosine swing to the frame while both shifts shrink towards zero. With an x shift of 4 and
// a rate of 1, timer 0 moves the frame by 8, and timer 1, with the shift at 3, by round(6 * cos
// 0.75) = 4.
void ShakeTheReticle(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double t = s[v_gp_end_reached_timer].Get().Real();
  const double xs = s[v_gp_end_reached_xshift].Get().Real(), ys = s[v_gp_end_reached_yshift].Get().Real();
  const double dx = std::round(xs * 2 * std::cos(0.75 * t)), dy = std::round(ys * 2 * std::cos(0.75 * t));
  const Value b = s[v_gp_reticle_bounds].Get();
  // Entries 0 and 1 of the bounds are the x pair, 2 and 3 the y pair, so each pair takes one
  // offset and the frame keeps its size.
  s[v_gp_reticle_bounds] = NewRectangle(ksl, At(b, 0).Real() + dx, At(b, 1).Real() + dx, At(b, 2).Real() + dy,
                                        At(b, 3).Real() + dy);
  const double rate = s[v_gp_end_reached_rate].Get().Real();
  // The bracketed difference is the sign of the shift: 1, -1 or 0. A shift that has reached 0
  // therefore stays there while the other axis finishes.
  const auto decay = [&](double shift) { return shift - rate * double((shift > 0) - (shift < 0)); };
  const double nx = decay(xs), ny = decay(ys);
  s[v_gp_end_reached_xshift] = nx;
  s[v_gp_end_reached_yshift] = ny;
  s[v_gp_end_reached_timer] = t + 1;
  // The shake ends on an exact zero in both axes, as in 3, 2, 1, 0 with a rate of 1. The -1
  // replaces the timer value just stored and stops the caller from shaking again.
  if (nx == 0 && ny == 0) s[v_gp_end_reached_timer] = -1;
}

// The reticle on the current target, and the cursor point on the target's middle.
void FollowTheTarget(ksl::Context& ksl, const StepLocals& step) {
  auto& s = ksl.self;
  const Value btn = s[v_gp_current_btn].Get();
  // Without a live target nothing here runs: the cursor point keeps its value and a running shake
  // does not advance.
  if (!Live(ksl, btn)) return;
  SetTarget(ksl, btn);
  const int32_t room = Room();
  if (room == kRoomTown && IsObject(ksl, btn, kObjInvBtn) && Of(btn)[v_alignment].Get() == Value(1)) {
    s[v_gp_latest_shop_item] = btn;
  }
  if (room == kRoomMenu && ksl.global[v_g_menu_current].Get() == Value(kMenuLeaderboard) &&
      IsObject(ksl, btn, kObjBtn)) {
    if (Of(btn)[v_type].Get() == Value(154)) {
      s[v_gp_lb_latest_char] = btn;
    } else if (Of(btn)[v_type].Get() == Value(109)) {
      const int32_t count = InstanceCount(ksl, kObjBtn);
      // The loop does not stop at a match, so the last type-154 button with pos 3 is the one
      // remembered.
      for (int32_t i = 0; i < count; ++i) {
        const Value b = InstanceAt(ksl, kObjBtn, i);
        if (Of(b)[v_type].Get() == Value(154) && Of(b)[v_pos].Get() == Value(3)) s[v_gp_lb_latest_char] = b;
      }
    }
  }
  const bool free = !Exists(ksl, kObjMap) || ksl.global[v_g_paused].Get().Truth() ||
                    s[v_gp_bottom_bar_visible].Get().Truth();
  // PauseMenuBackup sets the counter to its maximum when the pause menu closes, which makes the
  // restored target count as a jump here.
  const bool jumped = s[v_gp_invisible_frames].Get() >= s[v_gp_invisible_frames_max].Get();
  // A step without reticle glide snaps the frame whatever the map, dialogue and counter say.
  if ((free && !s[v_gp_in_dialogue].Get().Truth() && jumped) || !step.reticle_glide) {
    ksl.Call(ksl_Script_gp_reticle_set_target, btn, true);
    s[v_gp_invisible_frames] = 0;
  }
  if (s[v_gp_end_reached_timer].Get() > Value(-1)) ShakeTheReticle(ksl);
  if (!step.reticle_glide) return;
  CursorOnto(ksl, btn);
  if (Is(ksl, btn, kObjTownBuilding, 5)) {
    // Replaces only the y that CursorOnto set: a building whose top is 100 puts the point at 102,
    // just inside its upper edge.
    ksl.global[v_gp_y_real] = Of(btn)[v_bbox_top].Get() + Value(2);
  } else if (room == kRoomTown && ksl.global[v_g_town_window].Get() == Value(-1) && Is(ksl, btn, kObjBtn, 120)) {
    // The point goes one unit inside the lower right corner: right 200 and bottom 80 give 199 and
    // 79.
    ksl.global[v_gp_x_real] = Of(btn)[v_bbox_right].Get() - Value(1);
    ksl.global[v_gp_y_real] = Of(btn)[v_bbox_bottom].Get() - Value(1);
  }
}

void HideTheBarFromTheMap(ksl::Context& ksl) {
  ksl.With(kObjMap, [&] { ksl.Call(ksl_Script_toggle_bottom_bar, false); });
}

void KeepTheMapStates(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Cleared on every step, so it reads true afterwards only if the generation phase is above 0 in
  // this one.
  s[v_gp_map_is_generating] = false;
  if (!Exists(ksl, kObjMap)) {
    s[v_gp_map_started] = false;
    s[v_gp_map_generated] = false;
    // Armed while there is no map, so a map that appears without a generation phase is still
    // centred.
    s[v_gp_map_centering_countdown] = kCentringSteps;
    for (const ksl::Name* zero : {&v_gp_map_cam_x, &v_gp_map_cam_y, &v_gp_map_cam_xdest, &v_gp_map_cam_ydest,
                                  &v_gp_map_held_time, &v_gp_map_cooldown, &v_gp_map_bar_cooldown}) {
      s[*zero] = 0;
    }
    s[v_gp_map_x_onscreen] = -1;
    s[v_gp_map_y_onscreen] = -1;
    s[v_gp_map_should_center] = false;
    s[v_gp_map_lock_cursor] = false;
    return;
  }
  const Value phase = ksl.global[v_g_fgeneration_phase].Get();
  if (phase > Value(0)) {
    // ReleaseWhileBlocked lets the target go while this flag is set, which keeps the cursor off a
    // map that is still being built.
    s[v_gp_in_dialogue] = true;
    HideTheBarFromTheMap(ksl);
    s[v_gp_map_started] = true;
    s[v_gp_map_centering_countdown] = kCentringSteps;
    s[v_gp_map_generated] = false;
    s[v_gp_map_should_center] = true;
    s[v_gp_map_is_generating] = true;
  } else if (s[v_gp_map_started].Get().Truth() && !s[v_gp_map_generated].Get().Truth()) {
    s[v_gp_in_dialogue] = true;
    s[v_gp_map_should_center] = true;
    HideTheBarFromTheMap(ksl);
    // The phase can end before the generation time reaches 0. Until both are 0 the map stays in
    // this branch, and the centring countdown does not start.
    if (phase == Value(0) && ksl.global[v_g_generation_time].Get() == Value(0)) s[v_gp_map_generated] = true;
  } else if (s[v_gp_map_centering_countdown].Get() > Value(0) && !s[v_gp_in_dialogue].Get().Truth()) {
    s[v_gp_map_should_center] = true;
    s[v_gp_map_centering_countdown] -= 1;
  }
  const Value bar = s[v_gp_bottom_bar_visible].Get();
  if (ksl.global[v_cam_mode].Get() != bar) ksl.global[v_cam_mode] = bar;
}

// std::clamp needs low <= high, so the upper bound is raised to low when the box is inverted: low
// 10 and high 4 give 10.
void Clamp(ksl::Context& ksl, const ksl::Name& position, double low, double high) {
  ksl.global[position] = std::clamp(ksl.global[position].Get().Real(), low, std::max(low, high));
}

// The cursor point kept inside the clamp box (on the map, inside the view), and the drawn frame
// carried with the map's camera or, under a dragged slider, put on its target at once.
void ClampAndTrack(ksl::Context& ksl, const StepLocals& step) {
  auto& s = ksl.self;
  const bool map = Exists(ksl, kObjMap);
  double vx = 0, vy = 0;
  if (map) ViewOrigin(ksl, &vx, &vy);
  // The clamp box is relative to the view, while the point on the map is in room coordinates. With
  // the view at x 300, a box from 0 to 480 becomes 300 to 780. A dragged slider uses the box as it
  // stands.
  const double ox = step.slider_dragged ? 0 : vx, oy = step.slider_dragged ? 0 : vy;
  Clamp(ksl, v_gp_x_real, step.clamp_left + ox, step.clamp_right + ox);
  Clamp(ksl, v_gp_y_real, step.clamp_top + oy, step.clamp_bottom + oy);
  if (step.slider_dragged) {
    s[v_gp_reticle_bounds] = ksl.Call(ksl_Script_gp_clamp_reticle_bounds,
                                      ksl.Call(ksl_Script_gp_get_reticle_bounds, s[v_gp_current_btn].Get()));
  } else if (map) {
    // A previous view of -1 (none yet) carries nothing: the frame would jump by the whole view.
    const Value px = s[v_gp_map_cam_x_prev].Get(), py = s[v_gp_map_cam_y_prev].Get();
    if (px != Value(-1) && py != Value(-1)) {
      const Value b = s[v_gp_reticle_bounds].Get();
      // The frame moves by as much as the view did: from 300 to 310 adds 10 to both x entries, so
      // it keeps its place on the screen.
      const double sx = vx - px.Real(), sy = vy - py.Real();
      s[v_gp_reticle_bounds] = NewRectangle(ksl, At(b, 0).Real() + sx, At(b, 1).Real() + sx, At(b, 2).Real() + sy,
                                            At(b, 3).Real() + sy);
    }
  }
  // Saved on the slider path too. Otherwise the first step after a drag would shift the frame by
  // all the camera movement made during it.
  if (map) {
    ViewOrigin(ksl, &vx, &vy);
    s[v_gp_map_cam_x_prev] = vx;
    s[v_gp_map_cam_y_prev] = vy;
  }
}

void GlideTheShopList(ksl::Context& ksl) {
  auto& s = ksl.self;
  const int32_t room = Room();
  const bool glides = (room == kRoomTown || room == kRoomMap) && ksl.global[v_g_town_window].Get() != Value(-1) &&
                      !ksl.global[v_g_paused].Get().Truth() && InstanceCount(ksl, kObjMenuSlider) == 1 &&
                      s[v_gp_shop_lerping].Get().Truth();
  // A failed condition cancels the glide rather than suspending it: after a pause the list stays
  // where it stopped until gp_shop_lerping is set again.
  if (!glides) {
    s[v_gp_shop_lerping] = false;
    return;
  }
  const double dest = s[v_gp_shop_y_dest].Get().Real();
  double y = s[v_gp_shop_y].Get().Real();
  // Covers one part in gp_shop_lerp_factor of the remaining way, so the factor must not be 0. From
  // 0 to 100 with factor 4 the steps give 25, then 43.75.
  y += (dest - y) / s[v_gp_shop_lerp_factor].Get().Real();
  if (std::fabs(dest - y) < 1) {
    // The division alone would only creep closer, so within 1 of the goal the glide ends at dest
    // minus gp_shop_dir: 99 for a goal of 100 and a direction of 1.
    y = dest - s[v_gp_shop_dir].Get().Real();
    s[v_gp_shop_lerping] = false;
  }
  s[v_gp_shop_y] = y;
  const Value slider = InstanceAt(ksl, kObjMenuSlider, 0);
  ksl.With(slider, [&] {
    // Inside With, ksl.self is the slider, so the limits are its own y1 and y2. Its y must be set
    // before the user event that follows, which runs on the slider as well.
    ksl.self[v_y] = std::clamp(y, ksl.self[v_y1].Get().Real(), std::max(ksl.self[v_y1].Get().Real(),
                                                                        ksl.self[v_y2].Get().Real()));
    ksl.Call(f_event_user, kShopScroll);
  });
}

}  // namespace

void StepTail(ksl::Context& ksl, const StepLocals& step) {
  auto& s = ksl.self;
  FollowTheTarget(ksl, step);
  KeepTheMapStates(ksl);
  ClampAndTrack(ksl, step);
  // Compared after the target has been settled, so a change made anywhere in the step counts as
  // activity.
  if (s[v_gp_current_btn].Get() != step.start_btn || step.drag_active) s[v_gp_idle_timer] = s[v_gp_idle_timer_def].Get();
  GlideTheShopList(ksl);
  // Stops at -1, so 0 lasts until the next tail. RecoverInTheNestRows relies on this: it starts a
  // wait at -1 and searches at 0.
  if (s[v_gp_cursor_cooldown].Get() > Value(-1)) s[v_gp_cursor_cooldown] -= 1;
  if (Room() != kRoomTown) {
    // Cell (1, 1) is the middle of the bottom row, where TownGridMove starts on the next visit to
    // the town.
    s[v_gp_town_grid_x] = 1;
    s[v_gp_town_grid_y] = 1;
  }
  // Must stay after ClampAndTrack, or readers of gp_x and gp_y would get a point outside the box.
  ksl.global[v_gp_x] = ksl.global[v_gp_x_real].Get();
  ksl.global[v_gp_y] = ksl.global[v_gp_y_real].Get();
}

}  // namespace cursor
