// obj_journal: the journal's single-page text window. A dark panel with two tabs (the current
// quest, and a second with no action), a column of the 29 notes ("???" for one not yet found), the
// page's headline and its text, typeset onto a surface of its own and scrolled by a slider. The
// window owns what it makes: its Destroy removes the tabs, the notes, the arrows and the slider,
// and frees the text's surface.
#include <algorithm>

#include "game/journal/Journal.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_journal_unlocked);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(camera);
KV_VARIABLE(text_surf);
KV_VARIABLE(text_width);
KV_VARIABLE(text_height);
KV_VARIABLE(slider);
KV_VARIABLE(headline);
KV_VARIABLE(text);
KV_VARIABLE(tabs);
KV_VARIABLE(notes);
KV_VARIABLE(arrows);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(text_xoffset);
KV_VARIABLE(text_yoffset);
KV_VARIABLE(hollow);
KV_VARIABLE(depth);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_VARIABLE(index);
KV_VARIABLE(outline);
KV_VARIABLE(color);
KV_VARIABLE(hover_color);
KV_VARIABLE(visible);
KV_VARIABLE(dir);
KV_VARIABLE(hor);
KV_VARIABLE(base_color);
KV_VARIABLE(line_color);
KV_VARIABLE(type);
KV_VARIABLE(len);
KV_VARIABLE(x1);
KV_VARIABLE(x2);
KV_VARIABLE(y1);
KV_VARIABLE(y2);
KV_VARIABLE(image_angle);
KV_VARIABLE(value);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_VARIABLE(get_height);
KV_VARIABLE(draw);
KV_FUNCTION(array_create);
KV_FUNCTION(event_user);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_text);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_free);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(draw_surface);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(create_btn);
KV_DECLARE_SCRIPT(change_btn_text);
KV_DECLARE_SCRIPT(set_camera);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(typeset);

using ksl::Value;
using namespace journal;

namespace {

constexpr int32_t kNotes = 29, kNotesShown = 8;
constexpr int32_t kTypeSecondTab = 158;
constexpr double kNoteGrey = 4210752;  // 0x404040
using namespace assets;
constexpr int32_t kRowCaption = 160;
// A text no taller than this does not scroll.
constexpr double kScrollFrom = 100;

// Makes one tab and dresses it from inside With, where self is the new button and no longer the
// journal. The arguments carry what differs between the two tabs; the rest of the look is common
// to both.
Value Tab(ksl::Context& ksl, double y, int32_t type, double width, double textX) {
  const Value tab = ksl.Call(ksl_Script_create_btn, 18, y, type);
  ksl.With(tab, [&] {
    auto& b = ksl.self;
    b[v_width] = width;
    b[v_text_xoffset] = textX;
    // Raised inside With, so the tab receives the event, not the journal. It runs once width and
    // text offset are set; a value it gave to a field assigned below would be overwritten.
    if (type == kTypeQuestTab) ksl.Call(f_event_user, 2);
    b[v_height] = 26;
    b[v_hollow] = true;
    b[v_text_yoffset] = 6;
    b[v_depth] = kFront;
    b[v_image_xscale] = 8.5;
    b[v_image_yscale] = 1.5;
  });
  return tab;
}

Value Note(ksl::Context& ksl, int32_t i) {
  // Every note gets its own row position, even those past the visible rows; the visible flag below
  // is what keeps the later ones off the screen.
  const Value note = ksl.Call(ksl_Script_create_btn, 26, kRowTop + kRowPitch * i, kTypeEntry);
  const bool found = ksl.global[v_g_journal_unlocked][i].Get().Truth();
  // The unlock flags count from 0 but the caption's number counts from 1, so note 0 asks for
  // number 1 and note 28 for number 29.
  const Value caption = found ? ksl.Call(ksl_Script_gtxt, kRowCaption, i + 1) : Value("???");
  ksl.With(note, [&] {
    auto& b = ksl.self;
    ksl.Call(ksl_Script_change_btn_text, caption);
    b[v_index] = i;
    b[v_width] = 96;
    b[v_text_xoffset] = 13;
    b[v_outline] = true;
    b[v_hover_color] = kNoteGrey;
    b[v_color] = kNoteGrey;
    b[v_depth] = kFront;
    b[v_image_xscale] = 7.5;
    b[v_image_yscale] = 1;
    // At the start notes 0 to 7 show and notes 8 to 28 are hidden.
    b[v_visible] = i < kNotesShown;
  });
  return note;
}

}  // namespace

KV_OBJECT_EVENT(obj_journal, Create, 0) {
  auto& s = ksl.self;
  // No surface exists yet; the first Draw finds that -1 is not one and creates it.
  s[v_text_surf] = -1;
  s[v_text_width] = 220;
  s[v_text_height] = 168;
  s[v_slider] = ksl.Call(ksl_Script_instance_create, 411, 50, kObjMenuSlider);
  s[v_headline] = "";
  s[v_text] = "";
  // The slots start as -1, which DestroyIfLive passes over, so an array that is only partly filled
  // can still be torn down.
  s[v_tabs] = ksl.Call(f_array_create, 2, -1);
  s[v_tabs][0] = Tab(ksl, 17, kTypeQuestTab, 78, 30);
  s[v_tabs][1] = Tab(ksl, 41, kTypeSecondTab, 42, 48);
  s[v_notes] = ksl.Call(f_array_create, kNotes, -1);
  for (int32_t i = 0; i < kNotes; ++i) s[v_notes][i] = Note(ksl, i);
  s[v_arrows] = ksl.Call(f_array_create, 2, -1);
  s[v_arrows][0] = ksl.Call(ksl_Script_instance_create, 86, 71, kObjJournalBtn);
  s[v_arrows][1] = ksl.Call(ksl_Script_instance_create, 86, 216, kObjJournalBtn);
  // The arrow's own Create sets dir to 1, which suits the upper arrow, so only the lower one has
  // to be changed.
  ksl.With(s[v_arrows][1].Get(), [&] { ksl.self[v_dir] = -1; });
  // Applies the camera's present view position again through set_camera. With no map instance the
  // body does not run.
  ksl.With(kObjMap, [&] {
    const Value camera = ksl.self[v_camera].Get();
    ksl.Call(ksl_Script_set_camera, ksl.Call(f_camera_get_view_x, camera), ksl.Call(f_camera_get_view_y, camera));
  });
  const Value base = ksl.Call(f_make_colour_rgb, 153, 153, 153);
  const Value line = ksl.Call(f_make_colour_rgb, 102, 102, 102);
  ksl.With(s[v_slider].Get(), [&] {
    auto& sl = ksl.self;
    sl[v_hor] = false;
    sl[v_base_color] = base;
    sl[v_line_color] = line;
    sl[v_type] = kTypeSlider;
    sl[v_len] = 158;
    // The track is vertical: both ends share the slider's x, and y2 lies len below y1. Placed at
    // (411, 50) with a length of 158, it runs from y 50 to y 208. The length must be set before y2
    // is worked out from it.
    sl[v_x1] = sl[v_x].Get();
    sl[v_x2] = sl[v_x].Get();
    sl[v_y1] = sl[v_y].Get();
    sl[v_y2] = sl[v_y].Get() + sl[v_len].Get();
    sl[v_image_angle] = 90;
    sl[v_depth] = kFront;
  });
}

KV_OBJECT_EVENT(obj_journal, Draw, 0) {
  auto& s = ksl.self;
  const double x = s[v_x].Get().Real(), y = s[v_y].Get().Real();
  ksl.Call(ksl_Script_draw_rect_ext, x, y, 480, 270, kBlack, 0.5);
  ksl::DrawSprite(ksl, kSprWindowPanel, 0, x, y);
  const double tx = x + 173;
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl.Call(f_draw_set_colour, kWhite);
  ksl.Call(f_draw_text, tx, y + 23, s[v_headline].Get());
  // Surfaces are volatile and can be lost while the window is open, so existence is tested on each
  // Draw and not only on the first.
  if (!ksl.Call(f_surface_exists, s[v_text_surf].Get()).Truth()) {
    s[v_text_surf] = ksl.Call(f_surface_create, s[v_text_width].Get(), s[v_text_height].Get());
  }
  // From here to the reset, drawing lands on the surface, in its own coordinates. The reset must
  // be reached before the surface is drawn, or it would still be the target.
  ksl.Call(f_surface_set_target, s[v_text_surf].Get());
  // Clearing to zero alpha wipes the last frame's text and lets the panel show through between the
  // letters.
  ksl.Call(f_draw_clear_alpha, kBlack, 0);
  const Value element = ksl.Call(ksl_Script_typeset, s[v_text].Get());
  buttons::CallOn(ksl, element, v_wrap, s[v_text_width].Get());
  buttons::CallOn(ksl, element, v_line_height, 8, -1);
  // Measured after the wrap width and line height are set, since both decide how tall the text
  // comes out.
  const double height = buttons::CallOn(ksl, element, v_get_height).Real();
  // Stays 0 if the slider is gone, which shows the text from its top.
  double scrolled = 0;
  ksl.With(s[v_slider].Get(), [&] { scrolled = ksl.self[v_value].Get().Real(); });
  // The slider's value scales the height beyond kScrollFrom. A text 180 high at value 0.5 moves up
  // by 0.5 * 80 = 40; one 90 high gives max(0, -10) = 0 and stays put.
  buttons::CallOn(ksl, element, v_draw, 0, -scrolled * std::max(0.0, height - kScrollFrom));
  ksl.Call(f_surface_reset_target);
  ksl.Call(f_draw_surface, s[v_text_surf].Get(), tx, y + 45);
}

KV_OBJECT_EVENT(obj_journal, Destroy, 0) {
  auto& s = ksl.self;
  DestroyEach(ksl, s[v_tabs].Get());
  DestroyEach(ksl, s[v_notes].Get());
  DestroyEach(ksl, s[v_arrows].Get());
  DestroyIfLive(ksl, s[v_slider].Get());
  ksl.Call(f_surface_free, s[v_text_surf].Get());
}
