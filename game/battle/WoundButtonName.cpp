// A wound button's short name through the battle controller's per-side name surfaces: the name
// scrolls while its row is lit and longer than the window, and the bottom button of the column
// draws the side's surface back row by row, its edges half transparent.
#include "game/battle/WoundButtonName.h"

#include "game/battle/BattleState.h"

KV_GLOBAL(g_wound_short_name);
KV_VARIABLE(surf_marquee);
KV_VARIABLE(surf_marquee_w);
KV_VARIABLE(surf_marquee_h);
KV_VARIABLE(surf_marquee_x);
KV_VARIABLE(surf_marquee_y);
KV_VARIABLE(marquee_select);
KV_VARIABLE(marquee_state);
KV_VARIABLE(marquee_timer);
KV_VARIABLE(marquee_timer_max);
KV_VARIABLE(marquee_xshift);
KV_VARIABLE(marquee_str_wshift);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(draw_surface_part_ext);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_text);
KV_FUNCTION(string_width);
KV_FUNCTION(string_length);
KV_FUNCTION(string_char_at);

KV_DECLARE_SCRIPT(draw_text_outline);

using ksl::Value;

namespace battle {
namespace {

constexpr double kWindow = 40;  // the name's visible width
constexpr double kScrollStep = 0.25;
constexpr int32_t kRows = 7;
constexpr int32_t kRowHeight = 17;
constexpr double kWhite = 0xFFFFFF;

// The battle controller that keeps the name surfaces, if one does.
bool HasMarquee(ksl::Context& ksl) { return !FirstField(ksl, kObjBattle, v_surf_marquee).IsUndefined(); }

// The side's scroll, one frame on: wait at the start, scroll past the end, wait, jump back.
void Scroll(ksl::Scope& b, int32_t side, double w, double mouseoverTime) {
  const Value timerMax = b[v_marquee_timer_max].Get();
  const Value timer = At(b[v_marquee_timer].Get(), side);
  if (At(b[v_marquee_state].Get(), side) == Value(0)) {
    if (timer >= Value(0)) {
      b[v_marquee_timer][side] = timer - Value(1);
    } else {
      b[v_marquee_xshift][side] = At(b[v_marquee_xshift].Get(), side) - Value(kScrollStep);
      if (At(b[v_marquee_xshift].Get(), side) < Value(-(w - kWindow) - 3)) {
        b[v_marquee_state][side] = 1;
        b[v_marquee_timer][side] = timerMax;
      }
    }
  } else if (timer >= Value(0)) {
    b[v_marquee_timer][side] = timer - Value(1);
  } else {
    b[v_marquee_xshift][side] = 0;
    b[v_marquee_state][side] = 0;
    b[v_marquee_timer][side] = timerMax;
  }
  if (mouseoverTime <= 1) {  // a hover has just begun: from the start
    b[v_marquee_state][side] = 0;
    b[v_marquee_timer][side] = timerMax;
    b[v_marquee_xshift][side] = 0;
  }
}

// The side's surface as the draw target (made when missing); the offsets of the name in it.
void Target(ksl::Context& ksl, const WoundName& row, double w, double& mx, double& my) {
  auto& b = ksl.self;
  const int32_t side = row.side;
  if (!ksl.Call(f_surface_exists, At(b[v_surf_marquee].Get(), side)).Truth()) {
    b[v_surf_marquee][side] = ksl.Call(f_surface_create, b[v_surf_marquee_w].Get(), b[v_surf_marquee_h].Get());
    ksl.Call(f_surface_set_target, At(b[v_surf_marquee].Get(), side));
    ksl.Call(f_draw_clear_alpha, 0, 0);
  } else {
    ksl.Call(f_surface_set_target, At(b[v_surf_marquee].Get(), side));
  }
  mx = -At(b[v_surf_marquee_x].Get(), side).Real();
  my = -At(b[v_surf_marquee_y].Get(), side).Real();
  b[v_marquee_str_wshift][side].SetInner(row.type - 1, w);
  if (row.lit && w > kWindow) {
    Scroll(b, side, w, row.mouseoverTime);
    mx += At(b[v_marquee_xshift].Get(), side).Real();
  }
  // The enemy's right-aligned name starts inside the window.
  if (side == kEnemy && w > kWindow) mx += (w - kWindow) + (row.lit ? 4 : 0);
}

void Part(ksl::Context& ksl, const Value& surface, double left, double top, double width, double x, double y,
          double alpha) {
  ksl.Call(f_draw_surface_part_ext, surface, left, top, width, kRowHeight, x, y, 1, 1, kWhite, alpha);
}

// The bottom button draws the side's surface back: the lit hero row and long enemy names get
// half-transparent edges.
void Composite(ksl::Context& ksl, int32_t side, int32_t slots) {
  auto& b = ksl.self;
  const Value surface = At(b[v_surf_marquee].Get(), side);
  if (!ksl.Call(f_surface_exists, surface).Truth()) return;
  const double px = At(b[v_surf_marquee_x].Get(), side).Real();
  const Value select = At(b[v_marquee_select].Get(), side);
  for (int32_t j = 0; j < kRows; ++j) {
    const int32_t r = j - (kRows - slots);
    if (r < 0) continue;
    const double top = kRowHeight * j;
    const double py = At(b[v_surf_marquee_y].Get(), side).Real() + top;
    if (side == kHero && select == Value(r)) {
      Part(ksl, surface, 2, top, 2, px + 2, py, 0.5);
      Part(ksl, surface, 4, top, 42, px + 4, py, 1);
      Part(ksl, surface, 46, top, 2, px + 46, py, 0.5);
    } else if (side == kHero) {
      Part(ksl, surface, 2, top, 40, px + 2, py, 1);
      Part(ksl, surface, 42, top, 2, px + 42, py, 0.5);
    } else if (At(b[v_marquee_str_wshift].Get(), side, r) > Value(kWindow)) {
      Part(ksl, surface, 0, top, 2, px, py, 0.5);
      Part(ksl, surface, 2, top, 38, px + 2, py, 1);
      Part(ksl, surface, 40, top, 2, px + 40, py, 0.5);
    } else {
      Part(ksl, surface, 0, top, 42, px, py, 1);
    }
  }
  b[v_marquee_select][side] = -1;
}

}  // namespace

void SetMarqueeSelect(ksl::Context& ksl, int32_t side, int32_t row) {
  if (!HasMarquee(ksl)) return;
  ksl.With(kObjBattle, [&] { ksl.self[v_marquee_select][side] = row; });
}

void DrawWoundName(ksl::Context& ksl, const WoundName& row) {
  const double dir = row.side == kHero ? 1 : -1;
  ksl.Call(f_draw_set_halign, row.side == kHero ? 0 : 2);
  // An empty slot may have no name.
  Value name = Cell(ksl, v_g_wound_short_name, row.side, row.type);
  if (name.IsUndefined()) name = "";
  const double w = ksl.Call(f_string_width, name).Real();
  double mx = 0, my = 0;
  const bool marquee = HasMarquee(ksl);
  if (marquee) ksl.With(kObjBattle, [&] { Target(ksl, row, w, mx, my); });
  // The hero's name from its first character, the enemy's (right-aligned) from its last.
  const int32_t n = ksl.Call(f_string_length, name).Int();
  double x = row.textX;
  const double y = row.y + 1 + my;
  for (int32_t k = 0; k < n; ++k) {
    const Value c = ksl.Call(f_string_char_at, name, row.side == kHero ? k + 1 : n - k);
    ksl.Call(ksl_Script_draw_text_outline, x + mx, y, 0, row.nameColour, c);
    ksl.Call(f_draw_set_colour, row.textColour);
    if (row.bright) ksl.Call(f_draw_text, x + mx, y, c);
    x += ksl.Call(f_string_width, c).Real() * dir;
  }
  if (!marquee) return;
  ksl.Call(f_surface_reset_target);
  if (row.bottom) ksl.With(kObjBattle, [&] { Composite(ksl, row.side, row.type); });
}

}  // namespace battle
