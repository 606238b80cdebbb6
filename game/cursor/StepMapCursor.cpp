// The dungeon map under the pad: the map's own pauses hold the cursor, the left stick or the
// directions fly a free reticle, the sticks (or the left shoulder, or a held direction in scroll
// mode) scroll the camera and switch the map into its scroll mode, and back or the left shoulder
// switch it back. Speeds are per 60-fps frame, scaled by the frame's real length.
#include <algorithm>
#include <cmath>

#include "game/cursor/NavigationStep.h"

KV_VARIABLE(gp_in_dialogue);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_bottom_bar_visible);
KV_VARIABLE(gp_map_lock_cursor);
KV_VARIABLE(gp_map_cam_x);
KV_VARIABLE(gp_map_cam_y);
KV_VARIABLE(gp_map_cam_x_prev);
KV_VARIABLE(gp_map_cam_y_prev);
KV_VARIABLE(gp_map_centering_countdown);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(camera_pan);
KV_VARIABLE(mouse_state);
KV_VARIABLE(analog_lh);
KV_VARIABLE(analog_lv);
KV_VARIABLE(analog_rh);
KV_VARIABLE(analog_rv);
KV_VARIABLE(analog_in_menu);
KV_VARIABLE(delta_time);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_generation_time);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(sound_play);

namespace cursor {
namespace {

constexpr double kReticleSpeed = 6, kSlowReticleSpeed = 3, kScrollSpeed = 6;
constexpr double kHalfViewWidth = kViewWidth / 2, kHalfViewHeight = kViewHeight / 2;

bool On(ksl::Context& ksl, const ksl::Name& global) { return ksl.global[global].Get().Truth(); }
double Stick(ksl::Context& ksl, const ksl::Name& axis) { return ksl.Instances(kObjGp)[axis].Get().Real(); }
// Inside With, ksl.self is the pad rather than the controller, so the flag lands on kObjGp.
void MenuSticks(ksl::Context& ksl, bool on) { ksl.With(kObjGp, [&] { ksl.self[v_analog_in_menu] = on; }); }
double Held01(ksl::Context& ksl, int32_t action) { return Held(ksl, action) ? 1 : 0; }
bool InDialogue(ksl::Context& ksl) { return ksl.self[v_gp_in_dialogue].Get().Truth(); }

// 1 at 60 frames per second.
double FrameFactor() { return ksl::BuiltInVariable(v_delta_time).Real() / 1000000 * 60; }

// Reads the map instance, so callers establish that a map exists first.
Value ScrollMode(ksl::Context& ksl) { return ksl.Instances(kObjMap)[v_camera_scroll_mode].Get(); }

// Moves the free reticle only while the map is calm and not scrolling. Otherwise it just decides
// who gets the sticks: menus get them when the map is not calm, and scroll mode keeps them from
// menus.
void FlyTheReticle(ksl::Context& ksl) {
  auto& s = ksl.self;
  const bool map = Exists(ksl, kObjMap);
  const bool calm = map && !InDialogue(ksl) && !s[v_gp_bottom_bar_visible].Get().Truth() && !On(ksl, v_g_paused) &&
                    !s[v_gp_map_lock_cursor].Get().Truth();
  if (!calm || ScrollMode(ksl) == Value(1)) {
    MenuSticks(ksl, !(calm && ScrollMode(ksl) == Value(1)));
    return;
  }
  // A flying reticle has no button, so the target is dropped on each free step.
  s[v_gp_current_btn] = -1;
  // Speed grows with the frame's length: at 30 fps the factor is 2, giving 12 pixels a step, or 6
  // with back held.
  const double speed = (Held(ksl, kActBack) ? kSlowReticleSpeed : kReticleSpeed) * FrameFactor();
  MenuSticks(ksl, false);
  const double lh = Stick(ksl, v_analog_lh), lv = Stick(ksl, v_analog_lv);
  auto& g = ksl.global;
  // A deflection on either axis makes the held directions count for nothing in this step.
  if (lv != 0 || lh != 0) {
    g[v_gp_y_real] += lv * speed;
    g[v_gp_x_real] += lh * speed;
    return;
  }
  g[v_gp_y_real] -= Held01(ksl, kActUp) * speed;
  g[v_gp_y_real] += Held01(ksl, kActDown) * speed;
  g[v_gp_x_real] -= Held01(ksl, kActLeft) * speed;
  g[v_gp_x_real] += Held01(ksl, kActRight) * speed;
}

// The right stick asks for scrolling in either mode. The left shoulder does so only from mode 0
// with the bottom bar hidden, and held directions only in mode 1, because in mode 0 they fly the
// reticle.
bool ScrollRequested(ksl::Context& ksl) {
  if (InDialogue(ksl) || On(ksl, v_g_paused) || ksl.global[v_g_town_window].Get() != Value(-1)) return false;
  if (Stick(ksl, v_analog_rv) != 0 || Stick(ksl, v_analog_rh) != 0) return true;
  const Value mode = ScrollMode(ksl);
  if (mode == Value(0) && Pressed(ksl, kActLeftShoulder) && !On(ksl, v_g_bottom_bar_visible)) return true;
  return mode == Value(1) &&
         (Held(ksl, kActLeft) || Held(ksl, kActRight) || Held(ksl, kActUp) || Held(ksl, kActDown));
}

void ScrollTheCamera(ksl::Context& ksl, StepLocals& step) {
  auto& s = ksl.self;
  const double speed = kScrollSpeed * FrameFactor();
  ksl.With(kObjMap, [&] { ksl.Call(ksl_Script_toggle_bottom_bar, false); });
  s[v_gp_current_btn] = -1;
  MenuSticks(ksl, false);
  const double lh = Stick(ksl, v_analog_lh), lv = Stick(ksl, v_analog_lv);
  const auto bound = [speed](double d) { return std::clamp(d, -speed, speed); };
  // Both sticks add up but cannot exceed one stick's speed: both fully right at 60 fps give 6 + 6,
  // clamped to 6.
  double dx = bound(Stick(ksl, v_analog_rh) * speed + lh * speed);
  double dy = bound(Stick(ksl, v_analog_rv) * speed + lv * speed);
  // Directions join in only while the left stick rests. Holding left against a right stick pushed
  // fully right gives 6 - 6 = 0.
  if (lv == 0 && lh == 0) {
    if (Held(ksl, kActLeft)) dx = bound(dx - speed);
    if (Held(ksl, kActRight)) dx = bound(dx + speed);
    if (Held(ksl, kActUp)) dy = bound(dy - speed);
    if (Held(ksl, kActDown)) dy = bound(dy + speed);
  }
  double vx = 0, vy = 0;
  ViewOrigin(ksl, &vx, &vy);
  // Rounding keeps the camera's offset to whole pixels, so a move of 0.3 leaves it in place.
  s[v_gp_map_cam_x] = vx + std::round(dx);
  s[v_gp_map_cam_y] = vy + std::round(dy);
  ksl.With(kObjMap, [&] {
    auto& map = ksl.self;
    // Entry work runs once per switch, not on every scrolling step. It must test mouse_state
    // before the assignment below sets it.
    if (map[v_camera_scroll_mode].Get() != Value(1) || !map[v_mouse_state].Get().Truth()) {
      ksl.Call(ksl_Script_sound_play, kSoundSkip);
      map[v_camera_scroll_mode] = 1;
      map[v_camera_pan] = 0;
      ksl.global[v_gp_x_real] = kHalfViewWidth + vx;
      ksl.global[v_gp_y_real] = kHalfViewHeight + vy;
      // Tells LeaveTheScrollMode that this step's shoulder press opened the mode, so the same
      // press does not close it again.
      step.scroll_mode_entered = true;
    }
    map[v_mouse_state] = 1;
  });
}

void LeaveTheScrollMode(ksl::Context& ksl, const StepLocals& step) {
  const bool shoulder = !step.scroll_mode_entered && ScrollMode(ksl) != Value(0) && Pressed(ksl, kActLeftShoulder);
  if (!(Pressed(ksl, kActBack) || shoulder) || On(ksl, v_g_paused) || InDialogue(ksl)) return;
  ksl.With(kObjMap, [&] {
    auto& map = ksl.self;
    if (map[v_camera_scroll_mode].Get() != Value(0)) {
      if (map[v_mouse_state].Get().Truth()) ksl.Call(ksl_Script_sound_play, kSoundGrab);
      map[v_camera_scroll_mode] = 0;
      map[v_camera_pan] = 0;
      // ksl.self is the map here, so the lock goes through Control(). While it is set,
      // FlyTheReticle does not move the reticle.
      Control()[v_gp_map_lock_cursor] = true;
    }
    map[v_mouse_state] = 1;
  });
}

}  // namespace

void MapCursor(ksl::Context& ksl) {
  // The flag is only raised here, never cleared, and must be settled before FlyTheReticle reads
  // it.
  if (!InDialogue(ksl) && Exists(ksl, kObjMap)) ksl.self[v_gp_in_dialogue] = MapPaused(ksl, true);
  if (Exists(ksl, kObjMap)) {
    FlyTheReticle(ksl);
  } else {
    MenuSticks(ksl, true);
  }
}

void MapCamera(ksl::Context& ksl, StepLocals& step) {
  auto& s = ksl.self;
  if (!Exists(ksl, kObjMap) || ksl.global[v_g_generation_time].Get() != Value(0) ||
      s[v_gp_map_centering_countdown].Get() != Value(0)) {
    // -1 in both fields means no view origin is recorded; the next step with a settled map records
    // it afresh.
    s[v_gp_map_cam_x_prev] = -1;
    s[v_gp_map_cam_y_prev] = -1;
    return;
  }
  if (s[v_gp_map_cam_x_prev].Get() == Value(-1) && s[v_gp_map_cam_y_prev].Get() == Value(-1)) {
    double vx = 0, vy = 0;
    ViewOrigin(ksl, &vx, &vy);
    s[v_gp_map_cam_x_prev] = vx;
    s[v_gp_map_cam_y_prev] = vy;
  }
  // Scrolling comes first, so that scroll_mode_entered is known when leaving is tested.
  if (ScrollRequested(ksl)) ScrollTheCamera(ksl, step);
  LeaveTheScrollMode(ksl, step);
}

}  // namespace cursor
