// gp_handle_map_panning (): once per gamepad-mode step on the dungeon map, eases the camera
// toward the hero's room with a look-ahead toward the reticle, holds the reticle while the
// camera travels or the bottom bar shows, switches to free scrolling when the reticle is pushed
// against a screen edge long enough, and hands the camera to the map.
#include <cmath>

#include "game/cursor/MapRoom.h"

KV_VARIABLE(gp_map_cam_x);
KV_VARIABLE(gp_map_cam_y);
KV_VARIABLE(gp_map_cam_xdest);
KV_VARIABLE(gp_map_cam_ydest);
KV_VARIABLE(gp_map_cooldown);
KV_VARIABLE(gp_map_cooldown_def);
KV_VARIABLE(gp_map_should_center);
KV_VARIABLE(gp_map_lock_cursor);
KV_VARIABLE(gp_map_x_onscreen);
KV_VARIABLE(gp_map_y_onscreen);
KV_VARIABLE(gp_map_bar_cooldown);
KV_VARIABLE(gp_map_held_time);
KV_VARIABLE(gp_map_held_dur);
KV_VARIABLE(gp_map_yshift);
KV_VARIABLE(gp_bottom_bar_visible);
KV_VARIABLE(gp_in_dialogue);
KV_VARIABLE(camera);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(spinning);
KV_GLOBAL(g_journal_active);
KV_GLOBAL(g_town_window);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_DECLARE_SCRIPT(gp_map_reset_cursor_pos);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(set_camera);
KV_DECLARE_SCRIPT(scroll_shop);
KV_DECLARE_SCRIPT(sound_play);

namespace {

using namespace cursor;

constexpr double kHalfWidth = kViewWidth / 2;
constexpr double kHalfHeight = kViewHeight / 2;
constexpr double kNear = 10;  // the camera counts as arrived within this
constexpr double kEase = 8;   // the camera covers 1/8 of the way each step
constexpr double kLeadX = 8;  // the locked reticle's lead while the camera travels
constexpr double kLookAheadX = 0.8;
constexpr double kLookAheadY = 0.95;
constexpr int32_t kShopWindow = 3;

double Real(const ksl::Name& field) { return Control()[field].Get().Real(); }
bool Flag(const ksl::Name& field) { return Control()[field].Get().Truth(); }
double Global(ksl::Context& ksl, const ksl::Name& name) { return ksl.global[name].Get().Real(); }

// Steps 1 to 3: whether the panning acts this step (overlays hold it for the cooldown).
bool Acts(ksl::Context& ksl, ksl::Scope& c) {
  bool act = false;
  if (!Exists(ksl, kObjIngameMenu) && !Exists(ksl, kObjJournalNew) && !Exists(ksl, kObjMapUi)) {
    if (c[v_gp_map_cooldown].Get() > Value(0)) c[v_gp_map_cooldown] -= 1;
    act = c[v_gp_map_cooldown].Get() == Value(0);
  } else {
    c[v_gp_map_cooldown] = c[v_gp_map_cooldown_def].Get();
  }
  if (ksl.global[v_g_journal_active].Get().Truth() && !Exists(ksl, kObjJournalNew)) c[v_gp_map_should_center] = true;
  return act || c[v_gp_map_should_center].Get().Truth();
}

bool Pushed(ksl::Context& ksl, double sx, double sy) {
  return (sy == 0 && ksl.Call(ksl_Script_input, 0).Truth()) ||
         (sy == kViewHeight && ksl.Call(ksl_Script_input, 1).Truth()) ||
         (sx == 0 && ksl.Call(ksl_Script_input, 2).Truth()) ||
         (sx == kViewWidth && ksl.Call(ksl_Script_input, 3).Truth());
}

// Steps 4 to 13; false when the panning does not act this step.
bool Pan(ksl::Context& ksl) {
  ksl::Scope c = ksl.self;
  auto& g = ksl.global;
  if (!Acts(ksl, c)) return false;
  const ksl::Target map(kObjMap);
  if (map[v_camera_scroll_mode].Get() != Value(0)) {
    g[v_gp_x_real] = Real(v_gp_map_cam_x) + kHalfWidth;
    g[v_gp_y_real] = Real(v_gp_map_cam_y) + kHalfHeight;
    c[v_gp_map_held_time] = 0;
    return true;
  }
  const HeroRoom room = FindHeroRoom(ksl);
  const Value camera = map[v_camera].Get();
  const double vx = ksl.Call(f_camera_get_view_x, camera).Real(), vy = ksl.Call(f_camera_get_view_y, camera).Real();
  const double yshift = Real(v_gp_map_yshift);
  const auto unplaced = [&] { return Real(v_gp_map_cam_x) == 0 && Real(v_gp_map_cam_y) == 0; };
  // The locked reticle waits for the camera, then goes back onto the room.
  if (Flag(v_gp_map_lock_cursor)) {
    if (std::abs(Real(v_gp_map_cam_xdest) - Real(v_gp_map_cam_x)) <= kNear &&
        std::abs(Real(v_gp_map_cam_ydest) - Real(v_gp_map_cam_y)) <= kNear) {
      ksl.Call(ksl_Script_gp_map_reset_cursor_pos);
      if (!map[v_spinning].Get().Truth()) c[v_gp_map_lock_cursor] = false;
    } else {
      g[v_gp_x_real] = vx + kHalfWidth;
      g[v_gp_y_real] = vy + kHalfHeight + yshift;
    }
  } else if (Flag(v_gp_map_should_center) || unplaced()) {
    ksl.Call(ksl_Script_gp_map_reset_cursor_pos);
  }
  double sx = std::nearbyint(Global(ksl, v_gp_x_real) - vx), sy = std::nearbyint(Global(ksl, v_gp_y_real) - vy);
  if (Flag(v_gp_in_dialogue)) sx = kHalfWidth, sy = kHalfHeight + yshift;
  // While the bottom bar shows (and a few steps after) the look-ahead keeps the point it had.
  const bool bar = Flag(v_gp_bottom_bar_visible);
  if (!bar && !(Real(v_gp_map_bar_cooldown) > 0)) {
    c[v_gp_map_x_onscreen] = -1;
    c[v_gp_map_y_onscreen] = -1;
  } else {
    if (Real(v_gp_map_x_onscreen) == -1 && Real(v_gp_map_y_onscreen) == -1) {
      c[v_gp_map_x_onscreen] = sx;
      c[v_gp_map_y_onscreen] = sy;
    }
    sx = Real(v_gp_map_x_onscreen), sy = Real(v_gp_map_y_onscreen);
    if (bar) {
      c[v_gp_map_bar_cooldown] = c[v_gp_map_cooldown_def].Get();
    } else {
      if (std::abs(Real(v_gp_map_cam_xdest) - Real(v_gp_map_cam_x)) < 1 &&
          std::abs(Real(v_gp_map_cam_ydest) - Real(v_gp_map_cam_y)) < 1) {
        g[v_gp_x_real] = std::nearbyint(vx + sx);
        g[v_gp_y_real] = std::nearbyint(vy + sy);
      }
      c[v_gp_map_bar_cooldown] -= 1;
    }
  }
  double ox = std::floor((sx - kHalfWidth) * kLookAheadX), oy = std::floor((sy - kHalfHeight) * kLookAheadY);
  const bool snap = Flag(v_gp_map_should_center) || unplaced();
  if (snap) ox = 0, oy = -5;
  if (room.usable) {
    c[v_gp_map_cam_xdest] = kRoomMiddleX + (room.x - kHalfWidth) + ox;
    c[v_gp_map_cam_ydest] = kRoomMiddleY + room.yShift + (room.y - kHalfHeight) + oy;
  }
  if (snap) {
    c[v_gp_map_cam_x] = c[v_gp_map_cam_xdest].Get();
    c[v_gp_map_cam_y] = c[v_gp_map_cam_ydest].Get();
    c[v_gp_map_should_center] = false;
  } else {
    c[v_gp_map_cam_x] = Real(v_gp_map_cam_x) + (Real(v_gp_map_cam_xdest) - Real(v_gp_map_cam_x)) / kEase;
    c[v_gp_map_cam_y] = Real(v_gp_map_cam_y) + (Real(v_gp_map_cam_ydest) - Real(v_gp_map_cam_y)) / kEase;
    if (Flag(v_gp_map_lock_cursor)) {
      const double cx = Real(v_gp_map_cam_x), cy = Real(v_gp_map_cam_y);
      const double xdest = Real(v_gp_map_cam_xdest), ydest = Real(v_gp_map_cam_ydest);
      // Without the hero's room the reticle keeps to the camera on x as it does on y.
      if (std::abs(xdest - cx) > kNear || !room.usable) {
        g[v_gp_x_real] = cx + kHalfWidth + (xdest > cx ? kLeadX : xdest < cx ? -kLeadX : 0);
      } else {
        g[v_gp_x_real] = kRoomMiddleX + room.x;
      }
      g[v_gp_y_real] = cy + kHalfHeight;
      if (std::abs(ydest - cy) <= kNear && room.usable) {
        g[v_gp_y_real] = RoomReticleY(room);
      } else if (ydest < cy) {
        g[v_gp_y_real] = Global(ksl, v_gp_y_real) + yshift;
      }
    }
  }
  if (Pushed(ksl, sx, sy)) {
    c[v_gp_map_held_time] += 1;
    if (c[v_gp_map_held_time].Get() > c[v_gp_map_held_dur].Get()) {
      ksl.With(kObjMap, [&] { ksl.self[v_camera_scroll_mode] = 1; });
      ksl.Call(ksl_Script_sound_play, kSoundSkip);
    }
  } else {
    c[v_gp_map_held_time] = 0;
  }
  return true;
}

}  // namespace

// Runs on the controller (the navigation step calls it as obj_control).
KV_SCRIPT(gp_handle_map_panning) {
  if (!GamepadMode(ksl) || !Exists(ksl, kObjMap)) return Value();
  bool acted = false;
  ksl.With(kObjControl, [&] { acted = Pan(ksl); });
  if (!acted) return Value();
  const Value x = Control()[v_gp_map_cam_x].Get(), y = Control()[v_gp_map_cam_y].Get();
  ksl.With(kObjMap, [&] { ksl.Call(ksl_Script_set_camera, x, y); });
  if (ksl.global[v_g_town_window].Get() == Value(kShopWindow)) ksl.Call(ksl_Script_scroll_shop);
  return Value();
}
