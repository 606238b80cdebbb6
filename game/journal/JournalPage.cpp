// The journal at rest: the front page (the closed book, the current quest and the tutorials
// prompt) or an open tab's page (the entry's text on a surface of its own that clips it and
// scrolls with the slider, with the tutorial's picture beside it), and the page header.
#include <algorithm>
#include <cmath>

#include "game/journal/Journal.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Draws the resting journal with the journal instance as self, reading its position, tab and text
// from that instance. DrawFrontPage and DrawTabPage paint the book and its content, and
// DrawPageHeader adds title, headline and note count. A tab's text goes to an off-screen surface
// first, onto which a tutorial's picture is laid from a second one, and the result is then copied
// to the page. The surfaces, the picture's fade and the text's overflow are kept on the journal
// between frames. Font, colour, alignment and render target are shared drawing state, so the order
// of calls matters.
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_stat_names);
KV_GLOBAL(g_c_custom);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xshift);
KV_VARIABLE(menu);
KV_VARIABLE(menu_max);
KV_VARIABLE(tutorials_enabled);
KV_VARIABLE(tutorials_prompt_mouseover);
KV_VARIABLE(keyboard_active);
KV_VARIABLE(keyboard_active_check);
KV_VARIABLE(text);
KV_VARIABLE(headline);
KV_VARIABLE(current_index);
KV_VARIABLE(text_color);
KV_VARIABLE(text_color_heading);
KV_VARIABLE(col0);
KV_VARIABLE(col1);
KV_VARIABLE(col2);
KV_VARIABLE(text_surf);
KV_VARIABLE(text_width);
KV_VARIABLE(text_height);
KV_VARIABLE(tutorial_surf);
KV_VARIABLE(tutorial_text_xoffset);
KV_VARIABLE(tutorial_img_a);
KV_VARIABLE(tutorial_img_a_rate);
KV_VARIABLE(text_yshift);
KV_VARIABLE(slider);
KV_VARIABLE(value);
KV_VARIABLE(current_quest_text_height);
KV_VARIABLE(arr_icons);
KV_VARIABLE(arr_colors);
KV_VARIABLE(unlocked);
KV_VARIABLE(entries);
KV_VARIABLE(slider_x);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_VARIABLE(get_height);
KV_VARIABLE(draw);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_text_colour);
KV_FUNCTION(draw_text_transformed);
KV_FUNCTION(draw_line_colour);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(draw_surface);
KV_FUNCTION(draw_surface_ext);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(string_width);
KV_FUNCTION(string_copy);
KV_FUNCTION(string_upper);
KV_FUNCTION(string);
KV_FUNCTION(round);
KV_FUNCTION(make_colour_rgb);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(get_cont_text);
KV_DECLARE_SCRIPT(draw_cont_icon);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(draw_current_quest);
KV_DECLARE_SCRIPT(typeset);

using ksl::Value;

namespace journal {
namespace {

using namespace assets;
constexpr int32_t kTextAllNotes = 5530, kTextChapter = 5528, kTextTutorials = 5814;
constexpr int32_t kPicture = 88;
constexpr int32_t kAlignLeft = 0, kAlignCentre = 1;

// The field is read from whatever self is at the moment, so inside a With block this would read
// the other instance and not the journal.
double Number(ksl::Context& ksl, const ksl::Name& name) { return ksl.self[name].Get().Real(); }

bool TutorialsTab(ksl::Context& ksl) {
  // The last tab is the tutorials tab only while tutorials are enabled; otherwise it is an
  // ordinary chapter. With menu and menu_max both 5 and tutorials off, TabTitle numbers it 6.
  return ksl.self[v_menu].Get() == ksl.self[v_menu_max].Get() && ksl.self[v_tutorials_enabled].Get().Truth();
}

Value Text(ksl::Context& ksl, int32_t id) { return ksl.Call(ksl_Script_gtxt, id); }

Value SurfaceOf(ksl::Context& ksl, const ksl::Name& surface, const Value& width, const Value& height) {
  // Surfaces are volatile and can be lost between frames, so existence is checked at each use. The
  // size counts only on creation: a surface that still exists keeps its old size even if other
  // numbers are passed. A new one has undefined content, which is why both users clear it before
  // drawing.
  if (!ksl.Call(f_surface_exists, ksl.self[surface].Get()).Truth()) {
    ksl.self[surface] = ksl.Call(f_surface_create, width, height);
  }
  return ksl.self[surface].Get();
}

// The tutorials prompt under the front page's book: the action's prompt and the tab's name.
void TutorialsPrompt(ksl::Context& ksl) {
  const bool pad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  double px = Number(ksl, v_x) + 230, py = Number(ksl, v_y) + 197;
  const int32_t action = pad ? 10 : 2;
  const Value colour = ksl.self[v_tutorials_prompt_mouseover].Get().Truth() ? ksl.global[v_g_cc_yellow].Get() : Value(kWhite);
  bool keyboard = false;
  ksl.With(kObjGp, [&] {
    // The flag is joined over all the gamepad instances, so one with an active keyboard is enough,
    // and with no instance it stays false.
    keyboard = keyboard || (ksl.self[v_keyboard_active].Get().Truth() && ksl.self[v_keyboard_active_check].Get().Truth());
  });
  // A key cap is shown without gamepad mode, and also within it while the keyboard is in use.
  const bool keyCap = !pad || keyboard;
  ksl.Call(ksl_Script_draw_cont_icon, px, py, action, colour, false, false, -1, keyCap);
  if (keyCap) {
    ksl.Call(ksl_Script_font_set, kFontDialog, true);
    // The width depends on the current font, so the font is set before measuring. Only the first
    // six characters count. A label 20 wide moves the tab's name by 22, or by 23 when the keyboard
    // is used in gamepad mode.
    const Value label = ksl.Call(f_string_copy, ksl.Call(ksl_Script_get_cont_text, action), 1, 6);
    px += ksl.Call(f_string_width, label).Real() + 2 + (pad && keyboard ? 1 : 0);
    py += 1;
  } else {
    px += 11;
  }
  // Together with the step above, the name ends up at y + 195 beside a key cap and at y + 194
  // beside a gamepad icon.
  py -= 3;
  ksl.Call(ksl_Script_font_set, kFontDialog);
  ksl.Call(ksl_Script_draw_text_outline, px, py, kBlack, kWhite, ksl.Call(f_string_upper, Text(ksl, kTextTutorials)));
}

// The entry's text colour as the text engine names it.
Value ColourTag(ksl::Context& ksl) {
  // The comparisons run in order, so if two of the colours are equal the earlier tag wins; a
  // colour that matches none is written in white.
  const Value colour = ksl.self[v_text_color].Get();
  if (colour == ksl.self[v_col0].Get()) return "[c_notes0]";
  if (colour == ksl.self[v_col1].Get()) return "[c_notes1]";
  if (colour == ksl.self[v_col2].Get()) return "[c_notes2]";
  return "[c_white]";
}

void ShadeRow(ksl::Context& ksl, double row, double alpha) {
  // One strip, a pixel high and as wide as the text, is darkened. Coordinates are those of the
  // text surface, so it has to be the target.
  ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, 0, row, ksl.self[v_text_width].Get(), 1, kBlack, alpha);
}

// What a tutorial picture carries over it: the stats' names in their colours, or captions.
void PictureExtras(ksl::Context& ksl, int32_t page) {
  // Positions are in the picture's own 88 by 88 surface, and the font is the one the caller has
  // set. Pages without a case, such as 2 and 4, get nothing extra.
  const auto stat = [&](int32_t i) { return ksl.global[v_g_stat_names][i].Get(); };
  const auto ink = [&](int32_t i) { return ksl.global[v_g_c_custom][i].Get(); };
  const auto inked = [&](double x, double y, int32_t i) {
    const Value c = ink(i);
    ksl.Call(f_draw_text_colour, x, y, stat(i), c, c, c, c, 1);
  };
  switch (page) {
    case 0:
      ksl.Call(f_draw_set_halign, kAlignCentre);
      // The five names stand 17 apart, at y 3, 20, 37, 54 and 71.
      for (int32_t i = 0; i < 5; ++i) inked(44, 3 + 17 * i, i);
      ksl.Call(f_draw_set_halign, kAlignLeft);
      break;
    case 1:
      ksl.Call(f_draw_text, 38, 45, Text(ksl, 3207));
      {
        const Value slate = ksl.Call(f_make_colour_rgb, 87, 87, 120);
        ksl.Call(f_draw_text_colour, 38, 62, Text(ksl, 3217), slate, slate, slate, slate, 1);
      }
      break;
    case 3:
      ksl.Call(ksl_Script_draw_text_outline, 35, 70, kBlack, kWhite, Text(ksl, 5527));
      break;
    case 5:
      ksl.Call(f_draw_set_halign, kAlignCentre);
      // Stats 2, 3 and 4 are written at double size at y -3, 31 and 65. draw_text_transformed
      // takes the current colour, unlike draw_text_colour, so it is set for each name and put back
      // to white after the loop.
      for (int32_t i = 2; i <= 4; ++i) {
        ksl.Call(f_draw_set_colour, ink(i));
        ksl.Call(f_draw_text_transformed, 68, -3 + 34 * (i - 2), stat(i), 2, 2, 0);
      }
      ksl.Call(f_draw_set_halign, kAlignLeft);
      ksl.Call(f_draw_set_colour, kWhite);
      break;
    case 6:
      ksl.Call(f_draw_set_halign, kAlignCentre);
      inked(53, 12, 4);
      inked(53, -5, 3);
      ksl.Call(f_draw_set_halign, kAlignLeft);
      break;
    default:
      break;
  }
}

// The tutorial's picture on its own surface, fading in once the text has settled, drawn onto the
// text surface (the current target) over a dark square.
void TutorialPicture(ksl::Context& ksl, const Value& textSurface) {
  auto& j = ksl.self;
  const int32_t page = j[v_current_index].Get().Int();
  // The square is drawn while the text surface is still the target, so it hides whatever text lies
  // there and shows alone until the fade begins.
  ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, 0, 0, kPicture, kPicture, ksl.Call(f_make_colour_rgb, 39, 39, 48), 1);
  const Value picture = SurfaceOf(ksl, v_tutorial_surf, kPicture, kPicture);
  // The text surface is released before the picture becomes the target, and set again at the end.
  // On return exactly one target is set, as on entry, which the caller's own reset relies on.
  ksl.Call(f_surface_reset_target);
  ksl.Call(f_surface_set_target, picture);
  ksl.Call(f_draw_clear_alpha, kBlack, 0);
  // The fade starts when the text's shift has reached 0. Once the alpha is above 0 it goes on even
  // if the shift changes again. Before that the cleared picture stays transparent.
  if (Number(ksl, v_text_yshift) == 0 || Number(ksl, v_tutorial_img_a) > 0) {
    // The alpha grows once per draw, so the fade's length is counted in frames. The last step may
    // pass 1: a rate of 0.3 goes from 0.9 to 1.2 and then stops.
    if (Number(ksl, v_tutorial_img_a) < 1) j[v_tutorial_img_a] += j[v_tutorial_img_a_rate].Get();
    ksl::DrawSprite(ksl, kSprTutorialPicture, page, 0, 0);
    ksl.Call(ksl_Script_font_set, kFontCutscene);
    PictureExtras(ksl, page);
  }
  ksl.Call(f_surface_reset_target);
  ksl.Call(f_surface_set_target, textSurface);
  ksl.Call(f_draw_surface_ext, picture, 0, 0, 1, 1, 0, kWhite, j[v_tutorial_img_a].Get());
}

}  // namespace

void DrawBookInParts(ksl::Context& ksl, int32_t sprite, double topFrame, double frame) {
  // The cut lies at row 70: the 480 by 70 strip above moves with xshift, while the 200 rows below
  // keep their place. The two frame numbers let the strip show another frame than the rest.
  const double x = Number(ksl, v_x), y = Number(ksl, v_y);
  ksl::DrawSpritePart(ksl, sprite, topFrame, 0, 0, 480, 70, x + Number(ksl, v_xshift), y);
  ksl::DrawSpritePart(ksl, sprite, frame, 0, 70, 480, 200, x, y + 70);
}

Value TabTitle(ksl::Context& ksl) {
  const Value menu = ksl.self[v_menu].Get();
  // The tutorials test comes first so that the last tab is not numbered as a chapter. Tabs count
  // from 0 and titles from 1: menu 0 is followed by "1", and -1 stands for all notes.
  if (TutorialsTab(ksl)) return ksl.Call(f_string_upper, Text(ksl, kTextTutorials));
  if (menu == Value(-1)) return ksl.Call(f_string_upper, Text(ksl, kTextAllNotes));
  return ksl.Call(f_string_upper, Text(ksl, kTextChapter)) + Value(" ") + ksl.Call(f_string, menu + Value(1));
}

void DrawTabTitle(ksl::Context& ksl, const Value& title) {
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl.Call(f_draw_set_colour, kWhite);
  // The font must be set before this measurement. Half the width is rounded to keep the text on
  // whole pixels: a title 44 wide starts at x + 264. The xshift is added because row 51 lies
  // within the book's moving top strip.
  const double half = ksl.Call(f_round, ksl.Call(f_string_width, title) / Value(2)).Real();
  ksl.Call(f_draw_text, Number(ksl, v_x) + 286 - half + Number(ksl, v_xshift), Number(ksl, v_y) + 51, title);
}

void DrawRule(ksl::Context& ksl) {
  const double x = Number(ksl, v_x), y = Number(ksl, v_y);
  // The rule ends 7 past the slider's x, so it follows the slider if that is moved. At y + 100 it
  // runs between the headline and the text pane, which starts at y + 106.
  ksl.Call(f_draw_line_colour, x + 172, y + 100, x + Number(ksl, v_slider_x) + 7, y + 100, kGrey, kGrey);
}

void DrawFrontPage(ksl::Context& ksl) {
  const double x = Number(ksl, v_x), y = Number(ksl, v_y);
  // Later calls cover earlier ones: the cover must follow the book, and the quest and prompt must
  // follow the cover to remain visible.
  DrawBookInParts(ksl, kSprBook, 6, 6);
  ksl::DrawSprite(ksl, kSprBookTop, 6, x, y);
  ksl::DrawSprite(ksl, kSprOpeningCover, 0, x, y);
  ksl.Call(ksl_Script_draw_current_quest, Value());
  TutorialsPrompt(ksl);
}

void DrawTabPage(ksl::Context& ksl) {
  auto& j = ksl.self;
  const double x = Number(ksl, v_x), y = Number(ksl, v_y);
  DrawBookInParts(ksl, kSprOpening, 0, 7);
  ksl::DrawSprite(ksl, kSprOpeningLayer, 7, x, y);
  ksl.Call(ksl_Script_font_set, kFontDialog);
  ksl.Call(f_draw_set_colour, kWhite);
  const Value surface = SurfaceOf(ksl, v_text_surf, j[v_text_width].Get(), j[v_text_height].Get());
  // From here to the reset, positions are relative to the surface, whose edges cut off text taller
  // than the pane. The clear is needed because last frame's text would otherwise show through.
  ksl.Call(f_surface_set_target, surface);
  ksl.Call(f_draw_clear_alpha, kBlack, 0);

  const bool japanese = Japanese(ksl);
  const Value source = ColourTag(ksl) + Value(japanese ? "[fnt_dialog]" : "[fnt_main]") + j[v_text].Get() + Value("\n");
  const bool tutorials = TutorialsTab(ksl);
  const double margin = tutorials ? Number(ksl, v_tutorial_text_xoffset) : 0;
  const Value element = ksl.Call(ksl_Script_typeset, source);
  // The wrap width shrinks by the same margin that shifts the text right beside the picture: a
  // width of 250 and an offset of 90 leave 160.
  buttons::CallOn(ksl, element, v_wrap, Number(ksl, v_text_width) - margin, -1, japanese);
  buttons::CallOn(ksl, element, v_line_height, 8, -1);
  // The height is asked for after wrapping and line height are set, since both decide it.
  const double height = buttons::CallOn(ksl, element, v_get_height).Real();
  const double pane = Number(ksl, v_text_height);
  // The stored overflow is negative when the text is shorter than the pane, so readers must expect
  // values below 0.
  j[v_current_quest_text_height] = height - pane;
  // Without a live slider the block does not run and the text stays at the top.
  double scrolled = 0;
  ksl.With(j[v_slider].Get(), [&] { scrolled = ksl.self[v_value].Get().Real(); });
  // The slider's value scales the overflow: a height of 300 in a pane of 120 at value 0.5 moves
  // the text up by 90. The max keeps short text from being pushed down by a negative overflow.
  buttons::CallOn(ksl, element, v_draw, margin, 2 + Number(ksl, v_text_yshift) - scrolled * std::max(0.0, height - pane));
  // The shading follows the text so that it dims the lines at both edges, two rows each and darker
  // outside. It precedes the picture, which therefore stays undimmed.
  ShadeRow(ksl, 0, 0.5);
  ShadeRow(ksl, 1, 0.25);
  ShadeRow(ksl, pane - 2, 0.25);
  ShadeRow(ksl, pane - 1, 0.5);
  if (tutorials && j[v_current_index].Get() != Value(-1)) TutorialPicture(ksl, surface);
  // The target has to be given back before the surface is drawn, as a surface cannot be drawn onto
  // itself.
  ksl.Call(f_surface_reset_target);
  ksl.Call(f_draw_surface, surface, x + 173, y + 106);
}

void DrawPageHeader(ksl::Context& ksl) {
  auto& j = ksl.self;
  const double x = Number(ksl, v_x), y = Number(ksl, v_y);
  const Value title = TabTitle(ksl);
  DrawTabTitle(ksl, title);
  const int32_t headingFont = Japanese(ksl) ? kFontJapanese : kFontCutscene;
  ksl.Call(ksl_Script_font_set, headingFont);
  const bool tutorials = TutorialsTab(ksl);
  double indent = 0;
  const Value page = j[v_current_index].Get();
  // An index of -1 means no page is open, and the test keeps it from being used on the icon and
  // colour arrays.
  if (tutorials && page > Value(-1)) {
    const Value icon = j[v_arr_icons][page.Int()].Get();
    if (icon != Value(-1)) {
      indent = 12;
      // A tint of -1 becomes white, which leaves the sprite's own colours as they are. With an
      // icon the headline starts at x + 185, without one at x + 173.
      const Value tint = j[v_arr_colors][page.Int()].Get();
      ksl::DrawSpriteExt(ksl, icon.Int(), 0, x + 173, y + 87, 1, 1, 0,
                         uint32_t(tint == Value(-1) ? kWhite : tint.Real()), 1);
    }
  }
  ksl.Call(f_draw_set_colour, j[v_text_color_heading].Get());
  ksl.Call(f_draw_text, x + 173 + indent, y + 84, j[v_headline].Get());
  DrawRule(ksl);
  ksl::DrawSprite(ksl, kSprTitlePlate, 0, x + 44, y + 43);
  // The title is measured a second time because the heading font is now current and may differ
  // from the one DrawTabTitle used; the earlier half width would put it off centre on the plate.
  const double half = ksl.Call(f_round, ksl.Call(f_string_width, title) / Value(2)).Real();
  ksl.Call(ksl_Script_draw_text_outline, x + 86 - half, y + 40, kBlack, kWhite, title);
  // The tutorials tab ends here, without the count of notes found. On other tabs 3 unlocked of 12
  // entries reads "3/12".
  if (tutorials) return;
  ksl::DrawSprite(ksl, kSprCountIcon, 0, x + 122, y + 181);
  ksl.Call(ksl_Script_font_set, kFontDialog);
  ksl.Call(f_draw_set_colour, ksl.Call(f_make_colour_rgb, 183, 159, 87));
  const Value count = ksl.Call(f_string, j[v_unlocked].Get()) + Value("/") + ksl.Call(f_string, j[v_entries].Get());
  ksl.Call(f_draw_text, x + 131, y + 181, count);
}

}  // namespace journal
