// change_gamepad_mode(): lays the existing buttons out for the input layout just chosen. In the
// town the column buttons take their layout's places and the bar's toggle moves between the top
// right corner and the bar; on the map the open building window closes first, the column moves
// and the gamepad cursor restarts its map state; elsewhere the map applies it when next entered.
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_gamepad_mode_changed);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_town_window);
KV_VARIABLE(room);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(width);
KV_VARIABLE(visible);
KV_VARIABLE(camera);
KV_VARIABLE(gp_map_started);
KV_VARIABLE(gp_map_generated);
KV_VARIABLE(gp_map_centering_countdown);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_exists);

using ksl::Value;

namespace {

using namespace assets;
constexpr double kViewWidth = 480, kRightMargin = 26;

// Where the bar's toggle (type 120) stands: in the bar on the pad (shown only with the bar
// hidden), in the top right corner with the mouse.
struct TogglePlace {
  bool visible;
  double x, y;
};
TogglePlace ToggleOf(ksl::Context& ksl, bool pad) {
  if (pad) return {!ksl.global[v_g_bottom_bar_visible].Get().Truth(), 125, 234};
  return {true, kViewWidth - ksl.self[v_width].Get().Real() - kRightMargin, 10};
}

// In the town each column button takes its layout's place outright, so the buttons end right
// whatever layout the bar was built in and however often this runs.
void Town(ksl::Context& ksl, bool pad) {
  ksl.With(kObjBtn, [&] {
    auto& s = ksl.self;
    const Value type = s[v_type].Get();
    if (type == Value(121)) s[v_y] = pad ? 10 : 35;
    if (type == Value(134)) s[v_y] = pad ? 85 : 110;
    if (type == Value(120)) {
      const TogglePlace place = ToggleOf(ksl, pad);
      s[v_visible] = place.visible;
      s[v_x] = place.x;
      s[v_y] = place.y;
    }
  });
}

// On the map the column's screen places (ystart) stay; set_camera lifts them on the pad, so the
// room positions move by the same amounts here.
void Map(ksl::Context& ksl, bool pad) {
  if (ksl.global[v_g_town_window].Get() != Value(-1)) {
    ksl.With(kObjBtn, [&] {
      if (ksl.self[v_type].Get() == Value(129)) ksl.Call(f_event_user, 2);
    });
  }
  const double sign = pad ? -1 : 1;
  ksl.With(kObjBtn, [&] {
    auto& s = ksl.self;
    const Value type = s[v_type].Get();
    if (type == Value(134) || type == Value(173)) s[v_y] = s[v_y].Get().Real() + sign * 50;
    if (type == Value(121)) s[v_y] = s[v_y].Get().Real() + sign * 25;
    if (type == Value(120)) {
      const TogglePlace place = ToggleOf(ksl, pad);
      s[v_visible] = place.visible;
      s[v_xstart] = place.x;
      s[v_ystart] = place.y;
      const Value camera = ksl.Instances(kObjMap)[v_camera].Get();
      s[v_x] = place.x + ksl.Call(f_camera_get_view_x, camera).Real();
      s[v_y] = place.y + ksl.Call(f_camera_get_view_y, camera).Real();
    }
  });
  if (!ksl.Call(f_instance_exists, kObjControl).Truth()) return;
  ksl.With(kObjControl, [&] {
    ksl.self[v_gp_map_started] = true;
    ksl.self[v_gp_map_generated] = true;
    ksl.self[v_gp_map_centering_countdown] = 0;
  });
}

}  // namespace

KV_SCRIPT(change_gamepad_mode) {
  const bool pad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  const int32_t room = ksl::BuiltInVariable(v_room).Int();
  if (room == kRoomTown) {
    Town(ksl, pad);
  } else if (room == kRoomMap) {
    Map(ksl, pad);
  } else {
    ksl.global[v_g_gamepad_mode_changed] = true;
  }
  return Value();
}
