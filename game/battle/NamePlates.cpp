// The head-up items the battle's Draw paints itself while its interface shows: the chest
// challenge's reroll indicators, the stats panel, the two name plates at the top corners (they
// fade in after the battle opens, hide while paused or in a conversation and can be nudged with
// the gamepad), and in the battle against Greed the four character icons under the hero's plate.
#include <algorithm>
#include <cmath>

#include "game/battle/BattleDraw.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(challenge);
KV_GLOBAL(g_stats_section_y);
KV_GLOBAL(DIP_battle_names);
KV_GLOBAL(g_character_name);
KV_GLOBAL(finale_progression);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(characters_availability);
KV_VARIABLE(reroll_time);
KV_VARIABLE(max_reroll_time);
KV_VARIABLE(hud_names_wait);
KV_VARIABLE(hud_names_a);
KV_VARIABLE(hud_names_xshift_l);
KV_VARIABLE(hud_names_xshift_r);
KV_VARIABLE(initial_selected_char);
KV_VARIABLE(current_selected_char);
KV_VARIABLE(gp_in_dialogue);
KV_FUNCTION(string_width);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(sprite_get_xoffset);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);

KV_DECLARE_SCRIPT(get_character_name);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(draw_text_outline);

using ksl::Value;

namespace battle_draw {
namespace {

constexpr int32_t kSprChallengePanel = 713;
constexpr int32_t kSprReroll = 960;
constexpr int32_t kSprStatsPanel = 2;
using namespace assets;
constexpr int32_t kTextNecromancer = 717;
constexpr uint32_t kEdge = 0x666666;
constexpr uint32_t kEdgeNudged = 0x999999;
constexpr uint32_t kGrey = 0x808080;
constexpr int32_t kNudgeLeft = 10;
constexpr int32_t kNudgeRight = 11;
constexpr int32_t kFaCentre = 1;
constexpr int32_t kFaLeft = 0;

void ChallengeItems(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (ksl.global[v_challenge].Get().Truth()) {
    Sprite(ksl, kSprChallengePanel, 0, 244, 121);
    for (int32_t k = 0; k < 3; ++k) {
      const double r = Num(s[v_reroll_time][k]);
      Sprite(ksl, kSprReroll, std::floor(r / 3), 248 + 10 * k, 126);
      if (r > 0.5 && r < Num(s[v_max_reroll_time])) s[v_reroll_time][k] = r + 1;
    }
  }
  const double statsY = Num(ksl.global[v_g_stats_section_y]);
  Sprite(ksl, kSprStatsPanel, 0, 240, statsY);
  // The stat rows and the full-stamina label stand on the panel: the text check reads them
  // against its edges.
  if (ksl::DrawRecording()) {
    const double left = 240 - ksl.Call(f_sprite_get_xoffset, kSprStatsPanel).Real();
    ksl::RecordPanel("stats panel", left, statsY, left + ksl.Call(f_sprite_get_width, kSprStatsPanel).Real(),
                     statsY + ksl.Call(f_sprite_get_height, kSprStatsPanel).Real());
  }
  if (Num(s[v_hud_names_wait]) > 0) s[v_hud_names_wait] = Num(s[v_hud_names_wait]) - 1;
}

bool Hidden(ksl::Context& ksl) {
  if (ksl.global[v_g_paused].Get().Truth()) return true;
  bool talking = false;
  ksl.With(battle::kObjControl, [&] { talking = talking || ksl.self[v_gp_in_dialogue].Get().Truth(); });
  return talking;
}

void Nudge(ksl::Context& ksl) {
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) return;
  auto& s = ksl.self;
  const bool left = ksl.Call(ksl_Script_input, kNudgeLeft).Truth();
  const bool right = ksl.Call(ksl_Script_input, kNudgeRight).Truth();
  const double l = Num(s[v_hud_names_xshift_l]), r = Num(s[v_hud_names_xshift_r]);
  s[v_hud_names_xshift_l] = left && !right ? std::min(4.0, l + 1) : std::max(0.0, l - 1);
  s[v_hud_names_xshift_r] = right ? std::max(-4.0, r - 1) : std::min(0.0, r + 1);
}

// A plate of slanted black rows with a lit edge and a shadow on its inner end; answers its
// half width.
double Plate(ksl::Context& ksl, bool leftSide, const Value& name, double slide, double a) {
  const double shift = Num(ksl.self[leftSide ? v_hud_names_xshift_l : v_hud_names_xshift_r]);
  const uint32_t edge = shift != 0 ? kEdgeNudged : kEdge;
  const double text = ksl.Call(f_string_width, name).Real();
  const double width = text > 64 - 12 ? text + 12 : 64;
  const double plateAlpha = a * 0.75;
  double x = 0, u = 0;
  for (int32_t v = 0; v <= 12; ++v) {
    u = width + 20 - v;
    x = leftSide ? slide - 8 + shift : 488 - slide - u + shift;
    Stretched(ksl, kSprFill, 0, x, v, u, 1, kBlack, plateAlpha);
    SpriteExt(ksl, kSprFill, 0, leftSide ? x + u : x - 1, v, 1, 1, 0, edge, a);
    SpriteExt(ksl, kSprFill, 0, leftSide ? x + u + 1 : x - 4, v, 3, 1, 0, kBlack, a);
  }
  Stretched(ksl, kSprFill, 0, x, 13, u, 1, edge, a);
  Stretched(ksl, kSprFill, 0, leftSide ? x + u : x - 3, 13, 3, 1, kBlack, a);
  Stretched(ksl, kSprFill, 0, leftSide ? x : x - 1, 14, u + 1, 2, kBlack, a);
  Stretched(ksl, kSprFill, 0, leftSide ? x + u + 1 : x - 2, 14, 1, 1, kBlack, a);
  // The plate is a panel over the screen's corner: a caption that reaches into it is cut.
  if (ksl::DrawRecording() && a > 0) {
    const double widest = width + 20 + 4;  // the top row with its lit edge and shadow
    const double left = leftSide ? slide - 8 + shift : 488 - slide - widest + shift;
    ksl::RecordPanel("name plate", left, 0, left + widest, 16);
  }
  return width / 2;
}

void Plates(ksl::Context& ksl, double slide) {
  auto& s = ksl.self;
  const Value left = ksl.Call(ksl_Script_get_character_name, ksl.global[v_g_character_name][battle::kHero].Get());
  Value right = ksl.Call(ksl_Script_get_character_name, ksl.global[v_g_character_name][battle::kEnemy].Get());
  if (Is(ksl.global[v_g_character_name][battle::kEnemy].Get(), "greed") &&
      ksl.global[v_finale_progression].Get() == Value(1)) {
    right = ksl.Call(ksl_Script_gtxt, kTextNecromancer);
  }
  ksl.Call(ksl_Script_font_set, kFontDialog);
  const double a = Num(s[v_hud_names_a]);
  const double leftHalf = Plate(ksl, true, left, slide, a);
  const double rightHalf = Plate(ksl, false, right, slide, a);
  ksl.Call(f_draw_set_alpha, a);
  ksl.Call(f_draw_set_halign, kFaCentre);
  ksl.Call(ksl_Script_draw_text_outline, std::floor(slide + leftHalf + Num(s[v_hud_names_xshift_l])), 4, 0,
           double(kWhite), left);
  ksl.Call(ksl_Script_draw_text_outline, std::floor(480 - slide - rightHalf + Num(s[v_hud_names_xshift_r])), 4, 0,
           double(kWhite), right);
  ksl.Call(f_draw_set_halign, kFaLeft);
  ksl.Call(f_draw_set_alpha, 1);
}

// The four heroes against Greed, the one chosen at the start first; the fighting one lit.
void CharacterIcons(ksl::Context& ksl, double slide) {
  struct Icon {
    int32_t frame, heroClass;
  };
  constexpr Icon kIcons[] = {{32, 0}, {30, 2}, {29, 1}, {31, 3}};
  auto& s = ksl.self;
  const int32_t first = s[v_initial_selected_char].Get().Int();
  for (int32_t k = 0; k < 4; ++k) {
    int32_t slot = k - first;
    if (slot < 0) slot += 4;
    uint32_t colour = kGrey;
    if (s[v_current_selected_char].Get() == Value(kIcons[k].heroClass)) {
      colour = kWhite;
    } else if (!battle::At(ksl.global[v_characters_availability].Get(), k).Truth()) {
      colour = kBlack;
    }
    SpriteExt(ksl, kSprIcons, kIcons[k].frame, slide + 4 + slot * 16, 22, 1, 1, 0, colour, Num(s[v_hud_names_a]));
  }
}

}  // namespace

void ChallengeItemsAndPlates(ksl::Context& ksl) {
  auto& s = ksl.self;
  ChallengeItems(ksl);
  const bool plates = ksl.global[v_DIP_battle_names].Get().Truth();
  if (plates) {
    const double a = Num(s[v_hud_names_a]);
    if (Hidden(ksl)) {
      if (a > 0) s[v_hud_names_a] = a - 0.1;
    } else if (Num(s[v_hud_names_wait]) == 0 && a < 1) {
      s[v_hud_names_a] = a + 0.1;
    }
  }
  const double slide = -10 * (1 - Num(s[v_hud_names_a]));
  if (plates) {
    Nudge(ksl);
    Plates(ksl, slide);
  }
  if (Is(ksl.global[v_g_character_name][battle::kEnemy].Get(), "greed") &&
      !ksl.global[v_g_challenge_mode].Get().Truth()) {
    CharacterIcons(ksl, slide);
  }
}

}  // namespace battle_draw
