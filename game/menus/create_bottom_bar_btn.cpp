// create_bottom_bar_btn(type): the one button of a type on the bottom bar or in the top-right
// column, at that type's fixed place for the room; an existing button of the type is answered as
// it stands. On the map the button keeps its place on the screen in xstart, ystart.
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(room);
KV_VARIABLE(room_width);
KV_VARIABLE(id);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(text_xoffset);
KV_VARIABLE(text_yoffset);
KV_VARIABLE(depth);
KV_VARIABLE(scale);
KV_VARIABLE(color);
KV_VARIABLE(camera);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);

KV_DECLARE_SCRIPT(create_btn);

using ksl::Value;

namespace {

using namespace assets;
constexpr double kViewWidth = 480;
constexpr double kRightMargin = 26;
constexpr double kRightAligned = -1;
constexpr int32_t kGreyBar = 0x666666;
constexpr double kUnderTheNamePlate = 20;

struct Place {
  double x = kRightAligned, y = 234;
};

Place PlaceOf(int32_t type, int32_t room, bool pad) {
  const bool playScreen = room == kRoomTown || room == kRoomMap;
  switch (type) {
    case 121: return {kRightAligned, pad && room == kRoomTown ? 10.0 : 35.0};
    case 155: return {kRightAligned, 60};
    case 173: return {kRightAligned, 85};
    case 134: return {kRightAligned, 110};
    case 132: return {192, 234};
    case 497: return {61, 234};
    case 185: return {427, 232};
    case 178: return {237, 135};
    case 116: return {300, 135};
    case 179:
      if (room == kRoomCredits) return {ksl::BuiltInVariable(v_room_width).Real() - 60, 30};
      // In battle it stands under the enemy's name plate (the screen's rows 0 to 15), as the
      // pad's skip prompt does.
      if (room == kRoomBattle) return {kRightAligned, kUnderTheNamePlate};
      return {kRightAligned, 10};
    case 120:
      if (playScreen && pad) return {125, 234};
      return {kRightAligned, 10};
    default: return {};
  }
}

}  // namespace

KV_SCRIPT(create_bottom_bar_btn) {
  const Value type = args[0];
  Value found;
  ksl.With(kObjBtn, [&] {
    if (found.IsUndefined() && ksl.self[v_type].Get() == type) found = ksl.self[v_id].Get();
  });
  if (!found.IsUndefined()) return found;

  const int32_t room = ksl::BuiltInVariable(v_room).Int();
  const Place place = PlaceOf(type.Int(), room, ksl.global[v_g_gamepad_mode_enabled].Get().Truth());
  const Value made = ksl.Call(ksl_Script_create_btn, place.x, place.y, type);
  ksl.With(made, [&] {
    auto& s = ksl.self;
    if (place.x == kRightAligned) s[v_x] = kViewWidth - s[v_width].Get().Real() - kRightMargin;
    s[v_xstart] = s[v_x].Get();
    s[v_ystart] = s[v_y].Get();
    s[v_height] = 22;
    s[v_text_xoffset] = 7;
    s[v_text_yoffset] = 4;
    if (room == kRoomMap) {
      const Value camera = ksl.Instances(kObjMap)[v_camera].Get();
      s[v_x] = s[v_x].Get().Real() + ksl.Call(f_camera_get_view_x, camera).Real();
      s[v_y] = s[v_y].Get().Real() + ksl.Call(f_camera_get_view_y, camera).Real();
      s[v_depth] = -3;
    }
    if (room == kRoomCredits) s[v_scale] = 2;
    if (type == Value(185)) {
      s[v_height] = 26;
      s[v_color] = kGreyBar;
    }
  });
  return made;
}
