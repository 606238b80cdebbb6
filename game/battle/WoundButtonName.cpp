// A wound button's short name through the battle controller's per-side name surfaces: the name
// scrolls while its row is lit and longer than the window, and the bottom button of the column
// draws the side's surface back row by row, its edges half transparent.
//
// A side's surface keeps what its rows drew: the names are drawn into it again (cleared first)
// only when a row draws something other than it drew there the frame before, so a steady column
// costs no drawing. What the surface holds is always what the rows drawn since its last clear
// made, in order; the bottom button composites the surface as the rows drawn before it this frame
// left it.
#include "game/battle/WoundButtonName.h"

#include <string>
#include <vector>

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
KV_FUNCTION(string);
KV_FUNCTION(draw_get_alpha);
KV_FUNCTION(draw_get_font);
KV_FUNCTION(draw_get_colour);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_font);

KV_DECLARE_SCRIPT(draw_text_outline);

using ksl::Value;

namespace battle {
namespace {

constexpr double kWindow = 40;  // the name's visible width
constexpr double kScrollStep = 0.25;
constexpr int32_t kRows = 7;
constexpr int32_t kRowHeight = 17;
constexpr double kWhite = 0xFFFFFF;

// What a row drew into its side's surface: the characters' drawing depends on these alone.
struct DrawnName {
  std::string text;
  double x = 0, y = 0;  // where the characters start, less the surface's offset `shift`
  double shift = 0;
  double nameColour = 0, textColour = 0, alpha = 1;
  int32_t font = -1;
  bool bright = false;
  bool operator==(const DrawnName&) const = default;
};

// A side's name surface as it stands: the rows drawn into it since it was cleared, in order.
// This frame, the first `matched` rows drew as they stand; `redrawn`: cleared and drawn again.
struct KeptNames {
  int32_t surface = -1;
  std::vector<DrawnName> rows;
  size_t matched = 0;
  bool redrawn = false;
};
KeptNames g_Kept[2];

// The name a character at a time, each outlined then (when bright) drawn over in the text
// colour: the hero's from its first character, the enemy's (right-aligned) from its last.
void DrawCharacters(ksl::Context& ksl, int32_t side, const Value& text, const DrawnName& name) {
  const int32_t n = ksl.Call(f_string_length, text).Int();
  const double dir = side == kHero ? 1 : -1;
  double x = name.x;
  for (int32_t k = 0; k < n; ++k) {
    const Value c = ksl.Call(f_string_char_at, text, side == kHero ? k + 1 : n - k);
    ksl.Call(ksl_Script_draw_text_outline, x + name.shift, name.y, 0, name.nameColour, c);
    ksl.Call(f_draw_set_colour, name.textColour);
    if (name.bright) ksl.Call(f_draw_text, x + name.shift, name.y, c);
    x += ksl.Call(f_string_width, c).Real() * dir;
  }
}

// The side's surface cleared and its first `count` kept rows drawn into it again, each in the
// font and alpha it was drawn with; the draw state is left as it was.
void Redraw(ksl::Context& ksl, int32_t side, size_t count) {
  KeptNames& kept = g_Kept[side];
  const Value font = ksl.Call(f_draw_get_font), alpha = ksl.Call(f_draw_get_alpha);
  const Value colour = ksl.Call(f_draw_get_colour);
  ksl.Call(f_surface_set_target, kept.surface);
  ksl.Call(f_draw_clear_alpha, 0, 0);
  for (size_t i = 0; i < count; ++i) {
    ksl.Call(f_draw_set_font, kept.rows[i].font);
    ksl.Call(f_draw_set_alpha, kept.rows[i].alpha);
    DrawCharacters(ksl, side, Value(kept.rows[i].text.c_str()), kept.rows[i]);
  }
  ksl.Call(f_surface_reset_target);
  ksl.Call(f_draw_set_font, font);
  ksl.Call(f_draw_set_alpha, alpha);
  ksl.Call(f_draw_set_colour, colour);
  kept.rows.resize(count);
  kept.redrawn = true;
}

// A row's name into the side's surface: nothing to draw while the surface already holds it as the
// row's place in this frame's order; otherwise the surface is brought to this frame's rows so far
// and the name drawn.
void KeepOrDraw(ksl::Context& ksl, int32_t side, const Value& text, const DrawnName& name) {
  KeptNames& kept = g_Kept[side];
  if (!kept.redrawn) {
    if (kept.matched < kept.rows.size() && kept.rows[kept.matched] == name) {
      ++kept.matched;
      return;
    }
    // Past the kept rows the new one goes on top; otherwise the rows from here are redrawn.
    if (kept.matched < kept.rows.size()) {
      Redraw(ksl, side, kept.matched);
    } else {
      kept.redrawn = true;
    }
  }
  ksl.Call(f_surface_set_target, kept.surface);
  DrawCharacters(ksl, side, text, name);
  ksl.Call(f_surface_reset_target);
  kept.rows.push_back(name);
}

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

// The side's surface (made when missing); the offsets of the name in it.
void Target(ksl::Context& ksl, const WoundName& row, double w, double& mx, double& my) {
  auto& b = ksl.self;
  const int32_t side = row.side;
  if (!ksl.Call(f_surface_exists, At(b[v_surf_marquee].Get(), side)).Truth()) {
    b[v_surf_marquee][side] = ksl.Call(f_surface_create, b[v_surf_marquee_w].Get(), b[v_surf_marquee_h].Get());
    KeepNameSurface(ksl, side, At(b[v_surf_marquee].Get(), side).Int(), true);
  } else if (const int32_t surface = At(b[v_surf_marquee].Get(), side).Int(); surface != g_Kept[side].surface) {
    KeepNameSurface(ksl, side, surface, false);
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
  // Rows kept from the frame before that none has drawn yet this frame are not shown.
  KeptNames& kept = g_Kept[side];
  if (!kept.redrawn && kept.matched < kept.rows.size()) Redraw(ksl, side, kept.matched);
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

void KeepNameSurface(ksl::Context& ksl, int32_t side, int32_t surface, bool made) {
  KeptNames& kept = g_Kept[side];
  if (made || kept.surface != surface) {
    kept.surface = surface;
    kept.rows.clear();
    ksl.Call(f_surface_set_target, surface);
    ksl.Call(f_draw_clear_alpha, 0, 0);
    ksl.Call(f_surface_reset_target);
  }
  kept.matched = 0;
  kept.redrawn = false;
}

void SetMarqueeSelect(ksl::Context& ksl, int32_t side, int32_t row) {
  if (!HasMarquee(ksl)) return;
  ksl.With(kObjBattle, [&] { ksl.self[v_marquee_select][side] = row; });
}

void DrawWoundName(ksl::Context& ksl, const WoundName& row) {
  ksl.Call(f_draw_set_halign, row.side == kHero ? 0 : 2);
  // An empty slot may have no name.
  Value name = Cell(ksl, v_g_wound_short_name, row.side, row.type);
  if (name.IsUndefined()) name = "";
  const double w = ksl.Call(f_string_width, name).Real();
  double mx = 0, my = 0;
  const bool marquee = HasMarquee(ksl);
  if (marquee) ksl.With(kObjBattle, [&] { Target(ksl, row, w, mx, my); });
  DrawnName drawn;
  drawn.text = name.Kind() == KIND_STRING ? name.Text() : ksl.Call(f_string, name).Text();
  drawn.x = row.textX;
  drawn.shift = mx;
  drawn.y = row.y + 1 + my;
  drawn.nameColour = row.nameColour;
  drawn.textColour = row.textColour;
  drawn.bright = row.bright;
  if (!marquee) {
    DrawCharacters(ksl, row.side, name, drawn);
    return;
  }
  drawn.font = ksl.Call(f_draw_get_font).Int();
  drawn.alpha = ksl.Call(f_draw_get_alpha).Real();
  KeepOrDraw(ksl, row.side, name, drawn);
  // The draw colour as the characters' drawing leaves it.
  if (!drawn.text.empty()) ksl.Call(f_draw_set_colour, row.textColour);
  if (row.bottom) ksl.With(kObjBattle, [&] { Composite(ksl, row.side, row.type); });
}

}  // namespace battle
