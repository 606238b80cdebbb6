// obj_wound_btn, Draw: one row of an attack column: the attack's frame and icon in its kind's
// colour, the reach bar at the column's outer edge, the hover slide, the connect sign, the click
// flash, the short name, the slot number and, on an undiscovered enemy attack, the discovery pip.
#include <cmath>

#include "game/battle/BattleState.h"
#include "game/battle/WoundButtonName.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_wound_id);
KV_GLOBAL(g_wound_should_connect);
KV_GLOBAL(g_wound_is_a_trap);
KV_GLOBAL(g_wound_is_a_tech);
KV_GLOBAL(g_ability_discovered);
KV_GLOBAL(g_speech_bubble_curve);
KV_GLOBAL(g_cc_red);
KV_GLOBAL(g_cc_lt_green);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_cc_connect_lt);
KV_GLOBAL(g_cc_tech_lt);
KV_GLOBAL(g_cc_trap_lt);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(selected);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(fill_time);
KV_VARIABLE(fill_dir);
KV_VARIABLE(max_fill_time);
KV_VARIABLE(damage_time);
KV_VARIABLE(buff_time);
KV_VARIABLE(heal_time);
KV_VARIABLE(click_time);
KV_VARIABLE(max_click_time);
KV_VARIABLE(ability_pip_time);
KV_VARIABLE(ability_pip_speed);
KV_VARIABLE(_icon_color);
KV_VARIABLE(_border_color);
KV_VARIABLE(highlight_glow_timer);
KV_VARIABLE(battle_wound_glow_time);
KV_VARIABLE(trap_visual_active);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(merge_color);
KV_FUNCTION(animcurve_channel_evaluate);

KV_DECLARE_SCRIPT(font_set);

using ksl::Value;
using namespace battle;

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kDimName = Rgb(87, 87, 120);
constexpr uint32_t kDimIcon = Rgb(155, 156, 197);
constexpr uint32_t kDamageBorder = Rgb(159, 40, 50);
constexpr uint32_t kMixedBorder = Rgb(30, 90, 255);
constexpr uint32_t kDimConnect = Rgb(175, 105, 191);
constexpr uint32_t kDimNumber = Rgb(76, 76, 76);
constexpr uint32_t kHighlightOrange = Rgb(191, 86, 34);

using namespace assets;
constexpr int32_t kCapBarSprite = 179;
constexpr int32_t kBarSprite = 53;
constexpr int32_t kFlashSprite = 753;
constexpr int32_t kSlideSprite = 115;
constexpr int32_t kFirstEndSprite = 308;
constexpr int32_t kBottomEndSprite = 413;
constexpr int32_t kEndSprite = 493;
constexpr int32_t kNumberSprite = 425;
constexpr int32_t kPipSprite = 90;

// The enemy attacks whose selection pulses as a warning.
constexpr int32_t kDangerousAttacks[] = {8, 20, 23, 28, 29, 34, 43, 51};

uint32_t Colour(ksl::Context& ksl, const ksl::Name& global) { return uint32_t(ksl.global[global].Get().Int()); }

// What one frame's drawing of the row works from.
struct Row {
  double x = 0, y = 0;
  int32_t side = 0, type = 0;
  bool bottom = false;  // the column's last slot
  double dir = 1;
  double rowX = 0;
  bool dim = false, connect = false, trap = false, tech = false, mixed = false, lit = false;
  double slide = 0;
  Value attack;
};

Row Measure(ksl::Context& ksl) {
  auto& s = ksl.self;
  Row r;
  r.x = s[v_x].Get().Real();
  r.y = s[v_y].Get().Real();
  r.side = Index(s[v_alignment].Get());
  r.type = Index(s[v_type].Get());
  r.bottom = At(ksl.global[v_g_attack_number].Get(), r.side) == Value(r.type);
  r.dir = r.side == kHero ? 1 : -1;
  r.rowX = r.x - 2;
  r.dim = s[v_fill_time].Get() < s[v_max_fill_time].Get() - Value(3);
  r.connect = Cell(ksl, v_g_wound_should_connect, r.side, r.type).Truth();
  r.trap = Cell(ksl, v_g_wound_is_a_trap, r.side, r.type).Truth();
  r.tech = Cell(ksl, v_g_wound_is_a_tech, r.side, r.type).Truth();
  r.mixed = int(r.connect) + int(r.trap) + int(r.tech) >= 2;
  r.attack = Cell(ksl, v_g_wound_id, r.side, r.type);
  if ((s[v_mouseover].Get().Truth() && r.side == kHero) || s[v_selected].Get().Truth()) {
    r.slide = std::floor(s[v_mouseover_time].Get().Real() / 2);
    r.rowX += (r.slide + 1) * r.dir;  // the hero's row slides right, the enemy's left
    r.lit = true;
    SetMarqueeSelect(ksl, r.side, r.type - 1);
  }
  return r;
}

// The row's colours: a damage or buff flash, out of reach, or the attack kind's frame.
void Colours(ksl::Context& ksl, const Row& r, uint32_t& name, uint32_t& icon, uint32_t& border) {
  auto& s = ksl.self;
  name = kDimName;
  if (s[v_damage_time].Get() != Value(0)) {
    name = icon = Colour(ksl, v_g_cc_red);
    border = kDamageBorder;
  } else if (s[v_buff_time].Get() != Value(0)) {
    name = icon = border = Colour(ksl, v_g_cc_lt_green);
  } else if (r.dim) {
    icon = kDimIcon;
    border = kDimName;
  } else {
    icon = kWhite;
    border = r.mixed     ? kMixedBorder
             : r.connect ? Colour(ksl, v_g_cc_connect_lt)
             : r.tech    ? Colour(ksl, v_g_cc_tech_lt)
                         : Colour(ksl, v_g_cc_trap_lt);
  }
}

// The attack's frame (two mirrored halves for an attack of mixed kinds) and its icon.
void FrameAndIcon(ksl::Context& ksl, const Row& r, double fx, double fy, uint32_t icon, uint32_t border) {
  if (!r.mixed || r.dim) {
    ksl::DrawSpriteExt(ksl, kSprAttackFrame, 0, fx, fy, 1, 1, 0, border, 1);
  } else {
    const uint32_t connect = Colour(ksl, v_g_cc_connect_lt);
    ksl::DrawSpriteExt(ksl, kSprHalfAttackFrame, 0, fx, fy, 1, 1, 0, r.tech ? Colour(ksl, v_g_cc_tech_lt) : connect, 1);
    ksl::DrawSpriteExt(ksl, kSprHalfAttackFrame, 0, fx + 20, fy, -1, 1, 0,
                       r.connect && r.tech ? connect : Colour(ksl, v_g_cc_trap_lt), 1);
  }
  // An empty slot (no attack loaded yet) shows the first icon.
  const double attack = r.attack.IsUndefined() ? 0 : r.attack.Real();
  ksl::DrawSpriteExt(ksl, kSprAttackIcons, attack, fx + 3, fy + 3, 1, 1, 0, icon, 1);
}

// The reach bar, a 4-pixel strip at the column's outer edge, and its advance.
void ReachBar(ksl::Context& ksl, const Row& r, double fx, double fy) {
  auto& s = ksl.self;
  const double fill = s[v_fill_time].Get().Real();
  if (fill == 0) return;
  const bool cap = r.type == 0;
  const double frame = std::floor(fill / 3);
  if (s[v_damage_time].Get() == Value(0) && s[v_heal_time].Get() == Value(0) && s[v_fill_dir].Get() == Value(1) &&
      fill > 8 && fill < 15 && !cap) {
    ksl::DrawSprite(ksl, kFlashSprite, frame - 3, fx, fy);  // a slot coming into reach
  }
  const double trim = r.bottom ? 3 : 0;
  const double drop = cap ? 12 : 0;
  ksl::DrawSpritePart(ksl, cap ? kCapBarSprite : kBarSprite, frame, 0, 0, 4, 17 - trim, r.x - 8 + 73 * r.side, r.y + drop);
  if (s[v_fill_time].Get() < s[v_max_fill_time].Get()) s[v_fill_time] += s[v_fill_dir].Get();
}

// The hover slide, with an additive second pass while the controller makes the hero's column glow.
void HoverSlide(ksl::Context& ksl, const Row& r) {
  const Value glow = FirstField(ksl, kObjControl, v_battle_wound_glow_time);
  const int32_t passes = r.side == kHero && !glow.IsUndefined() && glow != Value(0) ? 2 : 1;
  const int32_t end = r.type == 1 ? kFirstEndSprite : r.bottom ? kBottomEndSprite : kEndSprite;
  for (int32_t pass = 0; pass < passes; ++pass) {
    if (pass == 1) ksl.Call(f_gpu_set_blendmode, 1);
    ksl::DrawSpriteExt(ksl, kSlideSprite, r.slide, r.x - 7 + 75 * r.side, r.y - 1, r.dir, 1, 0, kWhite, 1);
    ksl::DrawSpriteExt(ksl, end, r.slide, r.x + 61 - 61 * r.side, r.y - 4, r.dir, 1, 0, kWhite, 1);
  }
  if (passes == 2) ksl.Call(f_gpu_set_blendmode, 0);
}

void ClickFlash(ksl::Context& ksl, double fx, double fy) {
  auto& s = ksl.self;
  if (s[v_click_time].Get() == Value(0)) return;
  ksl::DrawSprite(ksl, kFlashSprite, std::floor(s[v_click_time].Get().Real() / 4), fx, fy);
  s[v_click_time] += 1;
  if (s[v_click_time].Get() >= s[v_max_click_time].Get()) s[v_click_time] = 0;
}

// The enemy's selected attack: a dangerous one pulses between orange and yellow, a trap lights
// the battle's trap visual. Any other row's pulse restarts.
double TextColour(ksl::Context& ksl, const Row& r) {
  auto& s = ksl.self;
  if (r.side != kEnemy || !s[v_selected].Get().Truth()) {
    s[v_highlight_glow_timer] = 0;
    return kWhite;
  }
  double colour = kWhite;
  for (int32_t id : kDangerousAttacks) {
    if (r.attack != Value(id)) continue;
    s[v_highlight_glow_timer] += 1;
    const double amount = std::fmin(1, 0.75 + 0.5 * std::sin(s[v_highlight_glow_timer].Get().Real() / 4));
    colour = ksl.Call(f_merge_color, double(kHighlightOrange), ksl.global[v_g_cc_yellow].Get(), amount).Real();
  }
  if (!ksl.global[v_g_paused].Get().Truth() && r.trap) {
    ksl.With(kObjBattle, [&] { ksl.self[v_trap_visual_active] = true; });
  }
  return colour;
}

// The pip over an enemy attack not yet discovered; its shrinking, once a hover starts it, ends in
// the discovery.
void DiscoveryPip(ksl::Context& ksl, const Row& r) {
  auto& s = ksl.self;
  if (r.side != kEnemy || r.attack.IsUndefined()) return;
  const int32_t attack = r.attack.Int();
  if (At(ksl.global[v_g_ability_discovered].Get(), attack).Truth()) return;
  const double scale =
      ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_speech_bubble_curve].Get(), s[v_ability_pip_time].Get())
          .Real();
  if (s[v_ability_pip_time].Get() < Value(1)) {
    s[v_ability_pip_time] -= s[v_ability_pip_speed].Get();
    if (s[v_ability_pip_time].Get() == Value(0)) ksl.global[v_g_ability_discovered][attack] = true;
  }
  const double selected = s[v_selected].Get().Truth() ? 1 : 0;
  ksl::DrawSpriteExt(ksl, kPipSprite, 0, r.x - 5 - 2 * selected, r.y + 7, scale, scale, 0, kWhite, 1);
}

}  // namespace

KV_OBJECT_EVENT(obj_wound_btn, Draw, 0) {
  if (!ksl.global[v_g_battle_ui_visible].Get().Truth()) return;
  ksl.Call(ksl_Script_font_set, 5);
  const Row r = Measure(ksl);
  auto& s = ksl.self;
  uint32_t name = 0, icon = 0, border = 0;
  Colours(ksl, r, name, icon, border);
  s[v__icon_color] = double(icon);
  s[v__border_color] = double(border);
  const double fx = r.rowX + 45 * r.side, fy = r.y - 1;
  if (r.type != 0) FrameAndIcon(ksl, r, fx, fy, icon, border);
  ReachBar(ksl, r, fx, fy);
  if (r.type == 0) return;  // the cap shows its reach bar only
  if (r.lit) HoverSlide(ksl, r);
  if (r.connect) ksl::DrawSpriteExt(ksl, kSprConnectSign, 0, fx + 20, fy, 1, 1, 0, r.dim ? kDimConnect : Colour(ksl, v_g_cc_connect_lt), 1);
  ClickFlash(ksl, fx, fy);
  // The name and number blink off at the start of a damage flash.
  const Value damage = s[v_damage_time].Get();
  if (damage != Value(0) && damage < Value(6)) return;
  WoundName row;
  row.side = r.side;
  row.type = r.type;
  row.bottom = r.bottom;
  row.lit = r.lit;
  row.bright = s[v_fill_time].Get() > Value(8) && damage == Value(0) && s[v_buff_time].Get() == Value(0);
  row.textX = r.rowX + 23 + 20 * r.side;
  row.y = r.y;
  row.mouseoverTime = s[v_mouseover_time].Get().Real();
  row.nameColour = name;
  row.textColour = TextColour(ksl, r);
  DrawWoundName(ksl, row);
  ksl::DrawSpriteExt(ksl, kNumberSprite, r.type, r.side == kEnemy ? r.x + 65 : r.x - 15, r.y, 1, 1, 0,
                     r.dim ? kDimNumber : kWhite, 1);
  DiscoveryPip(ksl, r);
}
