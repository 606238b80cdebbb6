// obj_journal_new, Create: the book opens on its front page over the scene. It lays out the tab
// arrows, the close and back buttons of the bottom bar, the list's scroll arrows and the page
// text's slider (all hidden until a tab opens), and starts the appear animation.
#include <algorithm>

#include "game/journal/Journal.h"
#include "game/town/TownScreen.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_journal_chapters);
KV_GLOBAL(g_quest_name);
KV_GLOBAL(g_quest_desc);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_cc_pink);
KV_GLOBAL(g_cc_lt_green);
KV_GLOBAL(g_cc_yellow);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(camera);
KV_VARIABLE(camera_pan);
KV_VARIABLE(tutorials_enabled);
KV_VARIABLE(tutorial_surf);
KV_VARIABLE(animation_state);
KV_VARIABLE(animation_state_def);
KV_VARIABLE(animation_timer);
KV_VARIABLE(animation_spawn_rate);
KV_VARIABLE(animation_open_rate);
KV_VARIABLE(animation_turn_rate);
KV_VARIABLE(animation_spawn_max);
KV_VARIABLE(animation_open_max);
KV_VARIABLE(animation_turn_max);
KV_VARIABLE(reverse);
KV_VARIABLE(tutorials_prompt_mouseover);
KV_VARIABLE(intro_x_offset);
KV_VARIABLE(current_quest_headline);
KV_VARIABLE(current_quest_text);
KV_VARIABLE(current_quest_text_height);
KV_VARIABLE(headline);
KV_VARIABLE(text);
KV_VARIABLE(text_current_quest_surf);
KV_VARIABLE(text_current_quest_width);
KV_VARIABLE(text_current_quest_height);
KV_VARIABLE(text_surf);
KV_VARIABLE(text_width);
KV_VARIABLE(text_height);
KV_VARIABLE(text_yshift);
KV_VARIABLE(text_yshift_def);
KV_VARIABLE(entries);
KV_VARIABLE(scroll);
KV_VARIABLE(unlocked);
KV_VARIABLE(slider_x);
KV_VARIABLE(slider_y1);
KV_VARIABLE(slider_y2);
KV_VARIABLE(slider_len);
KV_VARIABLE(slider);
KV_VARIABLE(menu);
KV_VARIABLE(menu_min);
KV_VARIABLE(menu_max);
KV_VARIABLE(btns);
KV_VARIABLE(current_index);
KV_VARIABLE(current_btn);
KV_VARIABLE(xshift);
KV_VARIABLE(left_x1);
KV_VARIABLE(right_x1);
KV_VARIABLE(left_btn);
KV_VARIABLE(right_btn);
KV_VARIABLE(close_btn);
KV_VARIABLE(back_btn);
KV_VARIABLE(up_btn);
KV_VARIABLE(down_btn);
KV_VARIABLE(_x);
KV_VARIABLE(_y);
KV_VARIABLE(pos);
KV_VARIABLE(base_depth);
KV_VARIABLE(og_depth);
KV_VARIABLE(depth);
KV_VARIABLE(visible);
KV_VARIABLE(active);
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
KV_VARIABLE(btn_fade);
KV_VARIABLE(btn_fade_inc);
KV_VARIABLE(btn_fade_max);
KV_VARIABLE(tutorial_text_xoffset);
KV_VARIABLE(autocreated);
KV_VARIABLE(text_color_heading);
KV_VARIABLE(text_color);
KV_VARIABLE(col0);
KV_VARIABLE(col1);
KV_VARIABLE(col2);
KV_VARIABLE(arr_icons);
KV_VARIABLE(arr_colors);
KV_VARIABLE(icon_left_align);
KV_VARIABLE(tutorial_img_a);
KV_VARIABLE(tutorial_img_a_rate);
KV_FUNCTION(array_create);
KV_FUNCTION(array_length);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);

KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(set_camera);
KV_DECLARE_SCRIPT(create_btn);
KV_DECLARE_SCRIPT(create_bottom_bar_btn);
KV_DECLARE_SCRIPT(change_btn_text);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;
using namespace journal;

namespace {

constexpr double kFarOff = -10000000000.0;
constexpr int32_t kTutorialPages = 15;

// The current quest's words, and under them which house of the town opens next: a grey house
// takes no click, so the journal says when it will (in a challenge every house is open).
Value QuestText(ksl::Context& ksl, const Value& desc) {
  // A negative result means there is no house to announce, and the description then goes back
  // unchanged; otherwise the result is the text number handed to gtxt.
  const int32_t next = town::NextHouseText(town::ReadProgress(ksl));
  if (next < 0 || ksl.global[v_g_challenge_mode].Get().Truth()) return desc;
  return desc + Value("\n\n") + ksl.Call(ksl_Script_gtxt, next);
}

// The first two frames of the appear animation keep the arrows and the quest panel off screen.
void IntroOffsets(ksl::Context& ksl) {
  // One offset for each step of the appear animation. Its timer ends at 13 with a rate of 2, so
  // the steps run from 0 to 6 and need exactly these seven entries. The disappear animation reads
  // the same table backwards. A longer animation needs a longer table.
  const double offsets[] = {kFarOff, kFarOff, -206, -46, -2, 1, 0};
  ksl.self[v_intro_x_offset] = ksl.Call(f_array_create, 7, 0);
  for (int32_t i = 0; i < 7; ++i) ksl.self[v_intro_x_offset][i] = offsets[i];
}

// A tab arrow: a button of the type at (_x, _y), shown by the list build.
Value TabArrow(ksl::Context& ksl, int32_t type, int32_t pos, const char* caption) {
  // The place comes from the journal's _x and _y and not from arguments, so the caller must set
  // both before each call.
  const Value arrow = ksl.Call(ksl_Script_create_btn, ksl.self[v__x].Get(), ksl.self[v__y].Get(), type);
  ksl.With(arrow, [&] {
    auto& b = ksl.self;
    b[v_pos] = pos;
    b[v_base_depth] = kFront;
    // og_depth is the depth the journal's teardown puts back on buttons. Setting it equal to the
    // front depth means that pass leaves this arrow where it is.
    b[v_og_depth] = kFront;
    b[v_visible] = false;
    ksl.Call(ksl_Script_change_btn_text, caption);
  });
  return arrow;
}

// Unlike the tab arrows, these get no position here; the script is given only the type. They also
// stay visible unless the caller hides them.
Value BarButton(ksl::Context& ksl, int32_t type, int32_t pos) {
  const Value button = ksl.Call(ksl_Script_create_bottom_bar_btn, type);
  ksl.With(button, [&] {
    ksl.self[v_pos] = pos;
    ksl.self[v_base_depth] = kFront;
    ksl.self[v_og_depth] = kFront;
  });
  return button;
}

Value ListArrow(ksl::Context& ksl, double x, double y, int32_t dir) {
  const Value arrow = ksl.Call(ksl_Script_instance_create, x, y, kObjJournalBtn);
  ksl.With(arrow, [&] {
    // The arrow's Create has already set dir to 1, so only the down arrow writes it.
    if (dir < 0) ksl.self[v_dir] = dir;
    // The arrow's Step works active out again from scroll and entries. While entries is 0 neither
    // direction is in range, so it stays inactive.
    ksl.self[v_active] = false;
    ksl.self[v_visible] = false;
  });
  return arrow;
}

// Placement by the map view: in gamepad play the book and its slider move into the visible view;
// otherwise the map camera's place is applied again.
void PlaceByTheView(ksl::Context& ksl) {
  const bool pad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  // Read before With, because inside it self is the map and the journal's fields are no longer
  // reached through self.
  const Value slider = ksl.self[v_slider].Get();
  ksl.With(kObjMap, [&] {
    const Value vx = ksl.Call(f_camera_get_view_x, ksl.self[v_camera].Get());
    const Value vy = ksl.Call(f_camera_get_view_y, ksl.self[v_camera].Get());
    if (!pad) {
      ksl.Call(ksl_Script_set_camera, vx, vy);
      return;
    }
    // Within this With, other is the journal. The slider needs its own shift below because it was
    // created from the journal's position before the move.
    ksl.other[v_x] += vx;
    ksl.other[v_y] += vy;
    ksl.With(slider, [&] {
      ksl.self[v_x] += vx;
      ksl.self[v_y] += vy;
    });
  });
}

void SetUpSlider(ksl::Context& ksl) {
  // Fetched here because inside the With below self is the slider, which is given its len only
  // there.
  const Value len = ksl.self[v_slider_len].Get();
  const Value base = ksl.Call(f_make_colour_rgb, 153, 153, 153);
  const Value line = ksl.Call(f_make_colour_rgb, 102, 102, 102);
  ksl.With(ksl.self[v_slider].Get(), [&] {
    auto& s = ksl.self;
    s[v_hor] = false;
    s[v_base_color] = base;
    s[v_line_color] = line;
    s[v_type] = kTypeSlider;
    s[v_len] = len;
    // The track's ends are copied from where the slider stands now, so this must run after
    // PlaceByTheView; a later move of the slider would leave the track behind.
    s[v_x1] = s[v_x].Get();
    s[v_x2] = s[v_x].Get();
    s[v_y1] = s[v_y].Get();
    s[v_y2] = s[v_y1].Get() + len;
    s[v_image_angle] = 90;
    s[v_depth] = kFront;
    s[v_og_depth] = kFront;
    s[v_active] = false;
    s[v_visible] = false;
  });
}

// The tutorial pages' heading icons and their tints (-1: none; white).
void TutorialIcons(ksl::Context& ksl) {
  auto& s = ksl.self;
  s[v_arr_icons] = ksl.Call(f_array_create, kTutorialPages, -1);
  s[v_arr_colors] = ksl.Call(f_array_create, kTutorialPages, -1);
  // One page's heading icon; page indexes both arrays, so it must stay below kTutorialPages.
  struct Icon {
    int32_t page, sprite;
    Value tint;
  };
  const Icon icons[] = {
      {2, 300, ksl.global[v_g_cc_pink].Get()},
      {4, 708, ksl.Call(f_make_colour_rgb, 72, 196, 87)},
      {5, 350, ksl.Call(f_make_colour_rgb, 97, 121, 207)},
      {7, 439, ksl.global[v_g_cc_lt_green].Get()},
      {8, 727, ksl.global[v_g_cc_yellow].Get()},
      {10, 727, ksl.global[v_g_cc_yellow].Get()},
  };
  for (const Icon& icon : icons) {
    s[v_arr_icons][icon.page] = icon.sprite;
    s[v_arr_colors][icon.page] = icon.tint;
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_journal_new, Create, 0) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  ksl.Call(ksl_Script_tooltip_clear);
  // Outside gamepad play the map's camera pan is zeroed as the book opens.
  if (!g[v_g_gamepad_mode_enabled].Get().Truth()) ksl.With(kObjMap, [&] { ksl.self[v_camera_pan] = 0; });

  s[v_tutorials_enabled] = true;
  s[v_tutorial_surf] = -1;
  // The animation state runs first; when its timer is done, Draw falls back to
  // animation_state_def, the resting state.
  s[v_animation_state] = kAppear;
  s[v_animation_state_def] = kIdle;
  s[v_animation_timer] = 0;
  s[v_animation_spawn_rate] = 2;
  s[v_animation_open_rate] = 2;
  s[v_animation_turn_rate] = 2;
  // Each limit is frames times rate, less one, so that the last timer value still falls on the
  // last frame: 7 * 2 - 1 = 13 and floor(13 / 2) = 6, the seventh frame. A change to a rate above
  // must be carried into these products.
  s[v_animation_spawn_max] = 7 * 2 - 1;
  s[v_animation_open_max] = 8 * 2 - 1;
  s[v_animation_turn_max] = 9 * 2 - 1;
  s[v_reverse] = false;
  s[v_tutorials_prompt_mouseover] = false;
  IntroOffsets(ksl);
  // One index serves both tables, so the quest names and descriptions must keep the same order.
  const Value quest = g[v_g_current_quest].Get();
  s[v_current_quest_headline] = g[v_g_quest_name][quest.Int()].Get();
  s[v_current_quest_text] = QuestText(ksl, g[v_g_quest_desc][quest.Int()].Get());
  s[v_current_quest_text_height] = 0;
  s[v_headline] = "";
  s[v_text] = "";
  s[v_text_current_quest_surf] = -1;
  s[v_text_current_quest_width] = 137;
  s[v_text_current_quest_height] = 85;
  s[v_text_surf] = -1;
  s[v_text_width] = 234;
  s[v_text_height] = 88;
  s[v_text_yshift] = 0;
  s[v_text_yshift_def] = 16;
  s[v_entries] = 0;
  s[v_scroll] = 0;
  s[v_unlocked] = 0;
  s[v_slider_x] = 417;
  s[v_slider_y1] = 108;
  s[v_slider_y2] = 194;
  // 194 - 108 gives a track 86 long.
  s[v_slider_len] = s[v_slider_y2].Get() - s[v_slider_y1].Get();

  const double x = s[v_x].Get().Real(), y = s[v_y].Get().Real();
  // The offsets repeat slider_x and slider_y1, so a change to one pair has to be made in the
  // other. The journal's position is still the unshifted one here.
  s[v_slider] = ksl.Call(ksl_Script_instance_create, x + 417, y + 108, kObjMenuSlider);

  // Equal to menu_min, which is how Draw knows to show the front page instead of a tab.
  s[v_menu] = -2;
  s[v_menu_min] = -2;
  const double chapters = ksl.Call(f_array_length, g[v_g_journal_chapters].Get()).Real();
  // The last tab is held to the number of chapter entries there are: chapter 3 of 5 gives 3, while
  // chapter 7 of 5 gives 5.
  double last = std::min(ksl.Call(ksl_Script_get_chapter).Real(), chapters);
  if (!s[v_tutorials_enabled].Get().Truth()) last -= 1;
  // In a challenge the range ends at 0, whatever chapter was reached.
  if (g[v_g_challenge_mode].Get().Truth() && s[v_tutorials_enabled].Get().Truth()) last = 0;
  s[v_menu_max] = last;
  s[v_btns] = ksl.Call(f_array_create, 0);
  s[v_current_index] = -1;
  s[v_current_btn] = -1;

  // Must come after the slider is made, since it moves it, and before jx and jy are read, since it
  // may move the journal. The controls below are then placed in the visible view without a shift
  // of their own.
  PlaceByTheView(ksl);
  const double jx = s[v_x].Get().Real(), jy = s[v_y].Get().Real();
  s[v_xshift] = 6;
  // The 6 is xshift written out again, in both lines; the arrows' home positions are jx + 221 and
  // jx + 340.
  s[v_left_x1] = jx + 215 + 6;
  s[v_right_x1] = jx + 334 + 6;
  // All six control fields hold -1 before any button is made, so the liveness test can be put to
  // each of them from here on.
  for (const ksl::Name* button : {&v_left_btn, &v_right_btn, &v_close_btn, &v_back_btn, &v_up_btn, &v_down_btn}) {
    s[*button] = -1;
  }
  s[v__y] = jy + 48;
  s[v__x] = s[v_left_x1].Get();
  s[v_left_btn] = TabArrow(ksl, kTypeLeft, 0, " < ");
  s[v__x] = s[v_right_x1].Get();
  s[v_right_btn] = TabArrow(ksl, kTypeRight, 1, " > ");
  s[v_close_btn] = BarButton(ksl, kTypeClose, 2);
  s[v_back_btn] = BarButton(ksl, kTypeBack, 3);
  // The back button starts hidden and inactive, while the close button beside it can be used at
  // once.
  ksl.With(s[v_back_btn].Get(), [&] {
    ksl.self[v_active] = false;
    ksl.self[v_visible] = false;
  });
  s[v_up_btn] = ListArrow(ksl, jx + 87, jy + 71, 1);
  s[v_down_btn] = ListArrow(ksl, jx + 87, jy + 182, -1);
  SetUpSlider(ksl);

  s[v_btn_fade] = 0;
  // Draw End adds this per frame while the slider is dragged, so the highlight takes about ten
  // frames to reach 0.5, and as long to fade.
  s[v_btn_fade_inc] = 0.05;
  s[v_btn_fade_max] = 0.5;
  ksl.Call(ksl_Script_sound_play, kSoundOpenJournal);

  s[v_tutorial_text_xoffset] = 94;
  s[v_autocreated] = false;
  s[v_text_color_heading] = kWhite;
  s[v_text_color] = kWhite;
  s[v_col0] = ksl.Call(f_make_colour_rgb, 161, 119, 79);
  s[v_col1] = ksl.Call(f_make_colour_rgb, 183, 159, 87);
  s[v_col2] = ksl.Call(f_make_colour_rgb, 230, 217, 178);
  TutorialIcons(ksl);
  s[v_icon_left_align] = false;
  s[v_tutorial_img_a] = 0;
  s[v_tutorial_img_a_rate] = 0.1;
}
