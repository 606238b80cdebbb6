// The map camera: the drag with the right or middle button, Tab between following the hero figure
// (mode 0) and free scrolling (mode 1), W/A/S/D, the view's edges, the follow target with its
// look-ahead toward the pointer, and the eased pan that every move of the follow mode feeds.
// Every move goes through set_camera, which clamps the view to the floor.
#include <algorithm>
#include <cmath>

#include "game/map/MapStep.h"
#include "game/setup/AssetIndices.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(cam_mode);
KV_GLOBAL(cam_mode_changed);
KV_GLOBAL(mouseover_count);
KV_GLOBAL(DIP_mouse_pan_spd);
KV_GLOBAL(g_AI_pick_curve);
KV_VARIABLE(x);
KV_VARIABLE(room);
KV_VARIABLE(y);
KV_VARIABLE(camera);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(camera_scroll_speed);
KV_VARIABLE(camera_scroll_indent);
KV_VARIABLE(camera_pan);
KV_VARIABLE(camera_pan_speed);
KV_VARIABLE(camera_pan_start_x);
KV_VARIABLE(camera_pan_start_y);
KV_VARIABLE(camera_pan_target_x);
KV_VARIABLE(camera_pan_target_y);
KV_VARIABLE(drag);
KV_VARIABLE(drag_x);
KV_VARIABLE(drag_y);
KV_VARIABLE(mouse_state);
KV_VARIABLE(mouse_mult);
KV_VARIABLE(mouse_mult_start);
KV_VARIABLE(_mouse_xstart);
KV_VARIABLE(_mouse_ystart);
KV_VARIABLE(tooltip_cam_countdown);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(animcurve_channel_evaluate);

KV_DECLARE_SCRIPT(set_camera);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(mouse_btn);
KV_DECLARE_SCRIPT(mouse_btn_pressed);
KV_DECLARE_SCRIPT(mouse_btn_released);
KV_DECLARE_SCRIPT(find_current_room);

using ksl::Value;

namespace map_screen {

namespace {

constexpr int32_t kKeyTab = 9, kKeyA = 65, kKeyD = 68, kKeyS = 83, kKeyW = 87;
using namespace assets;
constexpr int32_t kHeroFigure = 33;
constexpr double kLookMax = 0.5;
constexpr int32_t kEdgeTooltip = 30;
constexpr double kFreeScrollSpeed = 2;
constexpr double kHeroLift = 32;
constexpr double kPanSpeed = 0.1;  // the controller's own, as its Create sets it

bool Gamepad(ksl::Context& ksl) { return ksl.global[v_g_gamepad_mode_enabled].Get().Truth(); }
bool Held(ksl::Context& ksl, int32_t key) { return ksl.Call(f_keyboard_check, key).Truth(); }
double Real(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }

void MoveView(ksl::Context& ksl, double x, double y) { ksl.Call(ksl_Script_set_camera, x, y); }

// Right or middle button, as one drag button.
bool DragButton(ksl::Context& ksl, CompiledScriptFunction query) {
  return ksl.Call(query, 2).Truth() || ksl.Call(query, 3).Truth();
}

// The player takes the view over from following: the sound on the first input since the room
// started, or on leaving the follow mode; true when it did.
bool TakeOver(ksl::Context& ksl) {
  if (Real(ksl, v_camera_scroll_mode) == 1 && Real(ksl, v_mouse_state) != 0) return false;
  ksl.Call(ksl_Script_sound_play, kSoundSkip);
  ksl.self[v_camera_scroll_mode] = 1;
  return true;
}

// The point grabbed with the right or middle button stays under the pointer.
void Drag(ksl::Context& ksl, const MapFrame& frame, bool following) {
  auto& self = ksl.self;
  if (DragButton(ksl, ksl_Script_mouse_btn_pressed)) {
    if (following) {
      if (TakeOver(ksl)) {
        self[v_tooltip_cam_countdown] = 0;
        self[v_camera_pan] = 0;
      }
      self[v_mouse_state] = 1;
    }
    self[v_drag] = true;
    self[v_drag_x] = frame.mx;
    self[v_drag_y] = frame.my;
  }
  if (DragButton(ksl, ksl_Script_mouse_btn_released)) self[v_drag] = false;
  if (DragButton(ksl, ksl_Script_mouse_btn)) {
    MoveView(ksl, Real(ksl, v_drag_x) - (frame.mx.Real() - ViewX(ksl)),
             Real(ksl, v_drag_y) - (frame.my.Real() - ViewY(ksl)));
  }
}

void ToggleMode(ksl::Context& ksl) {
  if (ksl::BuiltInVariable(v_room) != Value(kRoomMap) || !ksl.Call(f_keyboard_check_pressed, kKeyTab).Truth()) return;
  ksl.global[v_cam_mode] = ksl.global[v_cam_mode].Get() == Value(0) ? 1 : 0;
  ksl.global[v_cam_mode_changed] = true;
  ksl.self[v_camera_scroll_mode] = 0;
  ksl.Call(ksl_Script_sound_play, kSoundMove);
}

// Mode 0's keys: each held key one move, each from the view as the last move left it.
bool KeyScroll(ksl::Context& ksl) {
  const double speed = Real(ksl, v_camera_scroll_speed);
  constexpr struct {
    int32_t key;
    double dx, dy;
  } kKeys[] = {{kKeyA, -1, 0}, {kKeyD, 1, 0}, {kKeyW, 0, -1}, {kKeyS, 0, 1}};
  bool scrolled = false;
  for (const auto& k : kKeys) {
    if (!Held(ksl, k.key)) continue;
    MoveView(ksl, ViewX(ksl) + k.dx * speed, ViewY(ksl) + k.dy * speed);
    scrolled = true;
  }
  return scrolled;
}

void StartPan(ksl::Context& ksl, double x, double y) {
  auto& self = ksl.self;
  self[v_camera_pan_start_x] = ViewX(ksl);
  self[v_camera_pan_start_y] = ViewY(ksl);
  self[v_camera_pan_target_x] = x;
  self[v_camera_pan_target_y] = y;
  self[v_camera_pan] = self[v_camera_pan_speed].Get();
}

// The view centred on the hero figure, pushed toward the pointer by a look-ahead that grows
// from its reset: at once to how far the pointer moved, then slowly (twice as fast at an edge).
void Follow(ksl::Context& ksl, const MapFrame& frame) {
  auto& self = ksl.self;
  const double dx = frame.mx.Real() - ViewX(ksl), dy = frame.my.Real() - ViewY(ksl);
  const double indent = Real(ksl, v_camera_scroll_indent);
  const bool edge = dx < indent || dx > kViewWidth - indent || dy < indent || dy > kViewHeight - indent;
  if (edge) self[v_tooltip_cam_countdown] = kEdgeTooltip;
  const Value hero = ksl.Call(ksl_Script_find_current_room, kHeroFigure);
  if (hero == Value(-1)) return;

  const double moved = 0.1 * std::max(std::fabs(dx - Real(ksl, v__mouse_xstart)), std::fabs(dy - Real(ksl, v__mouse_ystart)));
  double mult = Real(ksl, v_mouse_mult);
  if (mult <= Real(ksl, v_mouse_mult_start) && Real(ksl, v_mouse_state) != 2) {
    if (moved > mult) mult = std::min(moved, kLookMax);
  } else {
    const double rate = edge ? 0.05 : 0.025;
    mult = std::min(mult + (kLookMax - mult) * rate, kLookMax);
  }
  self[v_mouse_mult] = mult;
  const double k = std::max(0.0, mult) / kLookMax;
  const double f = k * k * 0.5;
  const double lift = Gamepad(ksl) ? kHeroLift : kHeroLift * f / 0.5;
  const double heroX = ksl.Instances(hero.Int())[v_x].Get().Real();
  const double heroY = ksl.Instances(hero.Int())[v_y].Get().Real();
  StartPan(ksl, std::floor((dx - kViewWidth / 2) * f + (heroX - kViewWidth / 2)),
           std::floor((dy - kViewHeight / 2) * f * 1.75 + lift + (heroY - kViewHeight / 2)));
}

void FollowMode(ksl::Context& ksl, const MapFrame& frame) {
  auto& self = ksl.self;
  if (!Gamepad(ksl) && KeyScroll(ksl)) {
    TakeOver(ksl);
    self[v_mouse_state] = 1;
  }
  if (ksl.Call(ksl_Script_mouse_btn_pressed, 1).Truth() && ksl.global[v_mouseover_count].Get().Real() == 0) {
    if (Real(ksl, v_camera_scroll_mode) != 0) {
      if (Real(ksl, v_mouse_state) != 0) ksl.Call(ksl_Script_sound_play, kSoundGrab);
      self[v_camera_scroll_mode] = 0;
    }
    self[v_mouse_state] = 1;
  }
  if (Real(ksl, v_camera_scroll_mode) == 0) Follow(ksl, frame);
}

// Mode 1: the edge band or a held key scrolls; the keys scroll at the switch's speed.
void FreeMode(ksl::Context& ksl, const MapFrame& frame) {
  const bool a = Held(ksl, kKeyA), d = Held(ksl, kKeyD), w = Held(ksl, kKeyW), s = Held(ksl, kKeyS);
  double speed = kFreeScrollSpeed;
  if (a || d || w || s) speed *= ksl.global[v_DIP_mouse_pan_spd].Get().Real();
  const double indent = Real(ksl, v_camera_scroll_indent);
  if (frame.mx.Real() - ViewX(ksl) < indent || a) MoveView(ksl, ViewX(ksl) - speed, ViewY(ksl));
  if (frame.mx.Real() - ViewX(ksl) > kViewWidth - indent || d) MoveView(ksl, ViewX(ksl) + speed, ViewY(ksl));
  if (frame.my.Real() - ViewY(ksl) < indent || w) MoveView(ksl, ViewX(ksl), ViewY(ksl) - speed);
  if (frame.my.Real() - ViewY(ksl) > kViewHeight - indent || s) MoveView(ksl, ViewX(ksl), ViewY(ksl) + speed);
}

}  // namespace

double ViewX(ksl::Context& ksl) { return ksl.Call(f_camera_get_view_x, ksl.self[v_camera].Get()).Real(); }
double ViewY(ksl::Context& ksl) { return ksl.Call(f_camera_get_view_y, ksl.self[v_camera].Get()).Real(); }

void CameraInput(ksl::Context& ksl, const MapFrame& frame) {
  const bool following = ksl.global[v_cam_mode].Get() == Value(0);
  if (!Gamepad(ksl)) {
    Drag(ksl, frame, following);
    ToggleMode(ksl);
  }
  if (ksl.global[v_cam_mode].Get() == Value(0)) {
    FollowMode(ksl, frame);
  } else if (!Gamepad(ksl)) {
    FreeMode(ksl, frame);
  }
}

void CameraResetLook(ksl::Context& ksl, const MapFrame& frame) {
  auto& self = ksl.self;
  self[v_mouse_state] = std::min(1.0, Real(ksl, v_mouse_state));
  self[v_mouse_mult] = self[v_mouse_mult_start].Get();
  self[v__mouse_xstart] = frame.mx.Real() - ViewX(ksl);
  self[v__mouse_ystart] = frame.my.Real() - ViewY(ksl);
}

bool CameraEase(ksl::Context& ksl) {
  auto& self = ksl.self;
  const auto moveTo = [&](double t) {
    if (Gamepad(ksl)) return;
    const double sx = Real(ksl, v_camera_pan_start_x), sy = Real(ksl, v_camera_pan_start_y);
    MoveView(ksl, sx + (Real(ksl, v_camera_pan_target_x) - sx) * t, sy + (Real(ksl, v_camera_pan_target_y) - sy) * t);
  };
  moveTo(ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), self[v_camera_pan].Get()).Real());
  self[v_camera_pan] = Real(ksl, v_camera_pan) + Real(ksl, v_camera_pan_speed);
  if (Real(ksl, v_camera_pan) < 1) return false;
  // The pan's last step lands on its target: the steps of its pace need not add up to 1 exactly.
  moveTo(1);
  self[v_camera_pan] = 0;
  // A pan of its own pace (the Centre button's) leaves the follow mode's pace as it was.
  self[v_camera_pan_speed] = kPanSpeed;
  return true;
}

}  // namespace map_screen
