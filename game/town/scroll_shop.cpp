// scroll_shop([unfold], [animate = true]): lays out the open window's list for the scroll position:
// every list slot (container 1's, alignment 1) and the buttons of its rows. The shop leaves a
// row's gap before its buy-back entries; the smith's list opens room under the unfolded entry's
// description (slots glide there when animated); the other lists give each row its description's
// room, and the trader window fits its height to its rows. The bank shows one row of cells.
#include <string>

#include "game/town/MapWindowClose.h"
#include "game/town/TownScreen.h"

KV_GLOBAL(g_shop_scroll);
KV_GLOBAL(g_shop_scroll_mod);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_inv_xstep);
KV_GLOBAL(g_e_inv);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(start_y);
KV_VARIABLE(target_y);
KV_VARIABLE(scroll_time);
KV_VARIABLE(scroll_speed);
KV_VARIABLE(desc_bump);
KV_VARIABLE(parent_btn);
KV_VARIABLE(building_bg_x);
KV_VARIABLE(building_bg_y);
KV_VARIABLE(camera);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(instance_exists);
KV_FUNCTION(string_length);

KV_DECLARE_SCRIPT(get_buyback_index);
KV_DECLARE_SCRIPT(shop_window_resize);

using ksl::Value;
using namespace town;

namespace {

constexpr double kRow = 19;
constexpr double kListX = 132;
constexpr double kFirstRowY = 6;
constexpr double kShortDescription = 20;

struct Layout {
  int32_t window;
  bool map, smith, animate, pad;
  Value unfold;
  double top, bankX, viewX, viewY;
  int32_t rows;
  Value buyback;
};

// Window 5 (the map's one-item trader): 35 high, less 8 for each short description, plus 10 on
// the map; the row after a short description moves up by 8.
double TraderHeight(ksl::Context& ksl, const Layout& l, int32_t type, double* offset) {
  double height = 35;
  const Value container = ksl.global[v_g_e_inv].Get();
  for (int32_t i = 0; i < l.rows; ++i) {
    const Value description = At(container, i, items::kItemDesc);
    if (ksl.Call(f_string_length, description) <= Value(kShortDescription)) {
      height -= 8;
      if (type == i + 1) *offset -= 8;
    }
  }
  return l.map ? height + 10 : height;
}

void PlaceSlot(ksl::Context& ksl, const Layout& l) {
  auto& s = ksl.self;
  const Value typeValue = s[v_type].Get();
  const int32_t type = typeValue.Int();
  double offset = 0;
  if (l.window == kShop) {
    offset = typeValue < l.buyback ? 0 : kRow;
  } else if (l.smith) {
    const double n = !l.map || l.unfold == Value(1) ? 8 : 0;
    offset = typeValue > l.unfold ? 20 - n : 0;
    const double height = l.unfold != Value(kNoUnfold) ? 74 - n : 54;
    if (l.map) ksl.Call(ksl_Script_shop_window_resize, height + kMapHouseCloseRow, l.animate);  // and Close's row
  } else {
    offset = type * 20;
    if (l.window == kElevator) ksl.Call(ksl_Script_shop_window_resize, TraderHeight(ksl, l, type, &offset), l.animate);
  }
  if (l.window != kBank) {
    double x = kListX;
    double ty = kFirstRowY + l.top + (type - ksl.global[v_g_shop_scroll].Get().Real()) * kRow -
                ksl.global[v_g_shop_scroll_mod].Get().Real() + offset;
    if (l.map && l.animate && !(l.pad && l.smith)) {
      x += l.viewX;
      ty += l.viewY;
    }
    s[v_x] = x;
    if (l.smith) {
      s[v_desc_bump] = 3;
      s[v_scroll_time] = l.animate ? s[v_scroll_speed].Get() : Value(1);
      s[v_target_y] = ty;
      s[v_start_y] = s[v_y].Get();
    } else {
      s[v_y] = ty;
    }
  } else {
    s[v_x] = l.bankX + type * ksl.global[v_g_inv_xstep].Get().Real() + 18;
    s[v_y] = l.top + 5;
  }
  if (l.map) {
    s[v_xstart] = s[v_x].Get();
    s[v_ystart] = l.smith ? s[v_target_y].Get() : s[v_y].Get();
  }
}

void PlaceButtons(ksl::Context& ksl, const Layout& l) {
  ksl.With(kObjBtn, [&] {
    auto& s = ksl.self;
    const Value type = s[v_type].Get();
    if (type == Value(kBtnRow)) {
      const Value parent = s[v_parent_btn].Get();
      if (!ksl.Call(f_instance_exists, parent).Truth()) return;
      const Value y = ksl::TargetMember(parent.Int(), v_y.Id()).Get();
      s[v_y] = y;
      s[v_ystart] = y;
      if (l.pad && l.map && l.smith) s[v_ystart] -= l.viewY;
    } else if (type == Value(kBtnUpgrade) || type == Value(kBtnSmith)) {
      s[v_y] = l.top - 17;
    }
  });
}

}  // namespace

KV_SCRIPT(scroll_shop) {
  Layout l;
  l.window = OpenWindow(ksl);
  l.map = OnMap();
  l.smith = l.window == kSmith;
  l.unfold = args.Count() > 0 && !args[0].IsUndefined() ? args[0] : Value(kNoUnfold);
  l.animate = args.Count() > 1 ? args[1].Truth() : true;
  l.pad = GamepadMode(ksl);
  l.top = 0;
  l.bankX = 0;
  if (Exists(ksl, kObjTown)) {
    l.top = Field(kObjTown, v_building_bg_y).Get().Real();
    l.bankX = Field(kObjTown, v_building_bg_x).Get().Real();
  }
  l.viewX = l.viewY = 0;
  if (l.map && Exists(ksl, kObjMap)) {
    const Value camera = Field(kObjMap, v_camera).Get();
    l.viewX = ksl.Call(f_camera_get_view_x, camera).Real();
    l.viewY = ksl.Call(f_camera_get_view_y, camera).Real();
  }
  // Before a game has started (the title's options) there are no containers and no rows.
  const Value rows = At(ksl.global[v_g_inv_size].Get(), kTradeContainer);
  l.rows = rows.IsUndefined() ? 0 : rows.Int();
  l.buyback = ksl.Call(ksl_Script_get_buyback_index);
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() == Value(kTradeContainer)) PlaceSlot(ksl, l);
  });
  PlaceButtons(ksl, l);
  return Value();
}
