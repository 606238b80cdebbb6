// obj_control, Draw End: over the whole room, the save icon with its checkpoint line and the
// title plate of the current menu page; it also counts the saving cooldown down and makes the
// options write that waited for its end. The gamepad's prompts and reticle come after, when the
// gate at the end lets them through.
#include "game/controller/ControlDraw.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(draw_end);
KV_VARIABLE(save_icon_active);
KV_VARIABLE(save_icon_countdown);
KV_VARIABLE(save_icon_countdown_def);
KV_VARIABLE(save_icon_alpha);
KV_VARIABLE(save_icon_checkpoint);
KV_VARIABLE(save_icon_failed);
KV_VARIABLE(saving_cooldown);
KV_VARIABLE(options_pending);
KV_VARIABLE(menu_nameplate_str);
KV_VARIABLE(menu_nameplate_str_next);
KV_VARIABLE(menu_nameplate_tween);
KV_VARIABLE(menu_nameplate_x);
KV_VARIABLE(menu_nameplate_y);
KV_VARIABLE(mainmenu_story_push);
KV_VARIABLE(pc_item_menu);
KV_VARIABLE(fadeout_timer);
KV_VARIABLE(fadeout_dest);
KV_VARIABLE(lb_anim_state);
KV_VARIABLE(lb_anim_timer);
KV_VARIABLE(lb_anim_timer_max);
KV_GLOBAL(g_game_is_saving);
KV_GLOBAL(DIP_checkpoints_enabled);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_menu_previous);
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_FUNCTION(instance_exists);
KV_FUNCTION(get_timer);
KV_FUNCTION(string_copy);
KV_FUNCTION(string_upper);
KV_FUNCTION(string_width);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_text);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(options_active);
KV_DECLARE_SCRIPT(draw_nameplate);
KV_DECLARE_SCRIPT(ease_in_quad);
KV_DECLARE_SCRIPT(ease_out_cubic);
KV_DECLARE_SCRIPT(save_options);

using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kSprStoryMark = 717;
constexpr int32_t kTextCheckpoint = 5812;
constexpr int32_t kTextNotSaved = 8097;  // "Not saved. Is the disk full?"
constexpr int32_t kPageLeaderboard = 205;
constexpr int32_t kPageStory = 207;
constexpr double kTweenStep = 0.1;

bool Exists(ksl::Context& ksl, int32_t object) { return ksl.Call(f_instance_exists, object).Truth(); }
bool Page(ksl::Context& ksl, double page) { return ksl.global[v_g_menu_current].Get() == Value(page); }
double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

using Offset = controller::MapView;
// Keeps the overlays fixed on the screen while the map's camera moves.
Offset ViewOffset(ksl::Context& ksl) {
  return controller::CurrentRoom() == controller::kRoomMap ? controller::MapCameraView(ksl) : Offset{};
}

void AdvanceSaveIcon(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (ksl.global[v_g_game_is_saving].Get().Truth() && !s[v_save_icon_active].Get().Truth()) {
    s[v_save_icon_active] = true;
    // A write may have failed before the icon came up: its words keep their longer countdown.
    s[v_save_icon_countdown] = std::max(s[v_save_icon_countdown].Get().Real(), s[v_save_icon_countdown_def].Get().Real());
    ksl.global[v_g_game_is_saving] = false;
  }
  if (s[v_saving_cooldown].Get() > Value(0)) {
    s[v_saving_cooldown] -= 1;
    // The options asked to be saved during the cooldown are written as it ends.
    if (s[v_saving_cooldown].Get() == Value(0) && s[v_options_pending].Get().Truth()) ksl.Call(ksl_Script_save_options);
  }
  if (s[v_save_icon_countdown].Get() > Value(0)) {
    s[v_save_icon_countdown] -= 1;
    s[v_save_icon_alpha] = Clamp01(s[v_save_icon_alpha].Get().Real() + 0.02);
  } else {
    s[v_save_icon_alpha] = Clamp01(s[v_save_icon_alpha].Get().Real() - 0.02);
    s[v_save_icon_active] = false;
  }
}

// A line beside the icon: the checkpoint's types itself out, one character per frame of the
// countdown; a failed write's stands whole.
void DrawIconLine(ksl::Context& ksl, double x, double y, bool failed) {
  auto& s = ksl.self;
  Value text;
  if (failed) {
    text = ksl.Call(ksl_Script_gtxt, kTextNotSaved);
  } else {
    const Value shown = s[v_save_icon_countdown_def].Get() - s[v_save_icon_countdown].Get();
    text = ksl.Call(f_string_copy, ksl.Call(ksl_Script_gtxt, kTextCheckpoint), 0, shown);
  }
  ksl.Call(ksl_Script_font_set, 3, 1);
  ksl.Call(f_draw_set_colour, double(controller::kWhite));
  ksl.Call(f_draw_set_halign, 0);
  const double alpha = s[v_save_icon_alpha].Get().Real();
  const double outline = s[v_save_icon_countdown].Get() > Value(0) ? 1 : std::pow(alpha, 4);
  if (outline < 1) ksl.Call(f_draw_set_alpha, outline);
  ksl.Call(ksl_Script_draw_text_outline, x + 16, y + 1, double(controller::kBlack), double(controller::kWhite), text);
  if (outline < 1) ksl.Call(f_draw_set_alpha, alpha);
  ksl.Call(f_draw_text, x + 16, y + 1, text);
  ksl.Call(f_draw_set_alpha, 1);
}

void DrawSaveIcon(ksl::Context& ksl, const Offset& view) {
  auto& s = ksl.self;
  if (!(s[v_save_icon_alpha].Get() > Value(0)) || controller::CurrentRoom() == 0) return;
  const double x = 20 + view.x, y = 20 + view.y;
  // The icon turns at ten frames a second of real time, not with the steps.
  ksl::DrawSpriteExt(ksl, kSprSpinner, ksl.Call(f_get_timer).Real() / 100000, x, y, 1, 1, 0, controller::kWhite,
                     s[v_save_icon_alpha].Get().Real());
  if (s[v_save_icon_failed].Get().Truth()) {
    // Under the icon, clear of a room's title plate beside it: the player must read this one.
    DrawIconLine(ksl, x - 28, y + 16, true);
  } else if (s[v_save_icon_checkpoint].Get().Truth() && ksl.global[v_DIP_checkpoints_enabled].Get().Truth()) {
    DrawIconLine(ksl, x, y, false);
  }
}

Value NameplateTitle(ksl::Context& ksl) {
  Value title = "";
  if (controller::CurrentRoom() == controller::kRoomMenu) {
    if (Page(ksl, 202) || Page(ksl, 212) || Page(ksl, 208)) title = ksl.Call(ksl_Script_gtxt, 102);
    else if (Page(ksl, kPageStory)) title = ksl.Call(ksl_Script_gtxt, 103);
    else if (Page(ksl, kPageLeaderboard)) title = ksl.Call(ksl_Script_gtxt, 139);
  }
  // The options pages are headed in every room, the first start's among them, which opens them
  // over the title before anything else says what they are.
  if (Exists(ksl, kObjIngameMenu) && !Exists(ksl, kObjSoundTest) && ksl.Call(ksl_Script_options_active).Truth()) {
    title = ksl.Call(ksl_Script_gtxt, 104);
  }
  return title;
}

void AdvanceNameplateTween(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value next = s[v_menu_nameplate_str_next].Get();
  const double tween = s[v_menu_nameplate_tween].Get().Real();
  if (!Page(ksl, kPageLeaderboard) && (next == Value("") || next != s[v_menu_nameplate_str].Get())) {
    s[v_menu_nameplate_tween] = std::max(0.0, tween - kTweenStep);
    if (s[v_menu_nameplate_tween].Get() == Value(0)) s[v_menu_nameplate_str] = next;
  } else {
    s[v_menu_nameplate_tween] = std::min(1.0, tween + kTweenStep);
  }
}

// The story page's plate follows the main menu's leaderboard animation in or out.
double StoryPlateY(ksl::Context& ksl, double y) {
  ksl.With(kObjMenu, [&] {
    auto& m = ksl.self;
    const Value t = m[v_lb_anim_timer].Get() / m[v_lb_anim_timer_max].Get();
    const Value state = m[v_lb_anim_state].Get();
    const bool out = state == Value(1) || (state == Value(2) && !Page(ksl, kPageLeaderboard)) ||
                     (state == Value(3) && !Page(ksl, kPageStory));
    y = out ? ksl.Call(ksl_Script_ease_in_quad, t, y, -2 * y).Real() : ksl.Call(ksl_Script_ease_out_cubic, t, -2 * y, y).Real();
    if (m[v_fadeout_dest].Get() != Value(-1)) {
      y = ksl.Call(ksl_Script_ease_in_quad, m[v_fadeout_timer].Get() / m[v_lb_anim_timer_max].Get(), y, -2 * y).Real();
    }
  });
  return y;
}

// The mark over the main menu's plate points down at it: centred on the plate (its text's
// width in the plate's own font, which the plate leaves set, and its margins) with its tip a
// pixel clear of the plate's top row.
void StoryMark(ksl::Context& ksl, double x, double y, const Value& text) {
  constexpr double kPlateMargin = 8, kPlateHalfHeight = 10, kGap = 1;
  const double plateMiddle = x + (ksl.Call(f_string_width, text).Real() + 2 * kPlateMargin) / 2;
  const double width = ksl.Call(f_sprite_get_width, kSprStoryMark).Real();
  const double height = ksl.Call(f_sprite_get_height, kSprStoryMark).Real();
  ksl::DrawSprite(ksl, kSprStoryMark, 0, std::floor(plateMiddle - width / 2), y - kPlateHalfHeight - kGap - height);
}

void DrawNameplate(ksl::Context& ksl, const Offset& view) {
  auto& s = ksl.self;
  const bool titleRoom = controller::CurrentRoom() == controller::kRoomMenu;
  bool fading = false;
  ksl.With(kObjMenu, [&] { fading = fading || ksl.self[v_fadeout_timer].Get() > Value(0); });
  bool mainMenu = false;
  if (s[v_menu_nameplate_tween].Get() > Value(0) && !Page(ksl, kPageLeaderboard) && !fading) {
    const double tween = s[v_menu_nameplate_tween].Get().Real();
    const double e = 1 - (1 - tween) * (1 - tween);
    const Value text = ksl.Call(f_string_upper, s[v_menu_nameplate_str].Get());
    double x = s[v_menu_nameplate_x].Get().Real() - 200 + 200 * e + view.x;
    double y = s[v_menu_nameplate_y].Get().Real() + view.y;
    if (titleRoom && Page(ksl, kPageStory)) {
      s[v_menu_nameplate_tween] = 0;
      ksl.Call(ksl_Script_font_set, 5);
      x = 240 - ksl.Call(f_string_width, text).Real() / 2;
      y = StoryPlateY(ksl, y);
    }
    mainMenu = titleRoom && !Page(ksl, kPageStory) && !Page(ksl, kPageLeaderboard);
    bool menuRoom = false;
    const Value previous = ksl.global[v_g_menu_previous].Get();
    if (ksl.Call(ksl_Script_options_active).Truth() || previous == Value(210) || previous == Value(211) ||
        previous == Value(209) || previous == Value(215)) {
      mainMenu = false;
      // Over the title at the first start, as over the main menu: the panel headed at its top.
      menuRoom = titleRoom || controller::CurrentRoom() == kRoomIntro;
    }
    ksl.Call(ksl_Script_font_set, 5);
    if (menuRoom || mainMenu) {
      y = -181 + 200 * e + view.y;
      x = 240 - ksl.Call(f_string_width, text).Real() / 2 + view.x;
    }
    if (mainMenu) {
      y += 46;
      s[v_mainmenu_story_push] = 1;
    }
    ksl.Call(ksl_Script_draw_nameplate, x, y, text, true);
    if (mainMenu && s[v_mainmenu_story_push].Get() > Value(0)) StoryMark(ksl, x, y, text);
  }
  if (titleRoom && !mainMenu) s[v_mainmenu_story_push] = std::max(-2.0, s[v_mainmenu_story_push].Get().Real() - 0.2);
}

}  // namespace

KV_OBJECT_EVENT(obj_control, Draw, 73) {
  auto& s = ksl.self;
  if (!s[v_draw_end].Get().Truth()) return;
  const Offset view = ViewOffset(ksl);
  AdvanceSaveIcon(ksl);
  DrawSaveIcon(ksl, view);
  s[v_menu_nameplate_str_next] = NameplateTitle(ksl);
  AdvanceNameplateTween(ksl);
  DrawNameplate(ksl, view);
  if (!ksl.global[v_g_battle_ui_visible].Get().Truth() && !Exists(ksl, kObjIngameMenu)) return;
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth() && !s[v_pc_item_menu].Get().Truth()) return;
  controller::DrawGamepadPrompts(ksl);
}
