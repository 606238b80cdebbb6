// draw_current_quest([offset]), in the journal's Draw with the journal as self: the current
// quest's block: its title centred (shifted by the journal's `xshift` when no offset is given),
// the headline over a grey rule, and the quest's text typeset into a surface of the journal's own
// (made again when lost) and drawn below.
#include <cmath>

#include "game/town/TownScreen.h"

// Draws straight to the screen first, then detours through an offscreen surface for the body text.
// Title, headline and rule go out directly. The text is then typeset at the surface's own origin,
// and the finished surface is placed under the rule. In a challenge run the journal's stored
// headline and text are overwritten on each draw, just before they are used.
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_language);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xshift);
KV_VARIABLE(current_quest_headline);
KV_VARIABLE(current_quest_text);
KV_VARIABLE(text_current_quest_surf);
KV_VARIABLE(text_current_quest_width);
KV_VARIABLE(text_current_quest_height);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_VARIABLE(draw);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_line_colour);
KV_FUNCTION(string_width);
KV_FUNCTION(string_upper);
KV_FUNCTION(round);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(draw_surface);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(get_btn_text);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(typeset);

using ksl::Value;
using namespace town;

namespace {
constexpr int32_t kJapanese = 1;
constexpr int32_t kQuestTitle = 159;
}  // namespace

KV_SCRIPT(draw_current_quest) {
  auto& s = ksl.self;
  const double offset = args[0].IsUndefined() ? 0 : args[0].Real();
  // The font must be set before the title is measured, since string_width uses the current font.
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl.Call(f_draw_set_colour, kWhite);
  const Value title = ksl.Call(ksl_Script_get_btn_text, kQuestTitle);
  // An explicit offset of 0 also takes `xshift`. The shift moves the title alone: with offset 20
  // the title centres on x + 306 and the rest starts at x + 246.
  const double shift = offset == 0 ? s[v_xshift].Get().Real() : 0;
  const double x = s[v_x].Get().Real(), y = s[v_y].Get().Real();
  const double half = ksl.Call(f_round, ksl.Call(f_string_width, title) / Value(2)).Real();
  ksl.Call(f_draw_text, x + 286 - half + offset + shift, y + 51, title);
  const double tx = x + 226 + offset;
  const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth();
  if (challenge) s[v_current_quest_headline] = ksl.Call(f_string_upper, ksl.Call(ksl_Script_gtxt, 103));
  ksl.Call(f_draw_text, tx, y + 84, s[v_current_quest_headline].Get());
  const Value width = s[v_text_current_quest_width].Get();
  ksl.Call(f_draw_line_colour, tx - 1, y + 100, Value(tx) + width - Value(1), y + 100, kLockedGrey, kLockedGrey);
  // Surfaces are volatile, so existence is checked on every draw. The size is read only on
  // creation, so a changed width or height waits until the surface is next made.
  if (!ksl.Call(f_surface_exists, s[v_text_current_quest_surf].Get()).Truth()) {
    s[v_text_current_quest_surf] = ksl.Call(f_surface_create, width, s[v_text_current_quest_height].Get());
  }
  ksl.Call(f_surface_set_target, s[v_text_current_quest_surf].Get());
  // Clearing to zero alpha removes the previous draw's text and keeps the background see-through.
  ksl.Call(f_draw_clear_alpha, 0, 0);
  if (challenge) s[v_current_quest_text] = ksl.Call(ksl_Script_gtxt, 5570);
  const Value element = ksl.Call(ksl_Script_typeset, s[v_current_quest_text].Get());
  buttons::CallOn(ksl, element, v_wrap, width, -1, ksl.global[v_g_language].Get() == Value(kJapanese));
  buttons::CallOn(ksl, element, v_line_height, 8, 8);
  buttons::CallOn(ksl, element, v_draw, 0, 0);
  // The target must be reset before the surface is drawn, or it would be drawn onto itself.
  ksl.Call(f_surface_reset_target);
  ksl.Call(f_draw_surface, s[v_text_current_quest_surf].Get(), tx, y + 106);
  return Value();
}
