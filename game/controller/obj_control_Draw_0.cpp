// obj_control, Draw: the room-layer overlays that belong to no single screen object: the shop
// zoom of an open town window, the speech bubble, the battle's dice shadows, attack columns and
// stat panel, the shop buttons, the voracity banner, the building level line and the building
// tooltips. It also moves the small animation counters these overlays show.
#include "game/controller/ControlDraw.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/town/MapWindowClose.h"

// Paints its overlays from back to front: the shop surface, the speech bubble, the battle
// overlays, the shop buttons, the banner, the building level and the tooltips. The two shop
// surfaces are put on screen here and emptied right after, so they have to be filled again for the
// next frame. One Zoom, computed from the town object's appear time, places both of them. The
// voracity and level counters advance by one per drawn frame and stand still whenever the event
// returns early.
KV_VARIABLE(appear_time);
KV_VARIABLE(building_bg_y);
KV_VARIABLE(building_bg_height);
KV_VARIABLE(level_buff_time);
KV_VARIABLE(voracity_ping_time);
KV_VARIABLE(voracity_ping_time_speed);
KV_VARIABLE(voracity_max_ping_time);
KV_VARIABLE(voracity_ping_pause);
KV_VARIABLE(voracity_ping_max_pause);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(tooltip_x);
KV_VARIABLE(tooltip_y);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_speech_bubble_curve);
KV_GLOBAL(g_shop_surface);
KV_GLOBAL(g_shop_btn_surface);
KV_GLOBAL(g_greed_voracity_pause);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_cc_white);
KV_GLOBAL(in_building);
KV_GLOBAL(g_inv_max_size);
KV_GLOBAL(g_inv_xstep);
KV_GLOBAL(g_data);
KV_GLOBAL(g_current_building);
KV_GLOBAL(g_building_level);
KV_GLOBAL(g_building_name);
KV_GLOBAL(g_building_desc);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_surface_ext);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_text);
KV_FUNCTION(string_width);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(draw_speech_bubble);
KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(shop_surface_init);
KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kSprBanner = 131;
constexpr int32_t kSprPing = 255;
constexpr int32_t kTextVoracity = 7952;
constexpr int32_t kBuildingWindow = 3;

// Where the shop surfaces go: grown from the view's centre on the map, at the corner elsewhere.
struct Zoom {
  // The defaults put a surface at the origin in full size.
  double x = 0, y = 0, scale = 1;
};

// Turns the town object's appear time into a scale through the speech bubble curve. The position
// is adjusted in the map room alone, where the surface has to follow the camera.
Zoom ShopZoom(ksl::Context& ksl, int32_t room) {
  Zoom zoom;
  // Without the town object (a window opened from elsewhere) the surface shows at full size.
  const Value appear = controller::FieldOf(ksl, kObjTown, v_appear_time);
  if (appear.IsNumber()) zoom.scale = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_speech_bubble_curve].Get(), appear).Real();
  if (room == controller::kRoomMap) {
    const controller::MapView view = controller::MapCameraView(ksl);
    // Keeps the middle of the 480 by 270 surface in place while it grows: at scale 0.5 the corner
    // is shifted by 120 and 67.5, at scale 1 by nothing.
    zoom.x = view.x + 240 * (1 - zoom.scale);
    zoom.y = view.y + 135 * (1 - zoom.scale);
  }
  return zoom;
}

// Draws a shop surface at the zoom and clears it for the next frame; a lost one is skipped.
void DrawAndClear(ksl::Context& ksl, const Value& surface, const Zoom& zoom) {
  if (!ksl.Call(f_surface_exists, surface).Truth()) return;
  ksl.Call(f_draw_surface_ext, surface, zoom.x, zoom.y, zoom.scale, zoom.scale, 0, double(controller::kWhite), 1);
  // Cleared after drawing, so whatever fills the surface next starts from full transparency. The
  // reset has to follow, or the rest of the event would draw into the surface instead of the
  // screen.
  ksl.Call(f_surface_set_target, surface);
  ksl.Call(f_draw_clear_alpha, 0, 0);
  ksl.Call(f_surface_reset_target);
}

// Erases the shop surface above and below the building window.
void MaskToBuildingWindow(ksl::Context& ksl, int32_t room) {
  const Value windowTop = controller::FieldOf(ksl, kObjTown, v_building_bg_y);
  const Value windowHeight = controller::FieldOf(ksl, kObjTown, v_building_bg_height);
  if (!windowTop.IsNumber() || !windowHeight.IsNumber()) return;  // no building window laid out
  const double top = windowTop.Real();
  const int32_t window = ksl.global[v_g_town_window].Get().Int();
  // On the map the visible height comes from MapListHeight; in other rooms the town object's
  // height is used unchanged.
  const double height = room == controller::kRoomMap ? town::MapListHeight(window, windowHeight.Real()) : windowHeight.Real();
  ksl.Call(ksl_Script_shop_surface_init);
  // Must go back to 0 after the two rectangles, since the blend mode would otherwise apply to
  // everything drawn later.
  ksl.Call(f_gpu_set_blendmode, 3);
  // With a top of 50 and a height of 150, the two rectangles cover 0 to 56 and 200 to 270, which
  // leaves 56 to 200 visible.
  ksl.Call(ksl_Script_draw_rect_ext, 0, 0, 480, top + 6, 0, 1);
  ksl.Call(ksl_Script_draw_rect_ext, 0, top + height, 480, 270, 0, 1);
  ksl.Call(f_gpu_set_blendmode, 0);
  ksl.Call(f_surface_reset_target);
}

// Draws first and then advances the animation, so a frame shows the counters as the previous one
// left them.
void DrawVoracityBanner(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value text = ksl.Call(ksl_Script_gtxt, kTextVoracity);
  ksl.Call(ksl_Script_font_set, kFontDialog);
  ksl.Call(f_draw_set_colour, ksl.global[v_g_cc_yellow].Get());
  ksl.Call(f_draw_set_halign, 0);
  // The banner fits itself to the translated text. A text 60 wide gives w = 66: the middle piece
  // is stretched by 66 and the right end goes to 105 + 66 + 1 = 172.
  const double w = ksl.Call(f_string_width, text).Real() + 6;
  ksl::DrawSprite(ksl, kSprBanner, 0, 105, 220);
  ksl::DrawSpriteExt(ksl, kSprBanner, 1, 120, 220, w, 1, 0, double(controller::kWhite), 1);
  ksl::DrawSprite(ksl, kSprBanner, 2, 105 + w + 1, 220);
  // At a speed of 3, time 8 gives 8 / 3 = 2.67 and so frame 2.
  ksl::DrawSprite(ksl, kSprPing, std::floor((s[v_voracity_ping_time].Get() / s[v_voracity_ping_time_speed].Get()).Real()), 105, 212);
  ksl.Call(f_draw_text, 121, 217, text);
  // During the pause the time stays at 0, which holds the ping on its first frame.
  if (s[v_voracity_ping_pause].Get().Truth()) {
    s[v_voracity_ping_pause] -= 1;
    return;
  }
  s[v_voracity_ping_time] += 1;
  // An equality test, which works because the time rises by one per frame from 0. At 21 it wraps
  // to 0 before frame 7 could be drawn.
  if (s[v_voracity_ping_time].Get() == s[v_voracity_max_ping_time].Get()) {
    s[v_voracity_ping_time] = 0;
    s[v_voracity_ping_pause] = s[v_voracity_ping_max_pause].Get();
  }
}

void DrawBuildingLevel(ksl::Context& ksl) {
  auto& g = ksl.global;
  ksl.Call(f_draw_set_halign, 0);
  ksl.Call(f_draw_set_colour, g[v_g_cc_white].Get());
  // Follows the inventory's width: five slots with a step of 20 give 207 + 100 + 48 = 355, with
  // the icon 20 to the left of the text.
  const double x = 207 + (g[v_g_inv_max_size][0].Get() * g[v_g_inv_xstep].Get()).Real() + 48;
  // A level_buff_time of 6 puts the text at 212, and it sinks back to 218 as the counter runs out.
  const double y = 218 - ksl.self[v_level_buff_time].Get().Real();
  // The icon is the coin item's own frame from the item table, so changing that row changes the
  // picture here.
  const Value frame = items::At(g[v_g_data].Get(), items::kCoinsId, items::kItemFrame);
  ksl::DrawSprite(ksl, kSprItems, frame.Real(), x - 20, y - 6);
  const Value level = g[v_g_building_level][g[v_g_current_building].Get().Int()].Get();
  ksl.Call(f_draw_text, x, y, ksl.Call(f_string, level) + Value(" lvl"));
}

// The body runs once per building, and the return for a building without mouseover skips that
// building alone.
void DrawBuildingTooltips(ksl::Context& ksl) {
  ksl.With(kObjTownBuilding, [&] {
    auto& b = ksl.self;
    if (!b[v_mouseover].Get().Truth()) return;
    const int32_t type = b[v_type].Get().Int();
    // The tooltip slides down by half the mouseover time: a time of 7 adds floor(3.5) = 3 to the
    // base of 212.
    ksl.Call(ksl_Script_draw_tooltip, b[v_x].Get() + b[v_tooltip_x].Get() + Value(10),
             Value(212) + b[v_tooltip_y].Get() + Value(std::floor(b[v_mouseover_time].Get().Real() / 2)),
             ksl.global[v_g_building_name][type].Get(), ksl.global[v_g_building_desc][type].Get(), 0);
  });
}

}  // namespace

KV_OBJECT_EVENT(obj_control, Draw, 0) {
  auto& g = ksl.global;
  const int32_t room = controller::CurrentRoom();
  const bool battle = room == controller::kRoomBattle;
  // These rooms leave before the counters at the end, and so does a battle with its interface
  // hidden.
  if (room == 0 || room == controller::kRoomMenu || room == 8) return;
  if (battle && !g[v_g_battle_ui_visible].Get().Truth()) return;

  const Value window = g[v_g_town_window].Get();
  // Other town windows are zoomed on the map only; the building window below is zoomed in every
  // room that gets this far.
  bool zoomed = window != Value(-1) && room == controller::kRoomMap;
  if (window == Value(kBuildingWindow)) {
    // Must come before DrawAndClear, because it cuts the surface that is drawn there.
    MaskToBuildingWindow(ksl, room);
    zoomed = true;
  }
  Zoom zoom;
  if (zoomed) {
    zoom = ShopZoom(ksl, room);
    DrawAndClear(ksl, g[v_g_shop_surface].Get(), zoom);
  }

  ksl.Call(ksl_Script_draw_speech_bubble);

  if (battle) {
    controller::DrawDiceShadows(ksl);
    controller::DrawStatPanel(ksl);
  }

  // Drawn after the speech bubble and therefore over it. It reuses the shop surface's zoom, so the
  // buttons stay lined up with the shop while it grows.
  if (zoomed && g[v_g_shop_btn_surface].Get().Truth()) DrawAndClear(ksl, g[v_g_shop_btn_surface].Get(), zoom);
  if (g[v_g_greed_voracity_pause].Get().Truth()) DrawVoracityBanner(ksl);
  if (g[v_in_building].Get().Truth()) DrawBuildingLevel(ksl);
  // Counts down outside buildings too. It follows DrawBuildingLevel, so the new height shows from
  // the next frame.
  if (ksl.self[v_level_buff_time].Get().Truth()) ksl.self[v_level_buff_time] -= 1;
  DrawBuildingTooltips(ksl);
}
