// obj_credits, Draw End: fades the song out over its last 5 s, lays the fade rectangle and the
// curtains that open a scrolling picture, then on the screen surface the subtitles, the page
// dots, the mouse prompt and the gamepad skip prompt, and finally the screen surface stretched
// over the 960 x 540 application surface. Draw GUI hides the sequence's first instant.
#include <algorithm>
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/scenes/Credits.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"
#include "game/ui/Buttons.h"
#include "game/ui/SkipPromptPanel.h"

// Finishes the frame that the Draw event began. The fade and curtains go onto the target left by
// that event, which is then released; the screen surface is set again for subtitles, dots and
// prompts, so these lie above the fade and are not darkened by it. Subtitles and the gamepad
// prompt belong to the full credits, the mouse prompt to the short ones. Most fades are worked out
// anew from timers, while the gamepad prompt keeps its own opacity from frame to frame.
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(full_credits);
KV_VARIABLE(full_song_ended);
KV_VARIABLE(timer);
KV_VARIABLE(credits_are_ending);
KV_VARIABLE(credits_progress);
KV_VARIABLE(fade_y);
KV_VARIABLE(fade_value);
KV_VARIABLE(surf_screen);
KV_VARIABLE(surface_is_used);
KV_VARIABLE(arr_panels_timer);
KV_VARIABLE(arr_subtitles_timer);
KV_VARIABLE(arr_subtitles_text);
KV_VARIABLE(dots_countdown);
KV_VARIABLE(click_countdown);
KV_VARIABLE(gp_skip_a);
KV_VARIABLE(gp_skip_fade_countdown);
KV_VARIABLE(skip_fade_rate);
KV_VARIABLE(gp_text_offset);
KV_VARIABLE(type);
KV_VARIABLE(align);
KV_VARIABLE(starting_format);
KV_VARIABLE(get_width);
KV_VARIABLE(get_height);
KV_VARIABLE(wrap);
KV_VARIABLE(blend);
KV_VARIABLE(draw);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_surface_stretched);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_valign);
KV_FUNCTION(draw_text);
KV_FUNCTION(array_length);

KV_DECLARE_SCRIPT(bgm_set_fade);
KV_DECLARE_SCRIPT(typeset);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(draw_cont_icon);

namespace {

using buttons::CallOn;
using ksl::Value;
using namespace credits;

constexpr uint32_t kDotGrey = 0x999999;
constexpr int32_t kTextMousePrompt = 3701;
using namespace assets;
constexpr int32_t kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2, kAlignTop = 0;
constexpr int32_t kActSelect = 12;
constexpr double kSubtitleWidth = 400;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double Real(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }
bool Flag(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Truth(); }
int32_t Length(ksl::Context& ksl, const ksl::Name& field) {
  return ksl.Call(f_array_length, ksl.self[field].Get()).Int();
}
double At(ksl::Context& ksl, const ksl::Name& field, int32_t i) { return Element(ksl, field, i).Real(); }

// Black halves that part from the middle, 270 px a second, over a scrolling picture's first second.
void Curtains(ksl::Context& ksl) {
  if (!(Real(ksl, v_credits_progress) > -1) || CurrentType(ksl) != kTypePicture) return;
  const int32_t entry = ksl.self[v_credits_progress].Get().Int();
  const double start = EntryStart(ksl, entry);
  // Held within the entry's own length; std::clamp needs the next entry to start no earlier than
  // this one.
  const double c = std::clamp(Real(ksl, v_timer) - start, 0.0, EntryStart(ksl, entry + 1) - start);
  // Halving, rounding down and doubling keeps the opening an even number of pixels: after 0.5 s it
  // is 2 * floor(67.5) = 134. At one second it reaches 270 and the curtains are done.
  const double open = 2 * std::floor(kScreenH * c / 2);
  if (open >= kScreenH) return;
  Fill(ksl, 0, -open, kWideW, kScreenH, kBlack, 1);
  Fill(ksl, 0, kScreenH + open, kWideW, kScreenH, kBlack, 1);
}

void Subtitle(ksl::Context& ksl) {
  const double timer = Real(ksl, v_timer);
  const int32_t count = Length(ksl, v_arr_subtitles_timer);
  int32_t e = count - 1;
  Value text = "";
  // Searches backwards for the latest entry whose time has come. Entry 0 is not tested: the loop
  // runs out at e = 0 with the text still empty.
  for (; e >= 1; --e) {
    if (timer >= At(ksl, v_arr_subtitles_timer, e)) {
      text = Element(ksl, v_arr_subtitles_text, e);
      break;
    }
  }
  // With an empty list e starts at -1 and the loop does not run.
  if (e < 0) e = 0;
  double a = 1;
  const double from = At(ksl, v_arr_subtitles_timer, e);
  // The last entry has no successor and wraps round to entry 0. That one's time is 0, so the
  // fade-out below gives a negative value and nothing is drawn.
  const double next = count > 0 ? At(ksl, v_arr_subtitles_timer, (e + 1) % count) : 0;
  if (timer < from + 0.25) a = (timer - from) / 0.25;
  // A quarter second in and a quarter second out: a line from 38 to 43.1 s has a = 0.4 at 38.1 and
  // again at 43.
  if (timer > next - 0.25) a = (next - timer) / 0.25;
  const double last = At(ksl, v_arr_panels_timer, Length(ksl, v_arr_panels_timer) - 1) - 2;
  // Overrides the line's own fade near the end. With the last panel at 256 s, subtitles fade from
  // 254 to 255 s and stay away after that.
  if (timer > last) a = 1 - (timer - last);
  if (!(a > 0)) return;
  const double x = kScreenW / 2;
  double y = 230;
  const Value element = ksl.Call(ksl_Script_typeset, text);
  CallOn(ksl, element, v_align, kAlignCentre, kAlignCentre);
  // The font has to be set before the size is read. Black comes first because the outline is drawn
  // before the white text.
  CallOn(ksl, element, v_starting_format, "fnt_cutscene", double(kBlack));
  double h = CallOn(ksl, element, v_get_height).Real();
  const double width = CallOn(ksl, element, v_get_width).Real();
  if (width > kSubtitleWidth) {
    // Moves the text up 16 pixels for each line the wrap is expected to need: a width of 900
    // counts as 3 lines and puts y at 230 - 48 = 182.
    y -= std::ceil(width / kSubtitleWidth) * 16;
    CallOn(ksl, element, v_wrap, kSubtitleWidth);
    // Wrapping changes the height, and the band behind the text is sized from it.
    h = CallOn(ksl, element, v_get_height).Real();
  }
  // Blank entries end here, before the band, so a pause between lines leaves no dark strip.
  if (!(a > 0.1) || text.Text()[0] == 0) return;
  h -= 8;
  const double top = y - h / 2;
  const double band = 0.7 * a;
  Fill(ksl, 0, top, kScreenW, h, kBlack, band);
  // Softens the band's edges: 17 one-pixel rows above and below, falling from the band's full
  // opacity to 1/17 of it.
  for (int32_t j = 0; j <= 16; ++j) {
    const double edge = band * (1 - j / 17.0);
    Fill(ksl, 0, top - 1 - j, kScreenW, 1, kBlack, edge);
    Fill(ksl, 0, top + h + j, kScreenW, 1, kBlack, edge);
  }
  CallOn(ksl, element, v_blend, double(kBlack), a);
  static const int32_t kAround[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
  // Eight black copies, each one pixel off, form the outline; the white text has to come after
  // them to stay on top.
  for (const auto& d : kAround) CallOn(ksl, element, v_draw, x + d[0], y + d[1]);
  CallOn(ksl, element, v_starting_format, "fnt_cutscene", double(kWhite));
  CallOn(ksl, element, v_blend, double(kWhite), a);
  CallOn(ksl, element, v_draw, x, y);
}

// One dot per entry but the last two; the current entry's is white.
void PageDots(ksl::Context& ksl) {
  if (!(Real(ksl, v_dots_countdown) > 0)) return;
  // The dots stay opaque until the countdown drops below 1 and then fade with it.
  const double a = Clamp01(Real(ksl, v_dots_countdown));
  // 9 dots for the short credits' 11 entries, 15 for the full credits' 17. On the last two entries
  // no dot is white.
  const int32_t n = Length(ksl, v_arr_panels_timer) - 2;
  const int32_t current = ksl.self[v_credits_progress].Get().Int();
  for (int32_t e = 0; e < n; ++e) {
    ksl::DrawSpriteExt(ksl, kSprFill, 0, 8 + 6 * e, 260, 2, 2, 0, e == current ? kWhite : kDotGrey, a);
  }
}

void MousePrompt(ksl::Context& ksl) {
  if (!(Real(ksl, v_click_countdown) > 0)) return;
  // Fades over the last 30 counts: 15 left gives half opacity.
  const double a = std::min(1.0, Real(ksl, v_click_countdown) / 30);
  ksl.Call(f_draw_set_halign, kAlignRight);
  ksl.Call(f_draw_set_valign, kAlignTop);
  ksl.Call(ksl_Script_font_set, kFontDialog);
  const Value text = ksl.Call(ksl_Script_gtxt, kTextMousePrompt);
  ksl.Call(ksl_Script_draw_text_outline, 464, 16, double(kBlack), double(kBlack), text);
  ksl.Call(f_draw_set_alpha, a);
  ksl.Call(f_draw_set_colour, double(kWhite));
  ksl.Call(f_draw_text, 464, 16, text);
  ksl.Call(f_draw_set_alpha, 1);
}

void GamepadPrompt(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double rate = Real(ksl, v_skip_fade_rate);
  double shown = Real(ksl, v_gp_skip_a);
  if (Flag(ksl, v_credits_are_ending)) {
    // Clearing the countdown keeps the prompt from rising again while the credits end; it goes at
    // the full rate here instead of half.
    s[v_gp_skip_fade_countdown] = 0;
    shown = Clamp01(shown - rate);
  } else {
    // Half the rate going out: at 0.05 the prompt takes about 20 frames to appear and 40 to
    // vanish.
    if (!(Real(ksl, v_gp_skip_fade_countdown) > 0) && shown > 0) shown -= 0.5 * rate;
    if (Real(ksl, v_gp_skip_fade_countdown) > 0 && shown < 1) shown += rate;
  }
  // Kept on the instance because the next frame continues from it; the opacity moves only in
  // frames that draw this prompt.
  s[v_gp_skip_a] = shown;
  const double x = 445, y = 14;
  ksl.Call(f_draw_set_alpha, shown);
  const Value offset = s[v_gp_text_offset].Get();
  // The panel shows the words itself (lit while a second press skips): no second copy beside it.
  buttons::DrawSkipPromptPanel(ksl, x, y, offset, kActSelect);
  ksl.Call(f_draw_set_alpha, 1);
}

}  // namespace

KV_OBJECT_EVENT(obj_credits, Draw, 73) {
  auto& s = ksl.self;
  const bool full = Flag(ksl, v_full_credits);
  ksl.Call(f_draw_set_colour, double(kBlack));
  // The fade waits on the end of the song that plays: 104 once part 2 has started.
  if (full && !Flag(ksl, v_full_song_ended) && Real(ksl, v_timer) >= SongLength(ksl) - 5) {
    // Steps of 1/300 need 300 frames, which is the 5 s left at 60 frames a second. The call
    // repeats each frame until full_song_ended is set.
    ksl.Call(ksl_Script_bgm_set_fade, 0, 1.0 / 300);
  }
  // Lets the fade cover the heading too, which the two-column pages otherwise keep lit through
  // fade_y.
  if (Flag(ksl, v_credits_are_ending)) s[v_fade_y] = 0;
  Fill(ksl, 0, Real(ksl, v_fade_y), kWideW, kWideH, kBlack, Real(ksl, v_fade_value));
  Curtains(ksl);
  // Releases the target only if the Draw event left one set; resets have to match the sets.
  if (Flag(ksl, v_surface_is_used)) ksl.Call(f_surface_reset_target);
  s[v_surface_is_used] = true;
  ksl.Call(f_surface_set_target, s[v_surf_screen].Get());
  if (full) Subtitle(ksl);
  PageDots(ksl);
  const bool gamepad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  if (!gamepad && !full) MousePrompt(ksl);
  if (gamepad && full) GamepadPrompt(ksl);
  // Alignment is shared drawing state, so it goes back to left and top for whatever is drawn next.
  ksl.Call(f_draw_set_halign, kAlignLeft);
  ksl.Call(f_draw_set_valign, kAlignTop);
  ksl.Call(f_surface_reset_target);
  // The surface has to be released first, as it is now the source. Stretching doubles its size, so
  // one of its pixels covers 2 x 2.
  ksl.Call(f_draw_surface_stretched, s[v_surf_screen].Get(), 0, 0, kWideW, kWideH);
}

// Draw GUI: black over the first instant, before the sequence shows anything.
KV_OBJECT_EVENT(obj_credits, Draw, 64) {
  // Create sets progress to -1 and the timer to 0, so the very first frame meets both conditions.
  if (Real(ksl, v_credits_progress) < 1 && Real(ksl, v_timer) < 0.05) Fill(ksl, 0, 0, kWideW, kWideH, kBlack, 1);
}
