// set_camera(x, y), run on the map controller: the view moves to the floored point, clamped to the
// floor's scroll limits (its middle over the floor), and every screen element goes back to its place on the screen (its
// xstart, ystart plus the view), with the pad layout's lifted column, the sliders' tracks and the
// weapon preview's dice row following it.
#include <algorithm>
#include <cmath>

#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_max_scroll_right);
KV_GLOBAL(g_max_scroll_bottom);
KV_GLOBAL(g_max_scroll_left);
KV_GLOBAL(g_max_scroll_top);
KV_GLOBAL(weapon_hover);
KV_GLOBAL(g_die_row_xstart);
KV_GLOBAL(g_die_row_ystart);
KV_GLOBAL(g_die_row_xstep);
KV_VARIABLE(camera);
KV_VARIABLE(GUI);
KV_VARIABLE(id);
KV_VARIABLE(object_index);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(visible);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(skip);
KV_VARIABLE(len);
KV_VARIABLE(value);
KV_VARIABLE(x1);
KV_VARIABLE(x2);
KV_VARIABLE(y1);
KV_VARIABLE(y2);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_second_button);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(lit);
KV_VARIABLE(tile_x);
KV_VARIABLE(tile_y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_FUNCTION(instance_exists);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(camera_set_view_pos);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(array_length);

KV_DECLARE_SCRIPT(clear_board);
KV_DECLARE_SCRIPT(find_current_room);

using ksl::Value;

namespace {

using namespace assets;
constexpr double kPadLiftFar = 50;   // types 134 and 173
constexpr double kPadLiftNear = 25;  // type 121
constexpr double kViewHalfWidth = 240, kViewHalfHeight = 135;
constexpr double kCell = 24;        // pixels of a map tile
constexpr int32_t kHeroFigure = 33;  // the hero's figure among a cell's structures

// The floored view position, its middle kept over the floor: between the first and the last of
// the floor's structures (their places widen the limits), so the view never scrolls off the floor
// into the black, and never left of or above 0. Before a floor's structures have widened its
// limits (none yet, or the reset's -1) the view stays at 0.
double Limited(const Value& position, const Value& low, const Value& high, double half) {
  if (high.IsUndefined() || low.IsUndefined() || high.Real() < low.Real()) return 0;
  const double least = std::max(0.0, low.Real() - half);
  const double most = std::max(least, high.Real() - half);
  const double view = std::clamp(std::floor(position.Real()), least, most);
  KV_ASSERT(view >= 0);
  return view;
}

// The lit rooms' extent in pixels along one axis; none while no room is lit.
struct LitSpan {
  double low = 0, high = 0;
  bool any = false;
  void Add(double from, double to) {
    low = any ? std::min(low, from) : from;
    high = any ? std::max(high, to) : to;
    any = true;
  }
  // The view's position (its left or top) kept over the lit rooms: it shows no unlit room past
  // their ends while they reach across the view, but the hero (at `hero`, when found) may always
  // stand in the view's middle (the map's Centre).
  double Limit(double position, double half, const double* hero) const {
    double least = low, most = high - 2 * half;
    if (most < least) least = most = (low + high) / 2 - half;
    if (hero != nullptr) least = std::min(least, *hero - half), most = std::max(most, *hero - half);
    return std::clamp(position, least, most);
  }
};

void ReadLitRooms(ksl::Context& ksl, LitSpan* across, LitSpan* down) {
  ksl.With(kObjRoom, [&] {
    auto& r = ksl.self;
    if (!r[v_lit].Get().Truth()) return;
    const double x = r[v_tile_x].Get().Real() * kCell, y = r[v_tile_y].Get().Real() * kCell;
    across->Add(x, x + r[v_width].Get().Real() * kCell);
    down->Add(y, y + r[v_height].Get().Real() * kCell);
  });
}

// The speech bubble's elements stay where the bubble put them.
struct BubbleParts {
  Value button = -1, second = -1, item = -1;
  bool Has(const Value& id) const { return id == button || id == second || id == item; }
};

BubbleParts ReadBubble(ksl::Context& ksl) {
  BubbleParts parts;
  if (!ksl.Call(f_instance_exists, kObjControl).Truth()) return parts;
  auto control = ksl.Instances(kObjControl);
  parts.button = control[v_speech_bubble_button].Get();
  parts.second = control[v_speech_bubble_second_button].Get();
  parts.item = control[v_speech_bubble_item].Get();
  return parts;
}

bool Skipped(const ksl::Scope& s, int32_t object, const BubbleParts& bubble) {
  if (object == kObjInvBtn && s[v_alignment].Get() == Value(0)) return true;
  if (bubble.Has(s[v_id].Get())) return true;
  return object == kObjMenuSlider && s[v_skip].Get().Truth();
}

void Replace(ksl::Scope& s, int32_t object, double viewX, double viewY, bool pad) {
  const double x = s[v_xstart].Get().Real() + viewX;
  double y = s[v_ystart].Get().Real() + viewY;
  if (pad && object == kObjBtn) {
    const Value type = s[v_type].Get();
    if (type == Value(134) || type == Value(173)) y -= kPadLiftFar;
    if (type == Value(121)) y -= kPadLiftNear;
  }
  s[v_x] = x;
  s[v_y] = y;
  if (object != kObjMenuSlider) return;
  const Value type = s[v_type].Get();
  if (type == Value(130) || type == Value(158)) {
    s[v_y1] = y;
    s[v_y2] = y + s[v_len].Get().Real();
    if (pad) s[v_y] = y + s[v_value].Get().Real() * s[v_len].Get().Real();
    s[v_x1] = x;
    s[v_x2] = x;
  } else {
    s[v_y1] = y;
    s[v_y2] = y;
  }
}

// The dice row of a hovered weapon follows its slot.
void WeaponPreview(ksl::Context& ksl) {
  const Value hover = ksl.global[v_weapon_hover].Get();
  if (hover.IsUndefined() || hover == Value(-1) || !ksl.Call(f_instance_exists, hover).Truth()) return;
  if (ksl.Instances(hover.Int())[v_object_index].Get() != Value(kObjInvBtn)) return;
  ksl.With(kObjInvBtn, [&] {
    auto& s = ksl.self;
    if (s[v_alignment].Get().Real() > 1 && s[v_type].Get() == Value(0) && s[v_visible].Get().Truth()) {
      ksl.global[v_g_die_row_xstart] = s[v_x].Get().Real() + 150;
      ksl.global[v_g_die_row_ystart] = s[v_y].Get().Real() - 71;
      ksl.global[v_g_die_row_xstep] = 61;
    }
  });
  ksl.Call(ksl_Script_clear_board, Value());
  if (ksl.Instances(hover.Int())[v_alignment].Get().Real() > 1) {
    ksl.With(kObjDie, [&] {
      if (ksl.self[v_alignment].Get() == Value(1)) ksl.Call(f_instance_destroy);
    });
  }
}

}  // namespace

KV_SCRIPT(set_camera) {
  const bool pad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  if (pad && ksl.Call(f_instance_exists, kObjJournalNew).Truth()) return Value();
  const Value camera = ksl.self[v_camera].Get();
  double x = Limited(args[0], ksl.global[v_g_max_scroll_left].Get(), ksl.global[v_g_max_scroll_right].Get(), kViewHalfWidth);
  double y = Limited(args[1], ksl.global[v_g_max_scroll_top].Get(), ksl.global[v_g_max_scroll_bottom].Get(), kViewHalfHeight);
  // Over the lit part of the floor: the rest of it shows black.
  LitSpan across, down;
  ReadLitRooms(ksl, &across, &down);
  if (across.any) {
    const Value figure = ksl.Call(ksl_Script_find_current_room, kHeroFigure);
    double hx = 0, hy = 0;
    if (figure != Value(-1)) hx = ksl.Instances(figure.Int())[v_x].Get().Real(), hy = ksl.Instances(figure.Int())[v_y].Get().Real();
    const bool hero = figure != Value(-1);
    x = std::max(0.0, std::floor(across.Limit(x, kViewHalfWidth, hero ? &hx : nullptr)));
    y = std::max(0.0, std::floor(down.Limit(y, kViewHalfHeight, hero ? &hy : nullptr)));
  }
  ksl.Call(f_camera_set_view_pos, camera, x, y);
  const double viewX = ksl.Call(f_camera_get_view_x, camera).Real();
  const double viewY = ksl.Call(f_camera_get_view_y, camera).Real();

  const BubbleParts bubble = ReadBubble(ksl);
  const ksl::Member gui = ksl.self[v_GUI];
  const int32_t count = ksl.Call(f_array_length, gui.Get()).Int();
  for (int32_t i = 0; i < count; ++i) {
    ksl.With(gui[i].Get(), [&] {
      auto& s = ksl.self;
      const int32_t object = s[v_object_index].Get().Int();
      if (!Skipped(s, object, bubble)) Replace(s, object, viewX, viewY, pad);
    });
  }
  WeaponPreview(ksl);
  return Value();
}
