// obj_map, Draw: over the floor's tilemaps, the outline of the hovered room (drawn whole into a
// surface and laid over the map half transparent, yellow where the room means danger), the
// teleport flash over the hero figure and the glint over every item lying in a standing room.
#include "game/items/ItemRecord.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

// Draws the map's moving overlays in a fixed order: the room highlight, the flash over the hero,
// then the glints, so the later ones lie on top. Highlight works in the surface's own coordinates,
// with the origin one cell up and left of the room, and DoorStrips receives that origin to draw in
// the same space. The frames come from counters kept on instances, divided by the steps per frame.
// This event advances the items' counters itself but only reads those for hovering and
// teleporting.
KV_GLOBAL(room_hover);
KV_GLOBAL(g_types);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_current_tileset);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(depth);
KV_VARIABLE(hover_surf);
KV_VARIABLE(hover_time);
KV_VARIABLE(hover_speed);
KV_VARIABLE(teleporting);
KV_VARIABLE(teleporting_speed);
KV_VARIABLE(teleport_out);
KV_VARIABLE(tile_x);
KV_VARIABLE(tile_y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(collapsed);
KV_VARIABLE(can_hover);
KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(tile);
KV_VARIABLE(object_index);
KV_VARIABLE(locked);
KV_VARIABLE(type);
KV_VARIABLE(visible);
KV_VARIABLE(y_shift);
KV_VARIABLE(time);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_part);
KV_FUNCTION(draw_surface_ext);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(draw_tile);
KV_FUNCTION(floor);
KV_DECLARE_SCRIPT(is_islands_zone);
KV_DECLARE_SCRIPT(draw_corners);

using ksl::Value;
using map_tiles::FieldOf;
using map_tiles::IsOneOf;

namespace {

using namespace assets;
constexpr int32_t kOutline = 876, kFlash = 382, kGlint = 1082;
// As a tint, full white leaves the sprite's colours unchanged.
constexpr int32_t kWhite = 16777215;
constexpr int32_t kHeroFigure = 33, kItem = 25, kWhirlpool = 20;
constexpr int32_t kMineral = 3, kCrypts = 4, kLava = 2;
constexpr int32_t kCell = map_tiles::kCell, kHalf = map_tiles::kHalf;

// The outline's parts of a door on the border of room R (left, top, width, height of the
// outline's frame), each border tested on its own.
void DoorStrips(ksl::Context& ksl, const Value& r, const Value& frame, double ox, double oy) {
  // Runs inside With, so self is the door and r the hovered room.
  const double x = ksl.self[v_x].Get().Real(), y = ksl.self[v_y].Get().Real();
  const double left = FieldOf(r, v_tile_x).Get().Real() * kCell, top = FieldOf(r, v_tile_y).Get().Real() * kCell;
  // The last column inside the room, hence the -1: a room at tile 3 with width 5 covers columns 3
  // to 7, so right is 7 * kCell.
  const double right = (FieldOf(r, v_tile_x).Get().Real() + FieldOf(r, v_width).Get().Real() - 1) * kCell;
  const double bottom = (FieldOf(r, v_tile_y).Get().Real() + FieldOf(r, v_height).Get().Real() - 1) * kCell;
  const auto part = [&](double l, double t, double w, double h, double px, double py) {
    // Takes positions in the room and turns them into surface positions by subtracting the origin.
    ksl.Call(f_draw_sprite_part, kOutline, frame, l, t, w, h, px - ox, py - oy);
  };
  // A door on the left border shows the right half of the outline, the half that faces the room;
  // the right border mirrors this. The tests are not exclusive, so a door matching two borders
  // gets both strips.
  if (x <= left) part(kHalf, 0, kHalf, kCell, x + kHalf, y);
  if (x >= right) part(0, 0, kHalf, kCell, x, y);
  const int32_t zone = ksl.global[v_g_current_zone].Get().Int();
  // Heights in pixels of the strips for a door on the top and the bottom border; some zones change
  // them below.
  double topRows = 12, bottomRows = 12;
  if (zone == kMineral) {
    topRows = 15;
    bottomRows = 9;
    if (ksl.self[v_locked].Get().Truth()) {
      topRows = 4;
      bottomRows = 17;
    }
  }
  // Zones from 4 up keep the bottom strip at 12 rows and change just the top one.
  if (zone >= kCrypts) topRows = 1;
  // Cuts from the bottom of the frame and lands at the bottom of the cell: with 12 rows, the
  // frame's last 12 cover the cell's last 12.
  if (y <= top) part(0, kCell - topRows, kCell, topRows, x, y + kCell - topRows);
  if (y >= bottom) part(0, 0, kCell, bottomRows, x, y);
}

// Builds the room's outline in a surface of its own and then lays it on the map in one piece.
// Drawing must be pointed back at the screen between the two, or the surface would be drawn into
// itself.
void Highlight(ksl::Context& ksl, const Value& r) {
  auto& self = ksl.self;
  // Surfaces live in video memory and can be lost at any time, for example when the window loses
  // its display, so the id is tested on each draw and the surface made again when needed.
  if (!ksl.Call(f_surface_exists, self[v_hover_surf].Get()).Truth()) {
    self[v_hover_surf] = ksl.Call(f_surface_create, 480, 270);
  }
  const Value surface = self[v_hover_surf].Get();
  ksl.Call(f_surface_set_target, surface);
  // The surface keeps what was drawn before, so it is wiped to full transparency or the last
  // room's outline would remain.
  ksl.Call(f_draw_clear_alpha, 0, 0);
  // One spare cell to the left and above leaves space for doors on the border. For a room at tile
  // 5 the origin is 4 * kCell, so its first column lands at x = kCell.
  const double ox = (FieldOf(r, v_tile_x).Get().Real() - 1) * kCell, oy = (FieldOf(r, v_tile_y).Get().Real() - 1) * kCell;
  // With 3 steps per frame a hover time of 7 gives frame 2.
  const Value frame = ksl.Call(f_floor, Value(self[v_hover_time].Get().Real() / self[v_hover_speed].Get().Real()));
  const Value kind = items::At(ksl.global[v_g_types].Get(), FieldOf(r, v_xpos).Get().Int(), FieldOf(r, v_ypos).Get().Int());
  const Value tint = IsOneOf(kind, {15, 16, 23, 30, 34}) ? ksl.global[v_g_cc_yellow].Get() : Value(kWhite);
  const bool islands = ksl.Call(ksl_Script_is_islands_zone).Truth();
  ksl.With(map_tiles::kObjMapObject, [&] {
    auto& tile = ksl.self;
    if (!tile[v_can_hover].Get().Truth()) return;
    // A door can belong to two rooms, so it is outlined when either of them is hovered.
    if (tile[v_parent_room].Get() != r && tile[v_second_parent_room].Get() != r) return;
    if (tile[v_object_index].Get() == Value(map_tiles::kObjDoor)) {
      if (!islands) DoorStrips(ksl, r, frame, ox, oy);
      return;
    }
    ksl.Call(f_draw_sprite, kOutline, frame, tile[v_x].Get() - Value(ox), tile[v_y].Get() - Value(oy));
  });
  if (islands) {
    // The room's floor cuts itself out of the outlines: only the rim round the island stays.
    ksl.Call(f_gpu_set_blendmode, 3);
    ksl.With(map_tiles::kObjFloor, [&] {
      if (ksl.self[v_parent_room].Get() != r) return;
      const Value px = ksl.self[v_x].Get() - Value(ox), py = ksl.self[v_y].Get() - Value(oy);
      ksl.Call(f_draw_tile, ksl.global[v_g_current_tileset].Get(), ksl.self[v_tile].Get() + Value(48), 0, px, py);
      ksl.Call(ksl_Script_draw_corners, px, py, true, false);
    });
    // Blending must return to normal before the surface is laid on the map, since the mode is
    // shared by all later drawing.
    ksl.Call(f_gpu_set_blendmode, 0);
  }
  ksl.Call(f_surface_reset_target);
  self[v_depth] = ksl.global[v_g_current_zone].Get() == Value(kLava) ? 40 : 100;
  // The half transparency is applied once to the finished picture. Drawn singly at half strength,
  // overlapping outlines would look denser where they meet.
  ksl.Call(f_draw_surface_ext, surface, ox, oy, 1, 1, 0, tint, 0.5);
}

void TeleportFlash(ksl::Context& ksl) {
  auto& self = ksl.self;
  const Value teleporting = self[v_teleporting].Get();
  if (!teleporting.Truth()) return;
  const Value hx = ksl.global[v_g_hero_x].Get(), hy = ksl.global[v_g_hero_y].Get();
  // No flash while the hero's cell is a whirlpool.
  if (items::At(ksl.global[v_g_types].Get(), hx.Int(), hy.Int()) == Value(kWhirlpool)) return;
  Value frame = ksl.Call(f_floor, Value(teleporting.Real() / self[v_teleporting_speed].Get().Real()));
  // On the way out the first frame is held once the counter passes 20. At 3 steps per frame, step
  // 20 shows frame 6 and step 21 shows frame 0.
  if (self[v_teleport_out].Get().Truth() && teleporting.Real() > 20) frame = 0;
  ksl.With(kObjMapInteractable, [&] {
    auto& s = ksl.self;
    if (s[v_type].Get() != Value(kHeroFigure) || !s[v_visible].Get().Truth()) return;
    const Value room = s[v_parent_room].Get();
    // Besides being visible, the figure must stand in the room of the hero's current cell, so one
    // in another room gets no flash.
    if (!map_tiles::Found(room) || FieldOf(room, v_xpos).Get() != hx || FieldOf(room, v_ypos).Get() != hy) return;
    ksl.Call(f_draw_sprite, kFlash, frame, s[v_x].Get(), s[v_y].Get() + s[v_y_shift].Get());
  });
}

// The glint over each item of a room that has not fallen in; its own counter runs it.
void ItemGlints(ksl::Context& ksl) {
  ksl.With(kObjMapInteractable, [&] {
    auto& s = ksl.self;
    if (s[v_type].Get() != Value(kItem)) return;
    const Value room = s[v_parent_room].Get();
    // An item whose room is not found still glints. In a collapsed room the return also skips the
    // counter, so it stands still there.
    if (map_tiles::Found(room) && FieldOf(room, v_collapsed).Get().Truth()) return;
    const Value time = s[v_time].Get();
    // Six draws per frame: a count of 13 gives frame 2. The count is not reset here, as
    // draw_sprite wraps a frame number past the end.
    ksl.Call(f_draw_sprite, kGlint, ksl.Call(f_floor, Value(time.Real() / 6)), s[v_x].Get(), s[v_y].Get() - Value(12));
    s[v_time] = Value(time.Real() + 1);
  });
}

}  // namespace

KV_OBJECT_EVENT(obj_map, Draw, 0) {
  // Colour and alpha are shared by everything drawn, so values left by another object are replaced
  // before drawing starts.
  ksl.Call(f_draw_set_colour, kWhite);
  ksl.Call(f_draw_set_alpha, 1);
  const Value hovered = ksl.global[v_room_hover].Get();
  // -1 stands for no hovered room and is ruled out before the instance is looked up.
  if (hovered != Value(-1) && map_tiles::Found(hovered)) Highlight(ksl, hovered);
  TeleportFlash(ksl);
  ItemGlints(ksl);
}
