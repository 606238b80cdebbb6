// obj_cell, Draw: the cell's box coloured by the kind of room in its square (white on the hero's),
// its border while it lies on the shown path, the search distance when the debug display asks,
// and a connector toward each occupied square beside it. A fogged cell shows only in the town.
#include <cmath>

#include "game/items/ItemRecord.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_fog);
KV_GLOBAL(g_show_fog);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_types);
KV_GLOBAL(g_rooms);
KV_GLOBAL(g_show_distance);
KV_GLOBAL(g_cc_red);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_cc_green);
KV_GLOBAL(g_cc_white);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(in_path);
KV_VARIABLE(spr_room_border);
KV_VARIABLE(mouseover_max);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(value);
KV_VARIABLE(room);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_text);

using ksl::Value;

namespace {

constexpr int32_t kBox = 247;
constexpr int32_t kGrey = 8421504;
constexpr int32_t kTown = 2;

// The box's frame and colour by the kind of room in the square.
struct Look {
  int32_t type, frame;
  const ksl::Name* colour;  // null: grey
};

}  // namespace

KV_OBJECT_EVENT(obj_cell, Draw, 0) {
  auto& self = ksl.self;
  auto& g = ksl.global;
  const int32_t column = self[v_xpos].Get().Int(), row = self[v_ypos].Get().Int();
  if (items::At(g[v_g_fog].Get(), column, row).Truth() && g[v_g_show_fog].Get().Truth() &&
      ksl::BuiltInVariable(v_room) != Value(kTown)) {
    return;
  }
  ksl.Call(f_draw_set_colour, ksl.Call(f_make_colour_rgb, 9, 9, 9));
  const Look looks[] = {{32, 5, nullptr},        {30, 4, &v_g_cc_red},   {3, 6, &v_g_cc_yellow}, {5, 7, &v_g_cc_green},
                        {4, 8, &v_g_cc_yellow},  {0, 9, &v_g_cc_green},  {1, 10, &v_g_cc_green}, {2, 11, &v_g_cc_yellow}};
  const Value type = items::At(g[v_g_types].Get(), column, row);
  int32_t frame = 4;
  Value colour = kGrey;
  for (const Look& l : looks) {
    if (type != Value(l.type)) continue;
    frame = l.frame;
    if (l.colour != nullptr) colour = g[*l.colour].Get();
  }
  const bool hero = Value(column) == g[v_g_hero_x].Get() && Value(row) == g[v_g_hero_y].Get();
  if (hero) colour = g[v_g_cc_white].Get();
  const Value x = self[v_x].Get(), y = self[v_y].Get();
  const auto box = [&](const Value& sprite, const Value& f) { ksl.Call(f_draw_sprite_ext, sprite, f, x, y, 1, 1, 0, colour, 1); };
  const bool inPath = self[v_in_path].Get().Truth();
  if (inPath) {
    const Value border = self[v_spr_room_border].Get();
    const double f = std::ceil((self[v_mouseover_max].Get().Real() - self[v_mouseover_time].Get().Real()) / 2);
    if (border != Value(-1)) box(border, f);  // a board given no border picture draws none
  } else {
    box(kBox, frame);
  }
  if (g[v_g_show_distance].Get().Truth() && !hero) {
    if (inPath) ksl.Call(f_draw_set_colour, g[v_g_cc_white].Get());
    ksl.Call(f_draw_text, x + Value(5), y, self[v_value].Get());
  }
  const Value rooms = g[v_g_rooms].Get();
  const auto occupied = [&](int32_t c, int32_t r) { return items::At(rooms, c, r).Truth(); };
  if (column + 1 < 9 && occupied(column + 1, row)) box(kBox, 0);
  if (column - 1 >= 0 && occupied(column - 1, row)) box(kBox, 1);
  if (row + 1 < 9 && occupied(column, row + 1)) box(kBox, 2);
  if (row - 1 >= 0 && occupied(column, row - 1)) box(kBox, 3);
}
