// draw_tooltip(x, y, title, body, type): the one drawer of every framed panel (bubbles, hover
// panels, hint boxes, popups, button bodies). It runs as the calling instance, whose variables
// some types read, and answers the panel's final height.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/ui/Buttons.h"
#include "game/ui/TooltipPanel.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Each call fills one Panel and then draws from it: the type's layout comes first, then the body
// is wrapped and measured, the height grown to fit, the pop scale applied and the position
// corrected, and after that background, frame, title, marks, tails and body are painted. The order
// matters because each stage reads sizes left by earlier ones. The calling instance is input and
// output at once: it supplies widths and heights, receives speech_bubble_height, and has its
// bubble buttons moved along with the panel. Item, button and warning details are left to the
// tooltip helpers, which work on the same Panel.
KV_GLOBAL(g_speech_bubble_curve);
KV_GLOBAL(g_cart_curve);
KV_GLOBAL(g_character_name);
KV_VARIABLE(id);
KV_VARIABLE(object_index);
KV_VARIABLE(y);
KV_VARIABLE(ystart);
KV_VARIABLE(time);
KV_VARIABLE(type);
KV_VARIABLE(buttons);
KV_VARIABLE(current_text);
KV_VARIABLE(cart_time);
KV_VARIABLE(popup_height);
KV_VARIABLE(total_width);
KV_VARIABLE(inside_height);
KV_VARIABLE(speech_bubble_width);
KV_VARIABLE(speech_bubble_height);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_second_button);
KV_VARIABLE(speech_bubble_time);
KV_VARIABLE(get_width);
KV_VARIABLE(get_height);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_VARIABLE(starting_format);
KV_VARIABLE(transform);
KV_VARIABLE(draw);
KV_VARIABLE(camera);
KV_FUNCTION(string);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_get_alpha);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(object_is_ancestor);
KV_FUNCTION(is_array);

KV_DECLARE_SCRIPT(typeset);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(draw_rect_ext);

namespace {

using buttons::CallOn;
using buttons::Exists;
using buttons::Field;
using ksl::Value;
using tooltip::Panel;

constexpr double kQuestBubbleWidth = 250;  // on the board: x 160 to 410, clear of the Embark at 415

// Colours are packed with red in the low byte, then green, then blue, so kCream is red 234, green
// 231, blue 222.
constexpr double kWhite = 16777215;
constexpr double kCream = 234 + 256 * 231 + 65536 * 222;
constexpr double kFrameGrey = 87 + 256 * 87 + 65536 * 120;
constexpr double kPopupRed = 202 + 256 * 60 + 65536 * 38;
constexpr int32_t kSprCornerIcons = 110;

// The ancestor test is false for the object itself, so equality is checked first; together they
// accept the object and its descendants.
bool Is(ksl::Context& ksl, int32_t object) {
  const Value index = ksl.self[v_object_index].Get();
  return index == Value(object) || ksl.Call(f_object_is_ancestor, index, object).Truth();
}

bool OneOf(int32_t v, std::initializer_list<int32_t> set) {
  for (int32_t s : set) {
    if (v == s) return true;
  }
  return false;
}

double TruncHalf(double v) { return std::trunc(std::trunc(v) / 2); }

// Step 7: the layout of each type; false when a hint box has no dialogue box to follow.
bool TypeSettings(ksl::Context& ksl, Panel& p, const Value& body) {
  auto& s = ksl.self;
  switch (p.type) {
    case 7:
    case 11:
      // The x passed in is the right edge for these types; the shift uses the title-based width,
      // which must therefore be set before this call.
      p.x -= p.width;
      break;
    case 9:
      p.width = 110;
      break;
    case 3:
    case 6:
    case 10:
      ksl.Call(ksl_Script_font_set, 3);
      ksl.Call(f_draw_set_colour, 0);
      p.sprite = 428;
      p.width = s[v_speech_bubble_width].Get().Real();
      p.height = p.type == 6 ? 28 : 26;
      p.pad_x = p.type == 6 ? 35 : 10;
      // The text height the starting panel already holds; the growth loop in draw_tooltip adds
      // lines only beyond it.
      p.fit_height = 8;
      p.body_top = p.type == 6 ? 11 : 10;
      p.fill_colour = kCream;
      break;
    case 4:
      tooltip::ButtonSettings(ksl, p);
      break;
    case 5:
      p.frame_colour = kPopupRed;
      p.width = 94;
      p.height = s[v_popup_height].Get().Real();
      break;
    case 117:
      p.width = 110;
      tooltip::StatWarningTest(ksl, p);
      break;
    case 12:
      tooltip::AttackWarningTest(ksl, p);
      break;
    case 13: {
      p.width = 87;
      // False makes draw_tooltip return undefined with nothing painted and speech_bubble_height
      // untouched.
      if (!Exists(ksl, buttons::kObjDialog)) return false;
      const Value line = Field(buttons::kObjDialog, v_current_text).Get();
      // A negative current_text is no index into the buttons array, so the default height stays.
      if (line >= Value(0)) {
        if (Field(buttons::kObjDialog, v_buttons)[line.Int()].Get().Truth()) p.height = 49;
      }
      // This reads the calling instance's own type, not the panel type being switched on, and
      // overrides the 87 above.
      if (s[v_type].Get() == Value(94)) p.width = 200;
      break;
    }
    case 0:
    case 15:
      // The body is matched by its localised text, so these four help texts get the wider panel in
      // whichever language is loaded.
      for (int32_t help : {3057, 3059, 3061, 3065}) {
        if (body == ksl.Call(ksl_Script_gtxt, help)) p.width = 125;
      }
      break;
    case 14:
      p.body_indent = 35;
      p.width = s[v_total_width].Get().Real();
      p.sprite = 194;
      p.pad_y = 9;
      p.title_drop = 12;
      // Leaves room above the body for the inside area: an inside_height of 40 puts the body 95
      // pixels down, and draw_tooltip later adds the same 95 to the panel's height.
      p.body_top = 55 + s[v_inside_height].Get().Real();
      p.pad_x = 15;
      p.frame_colour = kFrameGrey;
      break;
    default:
      break;
  }
  return true;
}

// Step 15: bubbles, and the buttons that belong to the controller's bubble, pop in and out.
void PopScale(ksl::Context& ksl, Panel& p) {
  // A speech bubble instance runs on its own clock; other callers share the controller's, which
  // keeps its bubble and buttons in step.
  const Value t = Is(ksl, buttons::kObjSpeechBubble) ? ksl.self[v_time].Get()
                                                       : Field(buttons::kObjControl, v_speech_bubble_time).Get();
  if (!(t > Value(0))) return;
  bool pops = p.bubble;
  if (p.type == 4) {
    const Value id = ksl.self[v_id].Get();
    pops = id == Field(buttons::kObjControl, v_speech_bubble_button).Get() ||
           id == Field(buttons::kObjControl, v_speech_bubble_second_button).Get();
  }
  if (!pops) return;
  p.pop = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_speech_bubble_curve].Get(), t).Real();
  // The floor keeps room for two corners, or Frame would stretch its edges by a negative factor.
  // With 8-pixel corners, a width of 100 at pop 0.05 would be 5 and is raised to 16, which leaves
  // edges of length 0.
  p.width = std::max(p.width * p.pop, std::max(2 * p.sprite_size, 16.0));
  p.height = std::max(p.height * p.pop, 2 * p.sprite_size);
}

// A bubble over the map stays whole in the view: one that would rise past the view's top (its
// speaker near that edge) comes down to it, the controller's bubble with its buttons.
void KeepInTheMapView(ksl::Context& ksl, Panel& p) {
  if (!p.bubble || buttons::Room() != buttons::kRoomMap || !Exists(ksl, buttons::kObjMap)) return;
  const double top = ksl.Call(f_camera_get_view_y, Field(buttons::kObjMap, v_camera).Get()).Real() + 1;
  if (p.y >= top) return;
  const double down = top - p.y;
  p.y = top;
  // Only the controller's bubble carries buttons that must follow; other bubbles are done once
  // their own y is corrected.
  if (!Is(ksl, buttons::kObjControl)) return;
  for (const ksl::Name* field : {&v_speech_bubble_button, &v_speech_bubble_second_button}) {
    const Value button = ksl.self[*field].Get();
    if (button.IsUndefined() || button == Value(-1)) continue;
    // Inside With, self is the button, so it moves by the same distance as the bubble: with the
    // limit at 101 and the bubble at 90, both go down 11.
    ksl.With(button, [&] { ksl.self[v_y] = ksl.self[v_y].Get() + Value(down); });
  }
}

// Step 22: four corners and four stretched edges.
void Frame(ksl::Context& ksl, const Panel& p) {
  const double a = ksl.Call(f_draw_get_alpha).Real();
  const uint32_t colour = tooltip::ItemFrameColour(ksl, p, uint32_t(p.frame_colour));
  const double sz = p.sprite_size;
  const double edge = p.subimage + 1;
  // The edge length in units of the corner size, less the two corners: 96 pixels with 8-pixel
  // corners gives a stretch of 10.
  const double across = p.width / sz - 2;
  const double down = p.height / sz - 2;
  const double right = p.x + p.width;
  const double bottom = p.y + p.height;
  // One corner image and one edge image serve all four sides by quarter turns; a bubble's top left
  // corner alone uses a different image.
  ksl::DrawSpriteExt(ksl, p.sprite, p.bubble ? p.subimage + 3 : p.subimage, p.x, p.y, 1, 1, 0, colour, a);
  ksl::DrawSpriteExt(ksl, p.sprite, p.subimage, right, p.y, 1, 1, 270, colour, a);
  ksl::DrawSpriteExt(ksl, p.sprite, p.subimage, p.x, bottom, 1, 1, 90, colour, a);
  ksl::DrawSpriteExt(ksl, p.sprite, p.subimage, right, bottom, 1, 1, 180, colour, a);
  ksl::DrawSpriteExt(ksl, p.sprite, edge, p.x + sz, p.y, across, 1, 0, colour, a);
  // A turned edge runs in its turned direction, so the left one starts above the bottom corner and
  // goes up, and the bottom one starts at the right and goes left.
  ksl::DrawSpriteExt(ksl, p.sprite, edge, p.x, bottom - sz, down, 1, 90, colour, a);
  ksl::DrawSpriteExt(ksl, p.sprite, edge, right, p.y + sz, down, 1, 270, colour, a);
  ksl::DrawSpriteExt(ksl, p.sprite, edge, right - sz, bottom, across, 1, 180, colour, a);
}

// Step 27: the corner icon and the line under the title of the information panels.
void InfoMarks(ksl::Context& ksl, const Panel& p) {
  int32_t icon = p.item ? tooltip::ItemCornerIcon(p) : 0;
  if (p.type == 13) icon = 5;
  if (!OneOf(p.type, {9, 12, 14})) ksl::DrawSprite(ksl, kSprCornerIcons, icon, p.x + p.width - 9, p.y - 6);
  // Type 5 keeps its corner icon but has neither the line nor the ornaments.
  if (p.type == 5) return;
  double colour = kFrameGrey;
  double thickness = 1;
  if (p.item) {
    // Colour and thickness go in by address so that the item helper can replace the defaults
    // before the line is drawn.
    tooltip::ItemSeparator(ksl, p, &colour, &thickness);
    tooltip::ItemActionMenu(ksl, p);
  }
  if (p.type == 14) {
    // The line follows the lowered title: a title_drop of 12 puts it 28 pixels below the top
    // instead of 16.
    ksl.Call(ksl_Script_draw_rect_ext, p.x + 10, p.y + 16 + p.title_drop, p.width - 20, thickness, colour, 1);
  } else {
    ksl.Call(ksl_Script_draw_rect_ext, p.x + 4, p.y + 16, p.width - 8, thickness, colour, 1);
  }
  tooltip::ItemOrnaments(ksl, p);
}

// Steps 28 and 29: the bubble's two small tail pieces and the tail of the tailed types.
void Tails(ksl::Context& ksl, const Panel& p) {
  double cart = 0;
  if (p.bubble) {
    ksl::DrawSprite(ksl, p.sprite, 4, p.x + p.width * 0.2, p.y + p.height - p.sprite_size);
    ksl::DrawSprite(ksl, p.sprite, 5, p.x + p.width * 0.67, p.y);
    // The array test has to come before the index, since the name list may not be an array yet.
    // The curve's value then slides only the bottom tail sideways.
    if (buttons::Room() == buttons::kRoomBattle && ksl.Call(f_is_array, ksl.global[v_g_character_name].Get()).Truth() &&
        ksl.global[v_g_character_name][1].Get() == Value("kohler")) {
      cart = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_cart_curve].Get(),
                      Field(buttons::kObjBattle, v_cart_time).Get())
                 .Real();
    }
  }
  if (!p.tailed) return;
  if (p.type == 10) {
    ksl::DrawSprite(ksl, p.sprite, 2, p.x - 5, p.y + 14);
  } else if (p.type == 1) {
    // Turned by 270 the piece extends left of its anchor, and by 90 to the right, hence plus here
    // and minus below: at width 100 and size 8 the anchors 54 and 46 both cover 46 to 54.
    ksl::DrawSpriteExt(ksl, p.sprite, 2, p.x + (p.width + p.sprite_size) / 2, p.y - 4, 1, 1, 270, 16777215, 1);
  } else {
    const uint32_t tail = tooltip::ItemFrameColour(ksl, p, 16777215);
    ksl::DrawSpriteExt(ksl, p.sprite, 2, p.x + (p.width - p.sprite_size) / 2 + cart, p.y + p.height + 5, 1, 1, 90,
                       tail, 1);
  }
}

}  // namespace

KV_SCRIPT(draw_tooltip) {
  // Leaves before any drawing state is changed; the caller gets undefined, not a height.
  if (args.Count() < 5 || args[2].IsUndefined() || args[3].IsUndefined()) return Value();
  auto& s = ksl.self;
  Panel p;
  p.type = buttons::TypeOf(args[4]);
  p.bubble = OneOf(p.type, {3, 6, 8, 10});
  p.tailed = p.bubble || p.type == 1 || p.type == 2;
  p.info = !p.bubble && p.type != 4;
  p.x = args[0].Real();
  p.y = args[1].Real();
  Value body = args[3];

  ksl.Call(f_draw_set_colour, kWhite);
  ksl.Call(ksl_Script_font_set, 5);
  ksl.Call(f_draw_set_halign, 0);
  const Value head = Value(p.type == 14 ? "[fnt_huge][fa_center]" : "[fnt_huge]") + ksl.Call(f_string, args[2]);
  p.title = ksl.Call(ksl_Script_typeset, head);
  if (Is(ksl, buttons::kObjBtn)) tooltip::ButtonCaptionTint(ksl, p);
  // A title 60 wide gives 74 and is raised to 85; one 100 wide gives 114. Many types replace this
  // in TypeSettings.
  p.width = std::max(85.0, CallOn(ksl, p.title, v_get_width).Real() + 14);
  if (!TypeSettings(ksl, p, body)) return Value();
  // This is the type's starting height, before growth and pop; the final one is only in the return
  // value.
  s[v_speech_bubble_height] = p.height;
  if (Is(ksl, buttons::kObjInvBtn)) tooltip::ItemHeader(ksl, p, body);
  // The quest's bubble ends short of the board's Embark, which stands at its right end.
  if (p.type == 10) p.width = kQuestBubbleWidth;

  p.sprite_size = ksl.Call(f_sprite_get_width, p.sprite).Real();
  // Taken once the width is settled and before the pop, so lines do not rewrap while a bubble
  // scales. A type 3 bubble 200 wide wraps at 180.
  double body_width = p.width - 2 * p.pad_x - p.body_indent;
  // Gives back most of the right padding: at width 200 the text starts at 35 and wraps at 160,
  // leaving 5 on the right.
  if (p.type == 6) body_width += 30;
  if (p.type == 12) p.line_step = 9;
  const Value text = ksl.Call(ksl_Script_typeset, body);
  CallOn(ksl, text, v_wrap, body_width);
  CallOn(ksl, text, v_line_height, p.line_step, p.line_step);
  if (p.bubble) CallOn(ksl, text, v_starting_format, "fnt_main", "c_black");
  ksl.Call(ksl_Script_font_set, 3);

  const double text_height = CallOn(ksl, text, v_get_height).Real();
  const Value button = s[v_speech_bubble_button].Get();
  if (text_height <= p.fit_height && p.bubble && !button.IsUndefined() && button != Value(-1)) {
    p.height += 4;
    // Set from ystart rather than added to y, so repeated draws do not push the button further
    // down.
    ksl.With(button, [&] { ksl.self[v_y] = ksl.self[v_ystart].Get() + Value(4); });
  }
  const bool grows_down = OneOf(p.type, {1, 117, 7, 9, 13, 15, 14});
  // Adds whole lines until the text fits, which needs a positive line_step. With a step of 10, a
  // text 25 high and room for 8, two steps add 20; types outside grows_down also rise by 20, so
  // their bottom edge stays put.
  while (text_height > p.fit_height) {
    p.height += p.line_step;
    p.fit_height += p.line_step;
    if (!grows_down) p.y -= p.line_step;
  }
  PopScale(ksl, p);
  if (p.type == 4) tooltip::ButtonHoverOffsets(p);
  // Tailed panels are given their centre as x; halving the popped width keeps them centred while
  // they scale.
  if (p.tailed) p.x -= TruncHalf(p.width);
  if (p.type == 14) p.height += p.body_top;
  // Keeps the bottom edge at 259 or above: a panel at y 200 and 80 high moves up to 179.
  if (p.type == 12 && p.y + p.height > 259) p.y = 259 - p.height;
  KeepInTheMapView(ksl, p);

  const double body_x = p.x + p.pad_x + p.body_indent;
  const double body_y = p.y + p.body_top;
  // The fill is inset by one corner size on each side, under the frame; other subimages get no
  // fill here.
  if (p.subimage == 0) {
    ksl.Call(ksl_Script_draw_rect_ext, p.x + p.sprite_size, p.y + p.sprite_size, p.width - 2 * p.sprite_size,
             p.height - 2 * p.sprite_size, p.fill_colour, ksl.Call(f_draw_get_alpha));
  }
  Frame(ksl, p);
  if (ksl::DrawRecording()) ksl::RecordPanel("draw_tooltip", p.x, p.y, p.x + p.width, p.y + p.height);
  p.title_x = body_x + (p.type == 12 ? 15 : 0);
  if (p.type == 4) tooltip::ButtonJournalIcon(ksl, p);
  // This title is typeset centred, so its x is the middle of the panel: 149 pixels from the left
  // at width 300.
  if (p.type == 14) p.title_x = p.x + 6 + std::floor((p.width - 13) / 2);
  CallOn(ksl, p.title, v_transform, p.pop, p.pop, 0);
  CallOn(ksl, p.title, v_draw, p.title_x, p.y + p.pad_y);
  if (p.info) InfoMarks(ksl, p);
  Tails(ksl, p);
  if (p.type == 6) tooltip::OfferedItem(ksl, p);
  // The body takes the same pop factor as the title and panel, so text and frame scale together.
  CallOn(ksl, text, v_transform, p.pop, p.pop, 0);
  CallOn(ksl, text, v_draw, body_x, body_y);
  if (p.type == 117 && p.stat_warning) tooltip::StatWarningLine(ksl, p, body_x, body_y, text_height);
  if (p.type == 3) tooltip::StoryBadges(ksl, p, body, body_width);
  if (p.type == 12) tooltip::AttackDecorations(ksl, p);
  // During a pop this is the scaled height, so it changes from frame to frame.
  return p.height;
}
