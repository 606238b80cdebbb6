// obj_menu, Draw: the panels of the leaderboard page (the board with its eight rows, the
// challenge statistics) and of the challenge page (its header, the description of the character
// under the pointer), sliding in and out with the slide between the two pages.
#include "game/menus/Menus.h"
#include "game/save/Store.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Draws the two sliding pages of the main menu, and nothing on other pages. Once a frame
// CurrentSlide turns the animation state and timer into a direction and a progress, and the panels
// use that one result to place themselves, so they move in step. A second timer, lb_page_timer,
// brings the board and the statistics in vertically after a board switch; DrawStatsPanel advances
// it, so the board panel is drawn before it to see the same count. Font, alignment, colour and
// alpha are shared drawing state, so they are set again before the text that depends on them.
KV_VARIABLE(lb_anim_state);
KV_VARIABLE(lb_anim_timer);
KV_VARIABLE(lb_anim_timer_max);
KV_VARIABLE(lb_anim_fade_timer_max);
KV_VARIABLE(lb_page_timer);
KV_VARIABLE(lb_page_timer_max);
KV_VARIABLE(fadeout_dest);
KV_VARIABLE(fadeout_timer);
KV_VARIABLE(lb_stats);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(type);
KV_VARIABLE(pos);
KV_VARIABLE(mouseover);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_VARIABLE(draw);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_leaderboard_mode);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_text_ext);
KV_FUNCTION(make_colour_rgb);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(draw_leaderboard_row);
KV_DECLARE_SCRIPT(ease_out_cubic);
KV_DECLARE_SCRIPT(ease_in_quad);
KV_DECLARE_SCRIPT(gp_is_valid_btn);
KV_DECLARE_SCRIPT(typeset);

using namespace menus;
using ksl::Value;

namespace {

constexpr int32_t kSprBoard = 748, kSprStats = 441, kSprValueBox = 1057;
using namespace assets;
constexpr int32_t kSprDescription = 401;
constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0;
constexpr int32_t kLeft = 0, kCentre = 1, kRight = 2;
constexpr int32_t kTextBoardTitle = 5590, kTextBoardName = 5588, kTextHeading = 5576, kTextStatsTitle = 5582;
constexpr int32_t kTextFigure = 5583, kTextCharacterFigures = 5587, kTextChallengeHeader = 5570;
constexpr int32_t kTextDescription = 5572;  // + pos; 5571 with no character hovered
// Indexed by a character button's pos; the ids do not follow the order of pos, so they cannot be
// reached by adding it to a base.
constexpr int32_t kTextCharacterName[4] = {700, 703, 701, 702};

Value Text(ksl::Context& ksl, int32_t id) { return ksl.Call(ksl_Script_gtxt, id); }

// An element of the controller's statistics (0 when the controller has none).
Value Stat(ksl::Context& ksl, int32_t i) {
  Value out = 0;
  ksl.With(kObjControl, [&] { out = ksl.self[v_lb_stats][i].Get(); });
  return out;
}

// The direction and progress of the horizontal slide for one frame. t is timer over maximum, so 8
// of 17 frames gives about 0.47.
struct Slide {
  bool shown;
  Value t;
  // A panel resting at x, off-screen at o.
  Value At(ksl::Context& ksl, double x, double o) const {
    // The end points swap with the direction: a panel coming in eases from o to x, one going out
    // from x to o.
    return shown ? ksl.Call(ksl_Script_ease_out_cubic, t, o, x) : ksl.Call(ksl_Script_ease_in_quad, t, x, o);
  }
};

Slide CurrentSlide(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value page = ksl.global[v_g_menu_current].Get();
  bool shown = true;
  // States 2 and 3 each name the page that is arriving. In state 2 the challenge page slides out
  // while it is still current, and the leaderboard slides in once it has become current; state 3
  // is the reverse. State 1 sends either page out, and other states bring it in.
  switch (s[v_lb_anim_state].Get().Int()) {
    case 1:
      shown = false;
      break;
    case 2:
      shown = page == Value(kPageLeaderboard);
      break;
    case 3:
      shown = page == Value(kPageChallenge);
      break;
    default:
      break;
  }
  return {shown, s[v_lb_anim_timer].Get() / s[v_lb_anim_timer_max].Get()};
}

void Colour(ksl::Context& ksl, const Value& colour) { ksl.Call(f_draw_set_colour, colour); }

void DrawBoardPanel(ksl::Context& ksl, const Slide& slide) {
  auto& s = ksl.self;
  const Value x = slide.At(ksl, 17, -287);
  Value y = 31;
  const Value page = s[v_lb_page_timer].Get(), pageMax = s[v_lb_page_timer_max].Get();
  // While the page timer runs the board rises from 270 to 31. Outside the range from 0 up to the
  // maximum, such as the initial -1, it rests at 31.
  if (page >= Value(0) && page < pageMax) y = ksl.Call(ksl_Script_ease_out_cubic, page / pageMax, 270, 31);
  ksl::DrawSprite(ksl, kSprBoard, 0, x.Real(), y.Real());
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl::DrawSetHAlign(kCentre);
  // The mode is added to the text id: mode 0 reads 5588 and mode 1 reads 5589. The name is then
  // passed as an argument to the title's text.
  const Value board = Text(ksl, kTextBoardName + ksl.global[v_g_leaderboard_mode].Get().Int());
  ksl.Call(ksl_Script_draw_text_outline, x + Value(146), y + Value(20), kBlack, kWhite,
           ksl.Call(ksl_Script_gtxt, kTextBoardTitle, board));
  Colour(ksl, ksl.Call(f_make_colour_rgb, 184, 159, 87));
  ksl.Call(ksl_Script_font_set, kFontDialog);
  ksl::DrawSetHAlign(kLeft);
  constexpr int32_t kColumns[4] = {24, 75, 191, 234};
  // One heading row over the player's own entry: the board's rows below keep its columns.
  for (int32_t c = 0; c < 4; ++c) ksl.Call(f_draw_text, x + Value(kColumns[c]), y + Value(45), Text(ksl, kTextHeading + c));
  Colour(ksl, kBlack);
  ksl.Call(ksl_Script_draw_leaderboard_row, 0, x + Value(17), y + Value(51));
  // Row 0 stands apart at offset 51; rows 1 to 7 follow 16 apart, from offset 82 to 178.
  for (int32_t i = 1; i <= 7; ++i) ksl.Call(ksl_Script_draw_leaderboard_row, i, x + Value(17), y + Value(66 + 16 * i));
  // The store's line in the free space under the board: the player's friend code for the online
  // board, or that it is offline; the local board has none.
  const Value note = save::StoreCall(ksl, "store_board_note");
  if (*note.Text() != '\0') {
    ksl.Call(ksl_Script_draw_text_outline, x + Value(4), y + Value(209), kBlack, kWhite, note);
  }
}

// The statistics panel drops in after a board switch; its frame count moves the page timer.
void DrawStatsPanel(ksl::Context& ksl, const Slide& slide) {
  auto& s = ksl.self;
  const Value x = slide.At(ksl, 327, 480);
  Value y = 15;
  const Value page = s[v_lb_page_timer].Get(), pageMax = s[v_lb_page_timer_max].Get();
  if (page >= Value(0) && page < pageMax) {
    y = ksl.Call(ksl_Script_ease_out_cubic, page / pageMax, -252, 15);
    // Counted once per draw. Starting at 0 with a maximum of 10, the drop is drawn for counts 0 to
    // 9; at 10 the test fails and both panels rest. A negative timer never starts by itself.
    s[v_lb_page_timer] += 1;
  }
  ksl::DrawSprite(ksl, kSprStats, 0, x.Real(), y.Real());
  ksl::DrawSetHAlign(kCentre);
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl.Call(ksl_Script_draw_text_outline, x + Value(65), y + Value(15), kBlack, kWhite, Text(ksl, kTextStatsTitle));
  ksl.Call(ksl_Script_font_set, kFontDialog);
  Colour(ksl, kBlack);
  for (int32_t i = 0; i < 4; ++i) {
    const Value ry = y + Value(43 + 18 * i);
    // Alignment is switched twice per row, as the label is drawn from its left edge and the figure
    // ends at its right edge.
    ksl::DrawSetHAlign(kLeft);
    ksl.Call(f_draw_text, x + Value(18), ry, Text(ksl, kTextFigure + i));
    ksl::DrawSetHAlign(kRight);
    ksl::DrawSprite(ksl, kSprValueBox, 0, (x + Value(25)).Real(), (ry + Value(8)).Real());
    ksl.Call(ksl_Script_draw_text_outline, x + Value(105), ry + Value(8), kWhite, kBlack, Stat(ksl, i));
  }
  ksl::DrawSetHAlign(kLeft);
  ksl.Call(f_draw_text, x + Value(18), y + Value(120), Text(ksl, kTextCharacterFigures));
  ksl::DrawSetHAlign(kRight);
  for (int32_t i = 0; i < 4; ++i) {
    // Fills a two by two grid column by column: 0 and 1 stand at x offset 20, 2 and 3 at 68, with
    // the odd ones in the lower row at 150.
    const Value rx = x + Value(i > 1 ? 68 : 20);
    const Value ry = y + Value(i % 2 == 1 ? 150 : 130);
    ksl::DrawSprite(ksl, kSprValueBox, 1, (rx + Value(15)).Real(), (ry + Value(8)).Real());
    ksl::DrawSprite(ksl, kSprHeroIcon, i, rx.Real(), ry.Real());
    // Elements 0 to 3 of the statistics are the general figures above; 4 to 7 belong to the four
    // characters.
    ksl.Call(ksl_Script_draw_text_outline, rx + Value(37), ry + Value(5), kWhite, kBlack, Stat(ksl, 4 + i));
  }
}

// Whether the character buttons' hover is read: always with the mouse; with the gamepad only
// once the slide is over and the cursor is on a valid target.
bool ReadsHover(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) return true;
  // Strictly greater, so a timer equal to the maximum still counts as sliding.
  if (!(s[v_lb_anim_timer].Get() > s[v_lb_anim_timer_max].Get())) return false;
  bool valid = false;
  ksl.With(kObjControl, [&] {
    const Value current = ksl.self[v_gp_current_btn].Get();
    // The test for -1 comes first, so the script is not called when there is no current button.
    valid = current != Value(-1) && ksl.Call(ksl_Script_gp_is_valid_btn, current).Truth();
  });
  return valid;
}

void DrawChallengePage(ksl::Context& ksl, const Slide& slide) {
  auto& s = ksl.self;
  const Value fadeMax = s[v_lb_anim_fade_timer_max].Get();
  const bool fading = s[v_fadeout_dest].Get() != Value(kFadeNone);
  Value a;
  if (!fading) {
    // The header fades over its own, shorter maximum: with 13 against the slide's 17 it is fully
    // in at frame 13, when the panel's progress is about 0.76.
    const Value t = s[v_lb_anim_timer].Get() / fadeMax;
    a = slide.shown ? ksl.Call(ksl_Script_ease_out_cubic, t, 0, 1) : ksl.Call(ksl_Script_ease_in_quad, t, 1, 0);
  } else {
    // When the menu is fading out to somewhere, the header follows the fadeout timer from 1 down
    // to 0, whatever the slide is doing.
    a = ksl.Call(ksl_Script_ease_in_quad, s[v_fadeout_timer].Get() / fadeMax, 1, 0);
  }
  ksl.Call(f_draw_set_alpha, a);
  ksl::DrawSprite(ksl, kSprBoardCorner, 0, 17, 17);
  ksl::DrawSetHAlign(kCentre);
  ksl.Call(ksl_Script_font_set, kFontDialog);
  Colour(ksl, kWhite);
  ksl.Call(f_draw_text_ext, 240, 40, Text(ksl, kTextChallengeHeader), 8, 480);
  // Put back before the early return below, since the alpha would otherwise carry over to whatever
  // is drawn next.
  ksl.Call(f_draw_set_alpha, 1);
  if (fading) return;

  ksl::DrawSetHAlign(kLeft);
  const Value x = slide.At(ksl, 323, 608);
  ksl::DrawSprite(ksl, kSprDescription, 0, x.Real(), 70);
  // The empty panel is still drawn when hover is not read; the icon, name and description are left
  // out.
  if (!ReadsHover(ksl)) return;
  int32_t pos = -1;
  ksl.With(kObjBtn, [&] {
    // Leaves the lambda for this button only. If more than one character button is hovered, the
    // last one visited sets pos.
    if (ksl.self[v_type].Get() != Value(kTypeCharacter) || !ksl.self[v_mouseover].Get().Truth()) return;
    pos = ksl.self[v_pos].Get().Int();
  });
  // Guards the four-entry name table against a pos outside 0 to 3; such a value is treated as no
  // character hovered.
  const bool hovered = pos >= 0 && pos < 4;
  if (hovered) ksl::DrawSprite(ksl, kSprHeroIcon, pos, (x + Value(13)).Real(), 74);
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  if (hovered) {
    ksl.Call(ksl_Script_draw_text_outline, x + Value(35), 76, kBlack, kWhite, Text(ksl, kTextCharacterName[pos]));
  }
  // With pos 2 the text id is 5574; with nothing hovered the -1 gives 5571.
  const Value description = ksl.Call(ksl_Script_typeset, Value("[fnt_main][c_black]") +
                                                           Text(ksl, kTextDescription + (hovered ? pos : -1)));
  // Wrap and line height are set on the typeset text before it is drawn, so that the draw uses
  // them.
  buttons::CallOn(ksl, description, v_wrap, 100);
  buttons::CallOn(ksl, description, v_line_height, 8, 8);
  buttons::CallOn(ksl, description, v_draw, x + Value(14), 104);
}

}  // namespace

KV_OBJECT_EVENT(obj_menu, Draw, 0) {
  const Value page = ksl.global[v_g_menu_current].Get();
  const bool board = page == Value(kPageLeaderboard), challenge = page == Value(kPageChallenge);
  if (!board && !challenge) return;
  const Slide slide = CurrentSlide(ksl);
  if (board) {
    DrawBoardPanel(ksl, slide);
    DrawStatsPanel(ksl, slide);
  }
  if (challenge) DrawChallengePage(ksl, slide);
}
