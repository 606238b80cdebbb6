// obj_ingame_menu, Create: the pause menu's record and every button it will show, all hidden: the
// main page's column, the resume button, the three options pages, back, the arrows and the two
// questions' yes and no. The first Step of the new buttons shows the current page.
#include <cmath>
#include <vector>

#include "game/items/ItemRecord.h"
#include "game/menus/PauseMenu.h"

KV_VARIABLE(mouseover);
KV_VARIABLE(pc_item_menu);
KV_VARIABLE(pc_item_LMB_menu);
KV_VARIABLE(pc_item_RMB_menu);
KV_VARIABLE(skip);
KV_VARIABLE(camera);
KV_VARIABLE(menu);
KV_VARIABLE(pos);
KV_VARIABLE(base_depth);
KV_VARIABLE(visible);
KV_VARIABLE(active);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(sprite_width);
KV_VARIABLE(sprite_height);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(camera_pan);
#define PAUSE_MENU_FIELDS(X)                                                                           \
  X(submenus) X(submenu_index) X(base_btns) X(submenu_btn) X(return_btn) X(back_btn) X(left_btn)       \
  X(right_btn) X(to_town_yes) X(to_menu_yes) X(to_town_no) X(just_created) X(destroying) X(anim_speed) \
  X(anim_counter) X(anim_counter_def) X(anim_counter_max) X(anim_xstart) X(anim_xend) X(anim_yend)     \
  X(xx) X(frame) X(x_offset) X(y_offset) X(pause_x) X(pause_xs) X(pause_y) X(pause_ys)                 \
  X(pause_extra_width) X(pause_x_middle) X(pause_x_center) X(pause_x_right) X(pause_x_right_bottom)    \
  X(pause_y_bottom) X(pause_height) X(height_per_item) X(btn_x) X(temp_mute) X(exiting_st)             \
  X(swap_ab_counter) X(header_text_xoffset_def) X(header_text_xoffset_rate) X(header_text_xoffset)
#define X(name) KV_VARIABLE(name);
PAUSE_MENU_FIELDS(X)
#undef X
KV_GLOBAL(cam_mode_changed);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_menu_previous);
KV_GLOBAL(g_menu_next);
KV_GLOBAL(g_menu_buttons);
KV_GLOBAL(g_tutorial_beaten);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_fight_simulator);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(array_create);
KV_FUNCTION(array_length);
KV_FUNCTION(string_upper);

KV_DECLARE_SCRIPT(set_camera);
KV_DECLARE_SCRIPT(create_btn);
KV_DECLARE_SCRIPT(change_btn_text);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(get_save_method);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(sound_play);

namespace {

using namespace pause_menu;
using ksl::Value;

constexpr int32_t kSubmenus[] = {211, 210, 209};
constexpr int32_t kBtnX[] = {-500, -500, -500, -500, -500, -105, -105, -50, -40, -40, 0};

bool Truth(const Value& v) { return v.Truth(); }

// The menu's hidden button of a type at (x, y), owned by `page` (none: -1 keeps the default).
Value Make(ksl::Context& ksl, double x, double y, int32_t type, int32_t page, int32_t pos, bool inactive = true) {
  const Value made = ksl.Call(ksl_Script_create_btn, x, y, type);
  ksl.With(made, [&] {
    auto& b = ksl.self;
    if (page > 0) b[v_menu] = page;
    b[v_pos] = pos;
    b[v_base_depth] = kBaseDepth;
    b[v_visible] = false;
    if (inactive) b[v_active] = false;
  });
  return made;
}

void Caption(ksl::Context& ksl, const Value& button, const Value& text) {
  ksl.With(button, [&] { ksl.Call(ksl_Script_change_btn_text, text); });
}
Value Text(ksl::Context& ksl, int32_t id) { return ksl.Call(ksl_Script_gtxt, id); }

// Its right edge where it was made.
void RightAlign(ksl::Context& ksl, const Value& button) {
  ksl.With(button, [&] { ksl.self[v_x] = ksl.self[v_xstart].Get() - ksl.self[v_sprite_width].Get(); });
}

double Of(ksl::Context& ksl, const Value& button, const ksl::Name& field) {
  double v = 0;
  ksl.With(button, [&] { v = ksl.self[field].Get().Real(); });
  return v;
}

std::vector<int32_t> PageList(ksl::Context& ksl, int32_t page) {
  const Value list = ksl.global[v_g_menu_buttons][page].Get();
  std::vector<int32_t> out;
  const int32_t n = list.IsUndefined() ? 0 : ksl.Call(f_array_length, list).Int();
  for (int32_t i = 0; i < n; ++i) out.push_back(items::At(list, i).Int());
  return out;
}

// Leaves whatever the pointer was on and shuts an open item click menu.
void QuietTheScreen(ksl::Context& ksl) {
  ksl.With(kObjSelectable, [&] { ksl.self[v_mouseover] = false; });
  if (!Truth(ksl::TargetMember(kObjControl, v_pc_item_menu.Id()).Get()) || !Exists(ksl, kObjControl)) return;
  ksl.With(kObjInvBtn, [&] {
    if (Truth(ksl.self[v_pc_item_LMB_menu].Get()) || Truth(ksl.self[v_pc_item_RMB_menu].Get())) {
      ksl.Call(f_event_user, 2);
    }
  });
}

// On the map the menu joins the screen elements at the camera, the sliders staying put.
void JoinTheMapView(ksl::Context& ksl) {
  if (Room() != kRoomMap) return;
  ksl.With(kObjMap, [&] {
    ksl.With(kObjMenuSlider, [&] { ksl.self[v_skip] = true; });
    const Value camera = ksl.self[v_camera].Get();
    ksl.Call(ksl_Script_set_camera, ksl.Call(f_camera_get_view_x, camera), ksl.Call(f_camera_get_view_y, camera));
  });
}

void SetRecord(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double x = s[v_x].Get().Real(), y = s[v_y].Get().Real();
  Value subs = ksl.Call(f_array_create, 3, 0);
  s[v_submenus] = subs;
  for (int32_t i = 0; i < 3; ++i) s[v_submenus][i] = kSubmenus[i];
  s[v_submenu_index] = 0;
  s[v_base_btns] = ksl.Call(f_array_create, 0, 0);
  s[v_submenu_btn] = ksl.Call(f_array_create, 0, 0);
  for (const ksl::Name* n : {&v_return_btn, &v_back_btn, &v_left_btn, &v_right_btn, &v_to_town_yes, &v_to_menu_yes,
                             &v_to_town_no}) {
    s[*n] = -1;
  }
  s[v_just_created] = true;
  s[v_destroying] = false;
  const double speed = 2;
  s[v_anim_speed] = speed;
  s[v_anim_counter] = 0;
  s[v_anim_counter_def] = -8;
  s[v_anim_counter_max] = 5 * speed - 1;
  // The whole panel, its page and its layer, moved so that its face lies centred on the view in
  // every room (the face of the panel's picture, widened at rest, is centred 30 px right and 10 px
  // above the view's middle).
  const double xOffset = kPanelOffsetX, yOffset = kPanelOffsetY;
  s[v_x_offset] = xOffset;
  s[v_y_offset] = yOffset;
  s[v_anim_xstart] = x + xOffset - 100;
  s[v_anim_xend] = x + xOffset;
  s[v_anim_yend] = y + yOffset;
  s[v_xx] = x + xOffset - 100;
  s[v_frame] = 0;
  const double pauseX = 188 + xOffset, pauseY = y + 65 + yOffset, extra = 40;
  s[v_pause_x] = pauseX;
  s[v_pause_xs] = pauseX;
  s[v_pause_y] = pauseY;
  s[v_pause_ys] = pauseY;
  s[v_pause_extra_width] = extra;
  s[v_pause_x_middle] = pauseX + 54;
  s[v_pause_x_center] = std::floor(pauseX + 54 + extra / 2);
  s[v_pause_x_right] = pauseX + extra + 136;
  s[v_pause_x_right_bottom] = pauseX + extra + 136 + 6;
  s[v_pause_y_bottom] = y + 167 + yOffset;
  s[v_pause_height] = 70;
  s[v_height_per_item] = std::floor(70.0 / 3);
  s[v_btn_x] = ksl.Call(f_array_create, 11, 0);
  for (int32_t i = 0; i < 11; ++i) s[v_btn_x][i] = kBtnX[i];
}

struct Layout {
  double x, pauseX, pauseY, right, rightBottom, bottom, h;
};

// The main page's column: return to town (or the tutorial's end), options, quit; resume below.
void MainPage(ksl::Context& ksl, const Layout& at) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  const int32_t room = Room();
  const bool titleRooms = room == kRoomIntro || room == kRoomMenu;
  const bool tutorial = !titleRooms && !Truth(g[v_g_tutorial_beaten].Get()) && !Truth(g[v_g_challenge_mode].Get());
  const bool townLayout = room == kRoomTown || g[v_g_current_quest].Get() == Value(1) ||
                          Truth(g[v_g_challenge_mode].Get()) || Truth(g[v_g_fight_simulator].Get());
  bool talking = false;
  ksl.With(kObjDialog, [&] { talking = talking || ksl.self[v_type].Get() == Value(62); });
  const bool offersTown = !townLayout && !talking;
  std::vector<int32_t> list = PageList(ksl, kPageMain);
  double r = at.pauseY - at.h;
  if (offersTown || tutorial) r += std::nearbyint(at.h / 2);
  for (int32_t i = 0; i < int32_t(list.size()); ++i) {
    r += at.h;
    s[v_base_btns][i] = 0;
    int32_t type = list[i];
    if (type == 106) continue;
    if (type == 141 && (!offersTown || tutorial)) {
      if (!tutorial) continue;
      type = 153;
    }
    double dy = (i - 2) * 2;
    if (townLayout) {
      dy = 0;
    } else if (i == 2) {
      dy += 1;
    }
    const Value b = Make(ksl, at.x + at.pauseX, r + dy, type, kPageMain, i);
    if (type == 141) Caption(ksl, b, Text(ksl, 5517));
    if (type == 166) Caption(ksl, b, Text(ksl, 5518));
    if (type == 107) {
      const bool quitSaves = !titleRooms && ksl.Call(ksl_Script_get_save_method) == Value(1);
      Caption(ksl, b, Text(ksl, quitSaves ? 5519 : 107));
    }
    s[v_base_btns][i] = b;
  }
  const Value resume = Make(ksl, at.rightBottom, at.bottom, 106, kPageMain, int32_t(list.size()), false);
  ksl.With(resume, [&] { ksl.self[v_visible] = true; });
  Caption(ksl, resume, Text(ksl, 5520));
  RightAlign(ksl, resume);
  s[v_return_btn] = resume;
}

// The options pages' rows, centred on the column; returns the last page's entry count.
int32_t OptionsPages(ksl::Context& ksl, const Layout& at) {
  auto& s = ksl.self;
  int32_t n = 0;
  for (int32_t sub = 0; sub < 3; ++sub) {
    const int32_t page = kSubmenus[sub];
    const std::vector<int32_t> list = PageList(ksl, page);
    n = int32_t(list.size());
    s[v_submenu_btn][sub] = ksl.Call(f_array_create, n, 0);
    double r = at.pauseY;
    if (n == 3) r += 0.375 * at.h;
    if (n == 2) r += 0.75 * at.h;
    if (n == 1) r += at.h;
    for (int32_t j = 0; j < n; ++j) {
      const int32_t type = list[j];
      if (type == 167 || type == 168 || type == 169) continue;
      r += at.h;
      const double y = page == 210 && type != 198 ? r + 3 : r;
      const Value b = Make(ksl, at.right, y, type, page, j);
      if (type == 198) Caption(ksl, b, Text(ksl, 5803));
      s[v_submenu_btn][sub].SetInner(j, b);
    }
  }
  return n;
}

void PageControls(ksl::Context& ksl, const Layout& at, int32_t n) {
  auto& s = ksl.self;
  const Value back = Make(ksl, at.rightBottom, at.bottom, 167, -1, n, false);
  const Value backText = Room() == kRoomIntro ? ksl.Call(f_string_upper, Text(ksl, 140)) : Text(ksl, 109);
  Caption(ksl, back, backText);
  RightAlign(ksl, back);
  s[v_back_btn] = back;
  const Value left = Make(ksl, at.x + at.pauseX, at.pauseY, 168, -1, n + 1, false);
  Caption(ksl, left, " < ");
  s[v_left_btn] = left;
  const Value right = Make(ksl, at.right, at.pauseY, 169, -1, n + 2, false);
  Caption(ksl, right, " > ");
  s[v_right_btn] = right;
}

// Yes and no of both questions, centred as a pair under the question.
void Questions(ksl::Context& ksl, const Layout& at) {
  auto& s = ksl.self;
  const double y = at.pauseY + 2 + 2.5 * at.h;
  const Value townYes = Make(ksl, 0, y, 142, kPageMain, 0);
  const double w = Of(ksl, townYes, v_sprite_width), hb = Of(ksl, townYes, v_sprite_height);
  const double left = at.x + at.pauseX + 1 + std::nearbyint((at.right - at.pauseX) / 2) - std::nearbyint((w + at.h + hb) / 2);
  ksl.With(townYes, [&] {
    ksl.self[v_x] = left;
    ksl.self[v_xstart] = left;
  });
  s[v_to_town_yes] = townYes;
  const Value menuYes = Make(ksl, left, y, 175, kPageMain, 0);
  Caption(ksl, menuYes, Text(ksl, 142));
  s[v_to_menu_yes] = menuYes;
  const double w2 = Of(ksl, menuYes, v_sprite_width), hb2 = Of(ksl, menuYes, v_sprite_height);
  s[v_to_town_no] = Make(ksl, left + w2 + at.h - hb2, y, 143, kPageMain, 0);
}

}  // namespace

KV_OBJECT_EVENT(obj_ingame_menu, Create, 0) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  QuietTheScreen(ksl);
  JoinTheMapView(ksl);
  g[v_cam_mode_changed] = false;
  g[v_g_menu_previous] = g[v_g_menu_current].Get();
  g[v_g_menu_current] = kPageMain;
  if (Room() == kRoomMenu) {
    ksl.With(kObjBtn, [&] {
      if (ksl.self[v_menu].Get().Truth()) ksl.Call(f_instance_destroy);
    });
  }
  g[v_g_menu_next] = -1;
  SetRecord(ksl);
  const Layout at{s[v_x].Get().Real(),           s[v_pause_x].Get().Real(),         s[v_pause_y].Get().Real(),
                  s[v_pause_x_right].Get().Real(), s[v_pause_x_right_bottom].Get().Real(),
                  s[v_pause_y_bottom].Get().Real(), s[v_height_per_item].Get().Real()};
  MainPage(ksl, at);
  PageControls(ksl, at, OptionsPages(ksl, at));
  Questions(ksl, at);
  ksl.Call(ksl_Script_instance_create, s[v_x].Get(), s[v_y].Get(), kObjCogOverlay);
  ksl.Call(ksl_Script_sound_play, kSoundPanel);
  s[v_temp_mute] = false;
  s[v_exiting_st] = false;
  s[v_swap_ab_counter] = 0;
  if (Truth(g[v_g_gamepad_mode_enabled].Get()) && Room() == kRoomMap) {
    ksl.With(kObjMap, [&] {
      ksl.self[v_camera_scroll_mode] = 0;
      ksl.self[v_camera_pan] = 0;
    });
  }
  s[v_header_text_xoffset_def] = 8;
  s[v_header_text_xoffset_rate] = 2;
  s[v_header_text_xoffset] = 0;
}
