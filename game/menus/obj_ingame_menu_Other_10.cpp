// obj_ingame_menu, User event 0: a pending page change made current, then the current page's
// buttons shown and placed (right edges at their making place, the volume tracks laid out, the
// sound-test caption centred), and on an options page back and the arrows with them.
#include <algorithm>
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/menus/PauseMenu.h"
#include "game/setup/AssetIndices.h"

// Rebuilds the menu's screen for the current page: User event 1 hides the buttons first, then a
// branch for the page in g_menu_current shows those that belong to it. The options branches set
// submenu_index, which picks the list of buttons to show and afterwards the page number handed to
// the back and arrow buttons, so PageControls has to come after the switch. A stored button may no
// longer exist, so Live is asked before one is touched. Right-aligned buttons and volume tracks
// get the view's left edge added to their positions.
KV_VARIABLE(submenus);
KV_VARIABLE(submenu_index);
KV_VARIABLE(submenu_btn);
KV_VARIABLE(base_btns);
KV_VARIABLE(return_btn);
KV_VARIABLE(back_btn);
KV_VARIABLE(left_btn);
KV_VARIABLE(right_btn);
KV_VARIABLE(to_town_yes);
KV_VARIABLE(to_menu_yes);
KV_VARIABLE(to_town_no);
KV_VARIABLE(just_created);
KV_VARIABLE(pause_x);
KV_VARIABLE(pause_xs);
KV_VARIABLE(pause_x_right);
KV_VARIABLE(visible);
KV_VARIABLE(active);
KV_VARIABLE(menu);
KV_VARIABLE(type);
KV_VARIABLE(text);
KV_VARIABLE(text_xoffset);
KV_VARIABLE(x);
KV_VARIABLE(xstart);
KV_VARIABLE(sprite_width);
KV_VARIABLE(xs);
KV_VARIABLE(len);
KV_VARIABLE(x1);
KV_VARIABLE(x2);
KV_VARIABLE(colorblind);
KV_VARIABLE(gp_axis_lock);
KV_VARIABLE(gp_current_btn);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_menu_next);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_music_volume);
KV_GLOBAL(g_sfx_volume);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(string_width);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(change_btn_text);
KV_DECLARE_SCRIPT(options_active);
KV_DECLARE_SCRIPT(gp_mouseover_suppress_sfx);

namespace {

using namespace pause_menu;
using ksl::Value;

constexpr double kTrackLength = 120;
using namespace assets;

void Show(ksl::Context& ksl, const Value& button) {
  ksl.With(button, [&] {
    ksl.self[v_visible] = true;
    ksl.self[v_active] = true;
  });
}
// Shown with its right edge at its making place (and the view's left edge on the map).
void ShowRight(ksl::Context& ksl, const Value& button, double view) {
  Show(ksl, button);
  // Measured from xstart, which stays unchanged, so running this again does not push the button
  // further. With xstart 200, a width of 60 and the view at 32, x becomes 172 and the right edge
  // 232, which is xstart plus the view.
  ksl.With(button, [&] { ksl.self[v_x] = ksl.self[v_xstart].Get() - ksl.self[v_sprite_width].Get() + Value(view); });
}

void ShowQuestion(ksl::Context& ksl, const ksl::Name& yes) {
  // The event sets this lock to 1 in gamepad mode before it reaches the page branches; a question
  // page turns it back to 0 and so has to run later.
  if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) ksl::TargetMember(kObjControl, v_gp_axis_lock.Id()) = 0;
  for (const ksl::Name* b : std::initializer_list<const ksl::Name*>{&yes, &v_to_town_no}) {
    const Value button = ksl.self[*b].Get();
    if (!Live(ksl, button)) continue;
    ksl.With(button, [&] {
      ksl.self[v_active] = true;
      ksl.self[v_visible] = true;
    });
  }
}

// The submenu whose page this is; a page the list does not hold (215) keeps the last one.
void FindSubmenu(ksl::Context& ksl, int32_t page) {
  const Value subs = ksl.self[v_submenus].Get();
  for (int32_t i = 0, n = Length(ksl, subs); i < n; ++i) {
    if (items::At(subs, i) == Value(page)) {
      ksl.self[v_submenu_index] = i;
      return;
    }
  }
}

// Reads submenu_index as it stands, so FindSubmenu must have run for the page first.
Value CurrentList(ksl::Context& ksl) {
  return items::At(ksl.self[v_submenu_btn].Get(), ksl.self[v_submenu_index].Get().Int());
}

void OptionsRows(ksl::Context& ksl, int32_t page, double view) {
  FindSubmenu(ksl, page);
  const Value list = CurrentList(ksl);
  for (int32_t j = 0, n = Length(ksl, list); j < n; ++j) {
    const Value b = items::At(list, j);
    if (!Live(ksl, b)) {
      // On page 209 a dead entry is a gap and the rows after it are still shown; on 211 and 215
      // the first dead entry ends the rows.
      if (page == 209) continue;
      break;
    }
    ShowRight(ksl, b, view);
  }
}

// The sound page: the sound-test button's caption centred over the column, the volume tracks.
void SoundRows(ksl::Context& ksl, double view) {
  auto& menu = ksl.self;
  FindSubmenu(ksl, 210);
  const Value list = CurrentList(ksl);
  // Read before the loop because inside With ksl.self is the button, while these fields belong to
  // the menu.
  const double pauseX = menu[v_pause_x].Get().Real(), right = menu[v_pause_x_right].Get().Real();
  const double xs = menu[v_pause_xs].Get().Real() - 4 + view;
  const bool opening = menu[v_just_created].Get().Truth();
  const bool gamepad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  for (int32_t j = 0, n = Length(ksl, list); j < n; ++j) {
    const Value b = items::At(list, j);
    // A button another screen destroyed (a map window's close takes every slider) is passed by.
    if (!Live(ksl, b)) continue;
    Show(ksl, b);
    ksl.With(b, [&] {
      auto& s = ksl.self;
      const Value type = s[v_type].Get();
      if (type == Value(198)) {
        // While the menu is being opened this button is shown but not placed. The return leaves
        // the lambda for this button, and the loop goes on.
        if (opening) return;
        s[v_x] = pauseX + 49;
        const double w = right - pauseX - 50;
        // string_width measures in the font that is set, so the font comes first. With pause_x 100
        // and pause_x_right 236, w is 86, and a caption 40 wide gets the offset floor(46 / 2) + 1
        // = 24.
        ksl.Call(ksl_Script_font_set, kFontCutscene);
        s[v_text_xoffset] = std::floor((w - ksl.Call(f_string_width, s[v_text].Get()).Real()) / 2) + 1;
        ksl.Call(ksl_Script_change_btn_text, s[v_text].Get());
        return;
      }
      s[v_xs] = xs;
      s[v_len] = kTrackLength;
      s[v_x1] = xs + 54;
      s[v_x2] = xs + 54 + kTrackLength;
      double v = 0;
      if (type == Value(110)) v = ksl.global[v_g_music_volume].Get().Real();
      if (type == Value(111)) v = ksl.global[v_g_sfx_volume].Get().Real();
      if (type == Value(110) && gamepad) {
        // In gamepad mode the slider tied to the music volume becomes the pad's current button
        // when the page is laid out.
        ksl::TargetMember(kObjControl, v_gp_current_btn.Id()) = b;
        ksl.Call(ksl_Script_gp_mouseover_suppress_sfx);
      }
      // The handle stands along the track in proportion to the volume: 0.5 puts it 60 past the
      // track's start, 1 at its end. The clamp holds it on the track for a volume outside 0 to 1;
      // a type other than 110 or 111 leaves v at 0, the left end.
      s[v_x] = std::clamp(xs + 54 + v * kTrackLength, xs + 54, xs + 54 + kTrackLength);
    });
  }
}

void PageControls(ksl::Context& ksl, double view) {
  auto& s = ksl.self;
  // Taken from the submenu list, not from g_menu_current, so a page missing from the list gives
  // these buttons the page that was last found.
  const Value page = items::At(s[v_submenus].Get(), s[v_submenu_index].Get().Int());
  for (const ksl::Name* b : {&v_back_btn, &v_left_btn, &v_right_btn}) {
    const Value button = s[*b].Get();
    if (!Live(ksl, button)) continue;
    Show(ksl, button);
    ksl.With(button, [&] { ksl.self[v_menu] = page; });
    // Compares addresses to tell the left arrow apart: it is shown where it stands, while the
    // other two are right-aligned.
    if (b != &v_left_btn) ShowRight(ksl, button, view);
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_ingame_menu, Other, 10) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  ksl.Call(f_event_user, 1);
  if (g[v_g_gamepad_mode_enabled].Get().Truth()) ksl::TargetMember(kObjControl, v_gp_axis_lock.Id()) = 1;
  // Zero means no change is pending and the current page is laid out again. The pending value is
  // not cleared here.
  if (g[v_g_menu_next].Get().Truth()) g[v_g_menu_current] = g[v_g_menu_next].Get();
  const int32_t page = g[v_g_menu_current].Get().Int();
  if (page != 209) {
    // Instances of kObjDie flagged colorblind may stay on page 209 alone; a switch to another page
    // destroys them.
    ksl.With(kObjDie, [&] {
      if (ksl.self[v_colorblind].Get().Truth()) ksl.Call(f_instance_destroy);
    });
  }
  const double view = ViewX(ksl);
  switch (page) {
    case kPageMain: {
      const Value base = s[v_base_btns].Get();
      for (int32_t i = 0, n = Length(ksl, base); i < n; ++i) {
        const Value b = items::At(base, i);
        if (Live(ksl, b)) Show(ksl, b);
      }
      if (Live(ksl, s[v_return_btn].Get())) ShowRight(ksl, s[v_return_btn].Get(), view);
      break;
    }
    case kPageToMenu:
      ShowQuestion(ksl, v_to_menu_yes);
      break;
    case kPageToTown:
      ShowQuestion(ksl, v_to_town_yes);
      break;
    case 211:
    case 209:
    case 215:
      OptionsRows(ksl, page, view);
      break;
    case 210:
      SoundRows(ksl, view);
      break;
    default:
      break;
  }
  if (ksl.Call(ksl_Script_options_active).Truth()) PageControls(ksl, view);
}
