// obj_credits, Draw: the frame's set-up (the 480 x 270 screen surface pushed for Draw End to
// finish), the dispatch on the current entry's kind, and the credits pages: each row measured,
// laid out by its prefix, fading and sliding in on its own schedule and sliding out as the page
// fades.
#include <algorithm>
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/scenes/Credits.h"
#include "game/setup/AssetIndices.h"

// Draws the current timeline entry on a small surface and leaves that surface as the draw target
// for Draw End. Time since the entry's start drives each kind of entry. A credits page is laid out
// from scratch every frame in two passes, the first measuring column widths and total height, the
// second placing each row; a row's prefix decides its font, colour, column and time slot. The
// fields surface_is_used and fade_y carry the outcome over to Draw End.
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_cc_orange);
KV_VARIABLE(surf_screen);
KV_VARIABLE(surface_is_used);
KV_VARIABLE(fade_y);
KV_VARIABLE(credits_progress);
KV_VARIABLE(credits_page);
KV_VARIABLE(arr_credits_text);
KV_VARIABLE(timer);
KV_VARIABLE(fade_out);
KV_VARIABLE(fade_value);
KV_VARIABLE(lerp_xstart);
KV_VARIABLE(lerp_ystart);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(gpu_set_blendenable);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_valign);
KV_FUNCTION(draw_text);
KV_FUNCTION(string_width);
KV_FUNCTION(string_height);
KV_FUNCTION(array_length);

KV_DECLARE_SCRIPT(font_set);

namespace {

using ksl::Value;
using namespace credits;

using namespace assets;
constexpr int32_t kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2;
constexpr double kGap = 8;
// 240 on the 480 pixel wide surface.
constexpr double kCentreX = kScreenW / 2;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Measuring and drawing both go through here, because widths taken in another font would misplace
// the columns.
void RowFont(ksl::Context& ksl) { ksl.Call(ksl_Script_font_set, kFontDialog, true); }
// An empty row yields the terminating 0, which is how spacers are recognised.
char Mark(const Value& row) { return row.Text()[0]; }

struct Page {
  Value rows;
  int32_t n = 0, index = 0;
  bool twoColumns = false;
  double start = 0, timer = 0;
};

// Height: 40 a heading, 16 a "<" row or plain line, 0 a ">" row or spacer, plus 8; the widths of
// the two columns, prefixes included.
struct Measure {
  double height = 0, left = 0, right = 0;
};

Measure MeasurePage(ksl::Context& ksl, const Page& page) {
  Measure m;
  for (int32_t i = 0; i < page.n; ++i) {
    const Value row = items::At(page.rows, i);
    const char mark = Mark(row);
    // The sums have to match the steps DrawPage takes in y: a heading's 16 + 24 here are its 32
    // plus the 8 added after it there. Page 0 comes to 40 + 4 * 16 + 8 = 112.
    if (mark != '>' && mark != 0) m.height += 16;
    if (mark == '$') m.height += 24;
    const double width = ksl.Call(f_string_width, row).Real();
    if (mark == '>') m.right = std::max(m.right, width);
    if (mark == '<') m.left = std::max(m.left, width);
  }
  m.height += 8;
  return m;
}

// The row's slot in the page's schedule: rows follow one another at 0.5 s from 1 s in.
int32_t Slot(const Page& page, int32_t i, char mark) {
  // Rows wait two slots more than a heading, which gives the heading a second on its own.
  int32_t slot = mark == '$' ? i : i + 2;
  // Puts a title in its name's slot: the name in row 1 gets 1 + 2 = 3, the title in row 2 gets 2 +
  // 2 - 1 = 3. In two columns the right name follows half a second after the left.
  if (mark == '<' && !page.twoColumns) slot -= 1;
  // The heading and line are already up on page 5, so its first name, row 2, moves to slot 0
  // instead of waiting for them.
  if (page.index == 5) slot -= 4;
  return slot;
}

void DrawPage(ksl::Context& ksl) {
  auto& s = ksl.self;
  Page page;
  page.index = s[v_credits_page].Get().Int();
  page.rows = items::At(s[v_arr_credits_text].Get(), page.index);
  page.n = ksl.Call(f_array_length, page.rows).Int();
  page.twoColumns = page.index == 4 || page.index == 5;
  page.start = EntryStart(ksl, s[v_credits_progress].Get().Int());
  page.timer = s[v_timer].Get().Real();
  const bool fading = s[v_fade_out].Get().Truth() && s[v_fade_value].Get().Real() > 0;
  const double fadeValue = s[v_fade_value].Get().Real();
  const double slideX = s[v_lerp_xstart].Get().Real(), slideY = s[v_lerp_ystart].Get().Real();
  const Value yellow = ksl.global[v_g_cc_yellow].Get(), orange = ksl.global[v_g_cc_orange].Get();

  ksl.Call(f_draw_set_colour, double(kBlack));
  ksl.Call(f_draw_set_valign, kAlignCentre);
  ksl.Call(f_draw_set_halign, kAlignCentre);
  RowFont(ksl);
  const Measure m = MeasurePage(ksl, page);
  // Half the width of both columns and the gap, for centring the pair of columns.
  const double half = (kGap + m.left + m.right) / 2;
  // For a page 112 high this is 135 - 56 - 16 = 63, which puts the heading at 95 and the first
  // name at 119.
  double y = kScreenH / 2 - m.height / 2 - 16;
  bool afterHeading = false;
  for (int32_t i = 0; i < page.n; ++i) {
    if (afterHeading) y += 8, afterHeading = false;
    const Value row = items::At(page.rows, i);
    const char mark = Mark(row);
    if (mark == '$') afterHeading = true;
    // Each row takes one second to appear. Slot 3 starts 3 / 2 + 1 = 2.5 s into the page and is
    // fully visible at 3.5 s.
    double alpha = Clamp01(page.timer - (page.start + Slot(page, i, mark) / 2.0 + 1));
    double x = kCentreX;
    const Value text = mark == '$' || mark == '>' || mark == '<' ? Value(row.Text() + 1) : row;
    if (mark == '$') {
      y += 32;
      ksl.Call(ksl_Script_font_set, kFontCutscene);
      ksl.Call(f_draw_set_halign, kAlignCentre);
      ksl.Call(f_draw_set_colour, double(kWhite));
      if (page.index == 5) alpha = 1;
    } else {
      RowFont(ksl);
      if (mark == '>') {
        y += 16;
        ksl.Call(f_draw_set_colour, yellow);
        ksl.Call(f_draw_set_halign, page.twoColumns ? kAlignRight : kAlignLeft);
        // With columns 100 and 60 wide, half is 84: titles start at 156 and names at 264, 8 past
        // the titles' end. A names column wider than the titles would start left of the centre, so
        // the maximum holds it at 248.
        x = page.twoColumns ? kCentreX - kGap : kCentreX + std::max(kGap, half - m.right);
      } else if (mark == '<') {
        ksl.Call(f_draw_set_colour, page.twoColumns ? yellow : orange);
        ksl.Call(f_draw_set_halign, kAlignLeft);
        x = page.twoColumns ? kCentreX + kGap : kCentreX - half;
      } else if (mark != 0) {
        y += 16;
        // Draw End starts its fade rectangle at fade_y, so the heading and this line stay lit
        // while the names of page 4 fade. Once page 5 fades out fade_y keeps its 0 and the whole
        // page goes dark.
        if (page.index == 4 || (page.index == 5 && !s[v_fade_out].Get().Truth())) {
          s[v_fade_y] = y + ksl.Call(f_string_height, row).Real();
        }
        ksl.Call(f_draw_set_colour, orange);
        ksl.Call(f_draw_set_halign, kAlignCentre);
        if (page.index == 5) alpha = 1;
      }
    }
    if (mark == 0) continue;  // a spacer only takes its slot
    double k = std::max(0.0, 1 - alpha);
    double px = std::floor(x), py = std::floor(y);
    if (mark == '<' || mark == '>') {
      const int32_t pair = (i + 1) / 2;
      int32_t d = page.twoColumns ? (mark == '>' ? -1 : 1) : (pair % 2 == 1 ? 1 : -1);
      if (fading) {
        // Replaces the slide-in by a slide-out that starts later for lower pairs. On page 0, with
        // 9 rows, pair 1 moves once the fade passes 0.17 and pair 4 once it passes 0.67.
        k = std::max(0.0, 2 * fadeValue - 3.0 * pair / page.n);
        // Single-column pairs leave on the side opposite to the one they came from.
        if (!page.twoColumns) d = -d;
      }
      // Squaring k makes the movement slow down near the resting place: with a slide of 32,
      // half-visible rows are 8 pixels away.
      px += d * slideX * k * k;
      // Rounds toward the resting place from either side, so left and right movements mirror each
      // other.
      px = d > 0 ? std::floor(px) : std::ceil(px);
    } else {
      py = std::floor(py + slideY * k * k);
    }
    ksl.Call(f_draw_set_alpha, alpha);
    ksl.Call(f_draw_text, px, py, text);
    ksl.Call(f_draw_set_alpha, 1);
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_credits, Draw, 0) {
  auto& s = ksl.self;
  ksl.Call(f_draw_set_colour, double(kBlack));
  s[v_fade_y] = 0;
  // Asked every frame, which covers both the -1 from Create and a surface that has since gone. It
  // comes before the early return because Draw End uses the surface even when no entry has
  // started.
  if (!ksl.Call(f_surface_exists, s[v_surf_screen].Get()).Truth()) {
    s[v_surf_screen] = ksl.Call(f_surface_create, kScreenW, kScreenH);
  }
  // False on the early return, so that Draw End does not reset a target that was not set here.
  s[v_surface_is_used] = false;
  if (!(s[v_credits_progress].Get().Real() > -1)) return;
  s[v_surface_is_used] = true;
  ksl.Call(f_gpu_set_blendenable, true);
  ksl.Call(f_surface_set_target, s[v_surf_screen].Get());
  // Alpha 0 lets what lies beneath show through wherever the entry draws nothing.
  ksl.Call(f_draw_clear_alpha, double(kBlack), 0);
  const int32_t type = CurrentType(ksl);
  const double t = s[v_timer].Get().Real() - EntryStart(ksl, s[v_credits_progress].Get().Int());
  switch (type) {
    case 0:
    case kTypePicture:
      DrawPicture(ksl, type, t);
      break;
    case kTypeLogoLine:
      DrawLogoLine(ksl, t);
      break;
    case kTypeThankYou:
      DrawThankYou(ksl, t);
      break;
    case kTypeLogo:
      DrawLogo(ksl, t);
      break;
    case kTypeRestart:
      Restart(ksl, t);
      break;
    case kTypeTown:
      DrawTown(ksl, t);
      break;
    // A type outside the page range draws nothing here, yet the surface stays set and cleared for
    // Draw End.
    default:
      if (type >= kTypeFirstPage && type <= kTypeLastPage) DrawPage(ksl);
      break;
  }
}
