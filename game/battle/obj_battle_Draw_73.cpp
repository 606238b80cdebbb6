// obj_battle, Draw End: the battle's head-up display over everything of the Draw events: the
// highlight dots, both sides' passives showcases, the attack banner, the damage and buff numbers
// and the finale explosion. Each element keeps its animation in the battle's variables; other
// code only starts one, and each Draw End is one step of every element.
#include <algorithm>
#include <cmath>

#include "game/battle/BattleDraw.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

// Draws the display in one fixed order, so later elements cover earlier ones: dots, enemy card,
// countdown, player card, banner, numbers, explosion. The dots, banner and explosion are small
// state machines kept in the battle's variables, where a counter outside its running range means
// idle. Each call paints from the current counter and then moves it on, so skipping a call freezes
// the animation instead of losing it. The attack banner also reads the wound buttons, once, on its
// first step.
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(DIP_battle_hud_qol);
KV_GLOBAL(g_wound_id);
KV_GLOBAL(g_wound_should_connect);
KV_GLOBAL(g_wound_is_a_trap);
KV_GLOBAL(g_wound_is_a_tech);
KV_GLOBAL(g_cc_tech_lt);
KV_GLOBAL(g_cc_connect_lt);
KV_GLOBAL(g_cc_trap_lt);
KV_VARIABLE(hidots_enabled);
KV_VARIABLE(hidots_x1);
KV_VARIABLE(hidots_y1);
KV_VARIABLE(hidots_x2);
KV_VARIABLE(hidots_y2);
KV_VARIABLE(hidots_time);
KV_VARIABLE(hud_passives_display);
KV_VARIABLE(hud_player_passives_display);
KV_VARIABLE(hud_passives_countdown);
KV_VARIABLE(hud_attack_id);
KV_VARIABLE(hud_attack_side);
KV_VARIABLE(hud_attack_string);
KV_VARIABLE(hud_attack_time);
KV_VARIABLE(hud_attack_dur);
KV_VARIABLE(hud_attack_xshift);
KV_VARIABLE(hud_wound_border_color);
KV_VARIABLE(hud_wound_icon_color);
KV_VARIABLE(_connect);
KV_VARIABLE(_trap);
KV_VARIABLE(_tech);
KV_VARIABLE(_mix);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(_border_color);
KV_VARIABLE(finale_explosion_frame);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_text);

KV_DECLARE_SCRIPT(font_set);

using ksl::Value;
using namespace battle_draw;

namespace {

using namespace assets;
constexpr int32_t kSprDot = 1041;
constexpr int32_t kSprFinaleExplosion = 985;

// Six dots travel along the line, a sixth apart, each back at the start after reaching the end.
void HighlightDots(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (Exists(ksl, kObjIngameMenu) || !s[v_hidots_enabled].Get().Truth()) {
    // Parked at -1 because the increment below comes before the first use: the next run starts at
    // time 0, with dot i exactly i/6 along the line.
    s[v_hidots_time] = -1;
    return;
  }
  s[v_hidots_time] = Num(s[v_hidots_time]) + 1;
  const double time = Num(s[v_hidots_time]);
  const double x1 = Num(s[v_hidots_x1]), y1 = Num(s[v_hidots_y1]);
  const double x2 = Num(s[v_hidots_x2]), y2 = Num(s[v_hidots_y2]);
  SetBlend(ksl, 1);
  for (int32_t i = 0; i < 6; ++i) {
    // Time adds 0.1 of a sixth per step, so a full trip takes 60 steps. At time 30, dot 0 is
    // halfway (3/6), while dot 3 has wrapped from 6 back to 0.
    const double t = std::clamp(std::fmod(0.1 * time + i, 6) / 6, 0.0, 1.0);
    const double x = std::round((1 - t) * x1 + t * x2), y = std::round((1 - t) * y1 + t * y2);
    SpriteExt(ksl, kSprDot, i == 0 ? 1 : 0, x, y, 1, 1, 0, kWhite, i == 0 ? 1 : 0.75);
  }
  SetBlend(ksl, 0);
}

// The announced attack's kinds, from the wound button that holds it (the last one decides).
void ReadAttackKinds(ksl::Context& ksl) {
  KVObjectBase* battle = ksl.self.Object();
  // Inside the With below, self is the button, so the battle's own variables are reached through
  // this scope.
  const ksl::Scope b(battle);
  b[v_hud_attack_xshift] = -100;
  // Cleared first, so that an attack no button holds doesn't inherit the previous one's kinds.
  b[v__connect] = b[v__trap] = b[v__tech] = b[v__mix] = false;
  const Value side = b[v_hud_attack_side].Get();
  const Value id = b[v_hud_attack_id].Get();
  ksl.With(battle::kObjWoundBtn, [&] {
    const Value alignment = ksl.self[v_alignment].Get();
    if (alignment != side) return;
    const int32_t a = alignment.Int(), slot = ksl.self[v_type].Get().Int();
    if (battle::Cell(ksl, v_g_wound_id, a, slot) != id) return;
    b[v_hud_wound_border_color] = ksl.self[v__border_color].Get();
    const bool connect = battle::Cell(ksl, v_g_wound_should_connect, a, slot).Truth();
    const bool trap = battle::Cell(ksl, v_g_wound_is_a_trap, a, slot).Truth();
    const bool tech = battle::Cell(ksl, v_g_wound_is_a_tech, a, slot).Truth();
    b[v__connect] = connect;
    b[v__trap] = trap;
    b[v__tech] = tech;
    // True when at least two of the three kinds hold; PaintBanner then splits the frame into two
    // colours.
    b[v__mix] = (connect && trap) || (connect && tech) || (trap && tech);
  });
  b[v_hud_wound_icon_color] = double(kWhite);
}

// The right-hand banner mirrors the left one: at shift 0 the left is drawn from x 80 and the right
// is flipped from x 400, and a negative shift moves either towards its own screen edge. The icon
// and text aren't flipped, hence their separate offsets.
void PaintBanner(ksl::Context& ksl) {
  auto& s = ksl.self;
  const bool right = s[v_hud_attack_side].Get() == Value(1);
  const double shift = Num(s[v_hud_attack_xshift]);
  const double x = right ? 400 - 80 - shift : 80 + shift;
  const double y = 80;
  SpriteExt(ksl, kSprAttackBanner, 0, right ? x + 80 : x, y, right ? -1 : 1, 1, 0, kWhite, 1);
  const double bx = right ? x + 80 - 24 : x + 3, by = y + 3;
  if (s[v__mix].Get().Truth()) {
    const bool connect = s[v__connect].Get().Truth(), tech = s[v__tech].Get().Truth();
    // Only two colours fit, picked in the order tech, connect, trap. Tech with trap gives those
    // two, connect with trap likewise, and when all three hold, trap is left out.
    const Value first = ksl.global[tech ? v_g_cc_tech_lt : v_g_cc_connect_lt].Get();
    const Value second = ksl.global[connect && tech ? v_g_cc_connect_lt : v_g_cc_trap_lt].Get();
    SpriteExt(ksl, kSprHalfAttackFrame, 0, bx, by, 1, 1, 0, uint32_t(first.Real()), 1);
    SpriteExt(ksl, kSprHalfAttackFrame, 0, bx + 20, by, -1, 1, 0, uint32_t(second.Real()), 1);
  } else {
    SpriteExt(ksl, kSprAttackFrame, 0, bx, by, 1, 1, 0, uint32_t(Num(s[v_hud_wound_border_color])), 1);
  }
  SpriteExt(ksl, kSprAttackIcons, Num(s[v_hud_attack_id]), bx + 3, by + 3, 1, 1, 0,
            uint32_t(Num(s[v_hud_wound_icon_color])), 1);
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl.Call(f_draw_set_halign, 1);
  ksl.Call(f_draw_set_colour, double(kWhite));
  ksl.Call(f_draw_text, x + (right ? 31 : 49), y + 5, s[v_hud_attack_string].Get());
  // Alignment is a draw setting that outlasts this call, so it is put back for whatever text is
  // drawn next.
  ksl.Call(f_draw_set_halign, 0);
}

// The banner eases in from its side, stays, and accelerates off; its motion runs even while it
// is not painted.
void AttackBanner(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!(Num(s[v_hud_attack_id]) >= 0 && Num(s[v_hud_attack_time]) > 0)) return;
  // Must run before the shift is updated, since it sets the starting -100; the first painted step
  // of a long banner is therefore at -80.
  if (Num(s[v_hud_attack_time]) == 1) ReadAttackKinds(ksl);
  const double shift = Num(s[v_hud_attack_xshift]);
  // Easing in multiplies by 0.8, so the shift nears 0 but stays negative; the exit needs that,
  // because subtracting the absolute value doubles a negative shift and would leave 0 unmoved.
  // With a duration of 120, 90 easing steps leave about -0.0000002, and 30 doublings carry it to
  // about -204.
  s[v_hud_attack_xshift] =
      Num(s[v_hud_attack_time]) > Num(s[v_hud_attack_dur]) - 30 ? shift - std::fabs(shift) : shift * 0.8;
  if (ksl.global[v_g_battle_ui_visible].Get().Truth() && ksl.global[v_DIP_battle_hud_qol].Get().Truth()) {
    PaintBanner(ksl);
  }
  s[v_hud_attack_time] = Num(s[v_hud_attack_time]) + 1;
  // Steps 1 to the duration inclusive are played, then both variables return to idle.
  if (Num(s[v_hud_attack_time]) > Num(s[v_hud_attack_dur])) {
    s[v_hud_attack_time] = 0;
    s[v_hud_attack_id] = -1;
  }
}

// Plays 5 frames every 18 steps. Past the last frame the counter stays beyond the sprite's count,
// so nothing more is drawn until it is set back.
void FinaleExplosion(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double frame = Num(s[v_finale_explosion_frame]);
  if (!(frame > -1 && frame < ksl.Call(f_sprite_get_number, kSprFinaleExplosion).Real())) return;
  const Scroll at = ReadScroll(ksl);
  Sprite(ksl, kSprFinaleExplosion, std::floor(frame), at.x, at.y);
  s[v_finale_explosion_frame] = frame + 0.2777777777777778;
}

// Takes the name of one side's display flag; the countdown is shared, so a positive value holds
// back both cards.
bool ShowcaseOpen(ksl::Context& ksl, const ksl::Name& display) {
  auto& s = ksl.self;
  return ksl.global[v_g_battle_ui_visible].Get().Truth() && s[display].Get().Truth() &&
         Num(s[v_hud_passives_countdown]) <= 0 && !Exists(ksl, kObjIngameMenu);
}

}  // namespace

KV_OBJECT_EVENT(obj_battle, Draw, 73) {
  if (!BattleSetUp(ksl)) return;
  HighlightDots(ksl);
  if (ShowcaseOpen(ksl, v_hud_passives_display)) EnemyPassiveCard(ksl);
  if (Num(ksl.self[v_hud_passives_countdown]) > 0) PassivesCountdown(ksl);
  // Tested after PassivesCountdown, so it sees the countdown as that call left it, unlike the
  // enemy's card.
  if (ShowcaseOpen(ksl, v_hud_player_passives_display)) PlayerPassiveCard(ksl);
  AttackBanner(ksl);
  DamageNumber(ksl, 0);
  DamageNumber(ksl, 1);
  BuffNumber(ksl, 0);
  BuffNumber(ksl, 1);
  FinaleExplosion(ksl);
}
