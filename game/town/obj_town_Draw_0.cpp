// obj_town, Draw: the open window. In the town: the quest board's panel and the hero's portrait
// sliding in from the left (the elevator's window), or the keeper sliding in from the right with
// its corruption transition, under the window's name plate; then, in both rooms, the frame, the
// sold-out line and stamp of an empty window and the bank's picture. On the map the window, headed
// by its house's name plate, is drawn into a surface shown scaled about the view's centre as it
// opens and closes.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/setup/AssetIndices.h"
#include "game/town/TownScreen.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_town_window_bump);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_AI_pick_curve);
KV_GLOBAL(g_speech_bubble_curve);
KV_GLOBAL(g_building_name);
KV_GLOBAL(g_inv_size);
KV_VARIABLE(shopkeep_alpha);
KV_VARIABLE(shopkeep_alpha_rate);
KV_VARIABLE(shopkeep_x_offset);
KV_VARIABLE(shopkeep_x_lerp_rate);
KV_VARIABLE(char_x_offset);
KV_VARIABLE(char_switch_time);
KV_VARIABLE(quest_a);
KV_VARIABLE(quest_rate);
KV_VARIABLE(corrupting_timer);
KV_VARIABLE(sold_out_anim);
KV_VARIABLE(appear_time);
KV_VARIABLE(surf);
KV_VARIABLE(char_surf);
KV_VARIABLE(building_bg_x);
KV_VARIABLE(building_bg_y);
KV_VARIABLE(building_bg_height);
KV_VARIABLE(shown);
KV_VARIABLE(tiny_shown);
KV_VARIABLE(camera);
KV_VARIABLE(type);
KV_VARIABLE(visible);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(draw_surface);
KV_FUNCTION(draw_surface_ext);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_sprite_part_ext);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(string_upper);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(draw_nameplate);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(get_building_corrupted);

using ksl::Value;
using namespace town;

namespace {

constexpr int32_t kSprFrame = 546;
constexpr double kFrameWidth = 170;  // the frame sprite's width
using namespace assets;
constexpr int32_t kSprKeeper = 605;
constexpr int32_t kSprKeeperCorrupted = 973;
constexpr int32_t kSprStampLeft = 761;
constexpr int32_t kSprStampRight = 566;
constexpr int32_t kSprBankPicture = 250;
constexpr int32_t kBlendNormal = 0;
constexpr int32_t kBlendSubtract = 3;
constexpr int32_t kBackdrop = 0x2A1E1E;
constexpr int32_t kBtnChooseHero = 144, kBtnChooseClass = 154, kTextChooseYourHero = 5570, kFontDialog = 3, kAlignCentre = 1;
constexpr double kHeroChoiceMiddle = 300, kHeroChoiceTop = 36;  // over the row of portraits  // the windows' backdrop: a dark slate (0xBBGGRR)

struct Placement {
  double x0, xr, y, part;
};
constexpr Placement kPortraits[kHeroes] = {{-200, 150, -20, 225}, {-225, 140, 5, 200}, {-210, 140, 5, 200}, {-210, 140, 5, 200}};

int32_t PortraitFrame(int32_t quest, int32_t hero) {
  switch (quest) {
    case 2: return hero == 0 ? 3 : 0;
    case 6: case 7: case 8: { constexpr int32_t f[kHeroes] = {0, 1, 2, 4}; return f[hero]; }
    case 10: return 1;
    case 11: return 5;
    case 12: { constexpr int32_t f[kHeroes] = {3, 2, 1, 4}; return f[hero]; }
    default: return 0;
  }
}

// A surface of the view's size, made again when lost, set as the target and cleared.
void DrawInto(ksl::Context& ksl, const ksl::Name& field) {
  if (!ksl.Call(f_surface_exists, ksl.self[field].Get()).Truth()) ksl.self[field] = ksl.Call(f_surface_create, 480, 270);
  ksl.Call(f_surface_set_target, ksl.self[field].Get());
  ksl.Call(f_draw_clear_alpha, 0, 0);
}

// The keeper and the portrait fade out while a conversation box shows (the first box's flags).
void FadeForConversation(ksl::Context& ksl) {
  auto& s = ksl.self;
  bool talking = false;
  if (Exists(ksl, kObjDialog)) talking = Field(kObjDialog, v_shown).Get().Truth() || Field(kObjDialog, v_tiny_shown).Get().Truth();
  if (talking) {
    if (s[v_shopkeep_alpha].Get() > Value(0)) s[v_shopkeep_alpha] -= s[v_shopkeep_alpha_rate].Get();
  } else if (s[v_shopkeep_alpha].Get() < Value(1)) {
    s[v_shopkeep_alpha] += s[v_shopkeep_alpha_rate].Get();
  }
}

void DrawPortrait(ksl::Context& ksl, double bump) {
  auto& s = ksl.self;
  DrawInto(ksl, v_char_surf);
  const Value name = ksl::Value("spr_") + At(ksl.global[v_g_character_name].Get(), 0) + ksl::Value("_portrait");
  const Value sprite = ksl.Call(f_asset_get_index, name);
  const double r = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(),
                            Value(1) - s[v_char_switch_time].Get()).Real();
  FadeForConversation(ksl);
  const int32_t hero = std::clamp(ksl.global[v_g_character_class].Get().Int(), 0, kHeroes - 1);
  const Placement& p = kPortraits[hero];
  const int32_t frame = PortraitFrame(ksl.global[v_g_current_quest].Get().Int(), hero);
  ksl.Call(f_draw_sprite_part_ext, sprite, frame, s[v_char_x_offset].Get(), 0, 300, p.part, p.x0 + p.xr * r, p.y - bump, 1,
           1, kWhite, s[v_shopkeep_alpha].Get() * s[v_quest_a].Get());
  // The strip left of x 22 is cleared out of the portrait's surface.
  ksl.Call(f_gpu_set_blendmode, kBlendSubtract);
  ksl.Call(ksl_Script_draw_rect_ext, 0, 0, 22, 270, 0, 1);
  ksl.Call(f_gpu_set_blendmode, kBlendNormal);
  ksl.Call(f_surface_reset_target);
  ksl.Call(f_draw_surface, s[v_char_surf].Get(), 0, 0);
  s[v_char_x_offset] = s[v_char_x_offset].Get() / s[v_shopkeep_x_lerp_rate].Get();
}

Value WindowName(ksl::Context& ksl, int32_t window, bool board) {
  if (!board) return At(ksl.global[v_g_building_name].Get(), window);
  if (ksl.global[v_g_current_quest].Get() == Value(1) || ksl.global[v_g_quest_progression].Get() <= Value(1)) {
    return ksl.Call(ksl_Script_gtxt, 5531);
  }
  return ksl.Call(f_string_upper, ksl.Call(ksl_Script_gtxt, 5528)) + Value(" ") +
         ksl.Call(f_string, ksl.Call(ksl_Script_get_chapter));
}

void DrawKeeper(ksl::Context& ksl, int32_t window, double bump) {
  auto& s = ksl.self;
  int32_t picture = ksl.Call(ksl_Script_get_building_corrupted, window).Truth() ? kSprKeeperCorrupted : kSprKeeper;
  double dark = 0;
  const double t = s[v_corrupting_timer].Get().Real();
  if (t > 0) {
    if (t < 30) {
      dark = t / 30;
      picture = kSprKeeper;  // the old keeper darkens
    } else {
      dark = 1 - (t - 30) / 30;  // the new one comes out of the dark
    }
    s[v_corrupting_timer] += 1;
    if (t > 60) s[v_corrupting_timer] = -1;
  }
  FadeForConversation(ksl);
  const Value offset = s[v_shopkeep_x_offset].Get();
  const Value alpha = s[v_shopkeep_alpha].Get();
  for (int32_t pass = 0; pass < 2; ++pass) {
    ksl.Call(f_draw_sprite_part_ext, picture, window, 0, 0, Value(183) - offset, 196, Value(275) + offset, 13 - bump, 1, 1,
             pass == 0 ? kWhite : 0, pass == 0 ? alpha : alpha * Value(dark));
  }
  s[v_shopkeep_x_offset] = offset / s[v_shopkeep_x_lerp_rate].Get();
}

// While the board offers heroes to choose from (more than one hero's button shown; a quest's
// single picture box offers none), a line above their portraits says what it asks.
void HeroChoiceHeading(ksl::Context& ksl, double bump) {
  int32_t offered = 0;
  ksl.With(kObjBtn, [&] {
    const Value type = ksl.self[v_type].Get();
    if ((type == Value(kBtnChooseHero) || type == Value(kBtnChooseClass)) && ksl.self[v_visible].Get().Truth()) ++offered;
  });
  if (offered < 2) return;
  ksl.Call(ksl_Script_font_set, kFontDialog);
  ksl::DrawSetHAlign(kAlignCentre);
  ksl.Call(f_draw_set_colour, kWhite);
  ksl.Call(f_draw_text, kHeroChoiceMiddle, kHeroChoiceTop - bump, ksl.Call(ksl_Script_gtxt, kTextChooseYourHero));
  ksl::DrawSetHAlign(0);
}

void DrawTownPart(ksl::Context& ksl, int32_t window, bool board, double bump) {
  auto& s = ksl.self;
  if (s[v_quest_a].Get() < Value(1)) s[v_quest_a] += s[v_quest_rate].Get();
  ksl.With(kObjDialog, [&] {
    if (!ksl.self[v_shown].Get().Truth()) return;
    ksl.With(kObjTown, [&] {
      if (ksl.self[v_quest_a].Get() > Value(0)) ksl.self[v_quest_a] -= Value(2) * ksl.self[v_quest_rate].Get();
    });
  });
  // Every window over the town lies on an opaque backdrop of its own: the houses do not show through.
  ksl.Call(ksl_Script_draw_rect_ext, 19, 19 - bump, 442, 186, kBackdrop, 1);
  if (board) ksl.Call(f_draw_set_alpha, s[v_quest_a].Get());
  ksl::DrawSprite(ksl, kSprBoardCorner, 0, 17, 17 - bump);
  if (board) DrawPortrait(ksl, bump);
  if (board) HeroChoiceHeading(ksl, bump);
  ksl.Call(ksl_Script_draw_nameplate, 44, 19 - bump, WindowName(ksl, window, board), 1);
  ksl.Call(f_draw_set_alpha, 1);
  if (!board) DrawKeeper(ksl, window, bump);
}

void DrawFrame(ksl::Context& ksl, int32_t window) {
  auto& s = ksl.self;
  const double bx = s[v_building_bg_x].Get().Real(), by = s[v_building_bg_y].Get().Real();
  const double bh = s[v_building_bg_height].Get().Real();
  ksl::DrawSprite(ksl, kSprFrame, 0, bx, by);
  ksl::DrawSpriteExt(ksl, kSprFrame, 1, bx, by + 5, 1, bh - 5, 0, kWhite, 1);
  ksl::DrawSprite(ksl, kSprFrame, 2, bx, by + bh);
  // The window is a panel its list is drawn on: a row that runs past its bottom edge is cut.
  if (ksl::DrawRecording()) ksl::RecordPanel("building window", bx, by, bx + kFrameWidth, by + bh + 1);
  if (At(ksl.global[v_g_inv_size].Get(), kTradeContainer) == Value(0) && window != kBank) {
    ksl.Call(ksl_Script_font_set, kFontCutscene);
    ksl.Call(f_draw_set_colour, kGrey153);
    ksl.Call(f_draw_text, bx + 36, by + 9, ksl.Call(ksl_Script_gtxt, window == kElevator ? 3000 : 3001));
    const double f = std::floor(s[v_sold_out_anim].Get().Real() / 3);
    ksl::DrawSprite(ksl, kSprStampLeft, f, bx + 5, by + 7);
    ksl::DrawSprite(ksl, kSprStampRight, f, bx + (window == kShop ? 113 : 134), by + 7);
  }
  if (window == kBank) ksl::DrawSprite(ksl, kSprBankPicture, 0, bx + 7, by + 6);
}

// On the map a house's window has no board behind it: its name plate stands just above its frame,
// as the town's stands on its board's top edge. The map's trader window (the elevator's number)
// is not a house and goes unnamed.
void DrawMapHeading(ksl::Context& ksl, int32_t window) {
  if (window == kElevator) return;
  const double bx = ksl.self[v_building_bg_x].Get().Real(), by = ksl.self[v_building_bg_y].Get().Real();
  ksl.Call(ksl_Script_draw_nameplate, bx + 18, by - 12, WindowName(ksl, window, false), 1);
}

}  // namespace

KV_OBJECT_EVENT(obj_town, Draw, 0) {
  auto& s = ksl.self;
  const int32_t window = OpenWindow(ksl);
  if (window == kNoWindow) {
    s[v_shopkeep_alpha] = 0;
    return;
  }
  const bool map = OnMap(), board = window == kElevator;
  if (map) DrawInto(ksl, v_surf);
  const double bump = std::floor(ksl.global[v_g_town_window_bump].Get().Real() / 2);
  if (InTown()) {
    DrawTownPart(ksl, window, board, bump);
    if (board) return;
  }
  DrawFrame(ksl, window);
  if (!map) return;
  DrawMapHeading(ksl, window);
  ksl.Call(f_surface_reset_target);
  const double r = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_speech_bubble_curve].Get(), s[v_appear_time].Get()).Real();
  const Value camera = Field(kObjMap, v_camera).Get();
  const Value vx = ksl.Call(f_camera_get_view_x, camera), vy = ksl.Call(f_camera_get_view_y, camera);
  ksl.Call(f_draw_surface_ext, s[v_surf].Get(), vx + Value(240 * (1 - r)), vy + Value(135 * (1 - r)), r, r, 0, kWhite, 1);
}
