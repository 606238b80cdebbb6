// obj_battle, Draw: the two combatants (the enemy, then the hero over it) with their hit shake,
// flash, shadow, gem shader, buff glow, fright layers and trap, then the scene's foreground, the
// battle's own head-up items, the finale's letterbox bars and the highlight circle. A combatant
// is painted plainly, with a banded glow while a buff or debuff lands on it, or, for the hero,
// sliding out and in while the player switches characters.
#include <algorithm>
#include <cmath>

#include "game/battle/BattleDraw.h"

KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_battle_ui_visible);
KV_VARIABLE(current_state);
KV_VARIABLE(shake_str);
KV_VARIABLE(shake_time);
KV_VARIABLE(shake_time_max);
KV_VARIABLE(buff_used);
KV_VARIABLE(player_shadow_mult);
KV_VARIABLE(enemy_shadow_mult);
KV_VARIABLE(fright_triggered);
KV_VARIABLE(player_ailment_a);
KV_VARIABLE(char_x_offset);
KV_VARIABLE(char_x_offset_def);
KV_VARIABLE(char_x_lerp_rate);
KV_VARIABLE(prev_selected_char);
KV_VARIABLE(_name);
KV_VARIABLE(buf_alpha);
KV_VARIABLE(buf_timer);
KV_VARIABLE(buf_caster);
KV_VARIABLE(buf_debuff);
KV_VARIABLE(buf_col);
KV_VARIABLE(buf_col2);
KV_VARIABLE(room);
KV_VARIABLE(fg_mode);
KV_VARIABLE(fg_is_drawing);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(sprite_get_xoffset);
KV_FUNCTION(sprite_get_yoffset);
KV_FUNCTION(draw_sprite_part_ext);
KV_FUNCTION(shader_reset);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(get_charater_sprite);
KV_DECLARE_SCRIPT(get_shadow_yshift);
KV_DECLARE_SCRIPT(set_gem_shader);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(draw_hero_gem);
KV_DECLARE_SCRIPT(draw_attack_fx);
KV_DECLARE_SCRIPT(draw_ailment_fx);
KV_DECLARE_SCRIPT(get_sec);

using ksl::Value;
using namespace battle_draw;

namespace {

constexpr int32_t kFrightAilment = 26;
constexpr const char* kHeroes[] = {"fleet", "hamir", "slade", "artemis"};

bool Near(double a, double b) { return std::fabs(a - b) < 0.00001; }

// The hit shake: a recoil that dies out over shake_time_max frames, the enemy's to the right.
double Shake(ksl::Context& ksl, int32_t i) {
  auto& s = ksl.self;
  const double strength = Num(s[v_shake_str]);
  const double left = Num(s[v_shake_time][i]);
  if (!(strength > 0 && left > -1)) return 0;
  const double length = Num(s[v_shake_time_max]);
  const double amplitude = strength * (left / length);
  double offset = amplitude * (std::cos(-3 * (length - left)) - 1);
  if (i == battle::kEnemy) offset = -offset;
  s[v_shake_time][i] = left - 1;
  return offset;
}

// The flash of a hurt, dying or buffed combatant on its first three frame positions.
double Flash(ksl::Context& ksl, const Pass& p) {
  if (!(Is(p.state, "_hurt") || Is(p.state, "_death") || ksl.self[v_buff_used][p.i].Get().Truth())) return 1;
  if (Near(p.frame, 0)) return 0;
  if (Near(p.frame, 1)) return 0.3;
  if (Near(p.frame, 2)) return 0.5;
  return 1;
}

// The shadow fades while its combatant dies (the chest's never does).
double ShadowAlpha(ksl::Context& ksl, const Pass& p) {
  ksl::Member mult = ksl.self[p.i == battle::kHero ? v_player_shadow_mult : v_enemy_shadow_mult];
  const bool fades = Is(p.state, "_death") && !(p.i == battle::kEnemy && Is(p.name, "chest"));
  if (!fades) {
    mult = 1;
    return 0.4;
  }
  const double m = Num(mult);
  if (m > 0.8) {
    mult = m - 0.005;
  } else if (m > 0) {
    mult = m - 0.02;
  }
  return Num(mult) * 0.4;
}

// The hero's fright fades in and out; answers the ailment number (-1: none).
int32_t Fright(ksl::Context& ksl, const Pass& p) {
  if (p.i != battle::kHero) return -1;
  auto& s = ksl.self;
  const bool frightened = s[v_fright_triggered].Get().Truth();
  s[v_player_ailment_a] = std::clamp(Num(s[v_player_ailment_a]) + (frightened ? 0.05 : -0.05), 0.0, 1.0);
  return frightened ? kFrightAilment : -1;
}

void Ailment(ksl::Context& ksl, int32_t ailment, int32_t layer) {
  if (ailment > -1) ksl.Call(ksl_Script_draw_ailment_fx, 21, 166, 166, layer, ksl.self[v_player_ailment_a].Get());
}

// Shadow (when the flag is set), body and, for the hero, the gem, of one sprite at x.
void Figure(ksl::Context& ksl, const Event& ev, const Pass& p, int32_t sprite, double x) {
  if (sprite < 0) return;
  if (ev.shadow) SpriteExt(ksl, sprite, p.frame, x, p.baseY + p.shadowOffset, p.xscale, -0.5, 0, kBlack, p.shadowAlpha);
  SpriteExt(ksl, sprite, p.frame, x, p.baseY, p.xscale, 1, 0, kWhite, 1);
  if (p.i == battle::kHero) ksl.Call(ksl_Script_draw_hero_gem, sprite, p.frame, x, p.baseY, p.xscale);
}

void Darken(ksl::Context& ksl, const Pass& p, int32_t sprite, double x, double alpha) {
  if (sprite >= 0 && alpha > 0) SpriteExt(ksl, sprite, p.frame, x, p.baseY, p.xscale, 1, 0, kBlack, alpha);
}

void PlainPath(ksl::Context& ksl, Event& ev, const Pass& p) {
  const bool greed = p.i == battle::kEnemy && Is(p.name, "greed");
  if (greed) GreedDeathBeforeShadow(ksl, ev, p);  // the pass restores the shadow flag after
  Figure(ksl, ev, p, p.sprite, p.bodyX);
  if (greed) GreedDeathAfterBody(ksl, ev, p);
}

// A flickering outline of horizontal bands that scroll with time, in one or two colours.
void GlowPath(ksl::Context& ksl, const Event& ev, const Pass& p, KVObjectBase* bg) {
  const ksl::Scope b(bg);
  const bool debuff = b[v_buf_debuff].Get().Truth();
  const double alpha = Num(b[v_buf_alpha]);
  if (p.sprite >= 0) {
    const Value seconds = ksl.Call(ksl_Script_get_sec);  // undefined while the clock is a stand-in
    double t = seconds.IsUndefined() ? 0 : seconds.Real();
    if (debuff) t = -t;
    const double w = ksl.Call(f_sprite_get_width, p.sprite).Real();
    const double h = ksl.Call(f_sprite_get_height, p.sprite).Real();
    const double rowX = p.bodyX - ksl.Call(f_sprite_get_xoffset, p.sprite).Real();
    const double top = p.baseY - ksl.Call(f_sprite_get_yoffset, p.sprite).Real();
    const double col = Num(b[v_buf_col]), col2 = Num(b[v_buf_col2]);
    constexpr double kAround[4][2] = {{0, -2}, {0, 2}, {-2, 0}, {2, 0}};
    SetBlend(ksl, 1);
    for (int32_t r = 0; r < int32_t(h); ++r) {
      const double a = std::round(alpha * (0.5 + 0.5 * std::sin(0.1 * r + 20 * t)) * 3) / 3;
      const double colour = col2 > 0 && std::sin(0.1 * r + 20 * t / 8) > 0 ? col2 : col;
      for (const auto& d : kAround) {
        for (int32_t twice = 0; twice < 2; ++twice) {
          ksl.Call(f_draw_sprite_part_ext, p.sprite, p.frame, 0, r, w, 1, rowX + d[0], top + r + d[1], p.xscale, 1,
                   colour, a);
        }
      }
    }
    SetBlend(ksl, 0);
  }
  Figure(ksl, ev, p, p.sprite, p.bodyX);
  if (debuff) Darken(ksl, p, p.sprite, p.bodyX, 0.5 * alpha);
}

// The leaving hero darkens toward x 0 while the arriving one brightens into its place.
void SwitchSlide(ksl::Context& ksl, const Event& ev, const Pass& p) {
  auto& s = ksl.self;
  const int32_t leaving = std::clamp(s[v_prev_selected_char].Get().Int(), 0, 3);
  s[v__name] = kHeroes[leaving];
  const int32_t old = CombatantSprite(ksl, s[v__name].Get(), "_idle_1");
  const double offset = Num(s[v_char_x_offset]);
  const double full = Num(s[v_char_x_offset_def]);
  Figure(ksl, ev, p, old, offset);
  Darken(ksl, p, old, offset, 1 - offset / full);
  const double x = p.bodyX - offset;
  Figure(ksl, ev, p, p.sprite, x);
  Darken(ksl, p, p.sprite, x, offset / full);
  s[v_char_x_offset] = offset / Num(s[v_char_x_lerp_rate]);
}

// Whether the combatant glows this pass (the glow's timer runs once per pass while it shows).
bool Glows(KVObjectBase* bg, int32_t i) {
  if (bg == nullptr) return false;
  const ksl::Scope b(bg);
  if (!(Num(b[v_buf_alpha]) > 0)) return false;
  b[v_buf_timer] = Num(b[v_buf_timer]) + 1;
  Value target = b[v_buf_caster].Get();
  if (b[v_buf_debuff].Get().Truth()) target = !target.Truth();
  return target == Value(i);
}

void CombatantPass(ksl::Context& ksl, Event& ev, int32_t i) {
  auto& s = ksl.self;
  Pass p;
  p.i = i;
  p.name = ksl.global[v_g_character_name][i].Get();
  p.state = s[v_current_state][i].Get();
  p.sprite = ksl.Call(ksl_Script_get_charater_sprite, i).Int();
  if (p.sprite < 0) CombatantSprite(ksl, p.name, p.state);  // reports the missing picture once
  p.frame = FramePosition(ksl, i, p.name, p.state);
  const double shake = Shake(ksl, i);
  p.baseX = 240 - ev.scroll.x + shake;
  p.baseY = 215 - ev.scroll.y;
  p.flash = Flash(ksl, p);
  StageBeforeShadow(ksl, ev, p);
  if (i == battle::kEnemy && Is(p.name, "fleet")) p.xscale = -1;
  const bool shadow = ev.shadow;
  p.shadowOffset = ksl.Call(ksl_Script_get_shadow_yshift, p.name, ev.scroll.y).Real();
  StageGreedsPlace(ksl, ev, p);
  KohlerRearOverlay(ksl, p);
  p.shadowAlpha = ShadowAlpha(ksl, p);
  ksl.Call(ksl_Script_set_gem_shader, p.flash, ksl.Call(ksl_Script_get_gem));
  p.bodyX = p.baseX + p.offsetX;
  KVObjectBase* bg = First(ksl, battle::kObjBg);
  const bool glows = Glows(bg, i);
  const Trap trap = PlaceTrap(ksl, p);
  const int32_t ailment = Fright(ksl, p);
  Ailment(ksl, ailment, 0);
  DrawTrapHalf(ksl, trap, false);
  if (glows) {
    GlowPath(ksl, ev, p, bg);
  } else if (i == battle::kHero && Num(s[v_char_x_offset]) != 0) {
    SwitchSlide(ksl, ev, p);
  } else {
    PlainPath(ksl, ev, p);
  }
  Ailment(ksl, ailment, 1);
  DrawTrapHalf(ksl, trap, true);
  ev.shadow = shadow;
  ksl.Call(f_shader_reset);
  KohlerFrontOverlays(ksl, p);
}

// The scene's foreground over the combatants, on every background that has one here.
void Foreground(ksl::Context& ksl) {
  if (ksl::BuiltInVariable(v_room) != Value(battle::kRoomBattle)) return;
  ksl.With(battle::kObjBg, [&] {
    if (!ksl.self[v_fg_mode].Get().Truth()) return;
    ksl.self[v_fg_is_drawing] = true;
    ksl.Call(f_event_user, 14);
    ksl.self[v_fg_is_drawing] = false;
  });
}

}  // namespace

KV_OBJECT_EVENT(obj_battle, Draw, 0) {
  if (!BattleSetUp(ksl)) return;
  Event ev;
  ev.scroll = ReadScroll(ksl);
  // The tutorial's opening story: the two combatants stand facing each other, but nothing of the
  // fight's interface shows until the lesson brings it in.
  if (ksl.global[v_g_tutorial_progression].Get() == Value(1)) {
    CombatantPass(ksl, ev, battle::kEnemy);
    CombatantPass(ksl, ev, battle::kHero);
    Foreground(ksl);
    return;
  }
  if (Is(ksl.global[v_g_character_name][battle::kEnemy].Get(), "kohler")) ksl.Call(ksl_Script_draw_attack_fx);
  CombatantPass(ksl, ev, battle::kEnemy);
  CombatantPass(ksl, ev, battle::kHero);
  Foreground(ksl);
  if (ksl.global[v_g_battle_ui_visible].Get().Truth()) ChallengeItemsAndPlates(ksl);
  FinaleBars(ksl);
  HighlightCircle(ksl);
}
