// The battle's floating numbers: the damage number, which jumps out of its anchor, falls under
// gravity and bounces to rest (a miss, dodge or parry shows its word instead and does not
// drift), and the buff number, which announces a statistic's change with its icon and eases in,
// one queued record at a time per side.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/battle/BattleDraw.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Both numbers are stepped and painted once per call, and the calling instance's arrays, indexed
// by side, hold what lasts between calls. DamageNumber runs from a frame counter: at 1 StartDamage
// sets text and speeds, then each call moves, paints and counts until the duration is passed.
// BuffNumber runs from a tween and a queue: a tween of 0 starts the front record, and reaching 1
// removes it. The painters subtract the background's x from their screen places.
KV_GLOBAL(DIP_battle_hud_qol);
KV_GLOBAL(draft);
KV_GLOBAL(attack_result);
KV_GLOBAL(g_cc_orange);
KV_GLOBAL(g_cc_red);
KV_GLOBAL(g_cc_green);
KV_GLOBAL(g_cc_blue);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_cc_connect_lt);
KV_VARIABLE(hud_damage_val);
KV_VARIABLE(hud_damage_suffix);
KV_VARIABLE(hud_damage_string);
KV_VARIABLE(hud_damage_type);
KV_VARIABLE(hud_damage_time);
KV_VARIABLE(hud_damage_xshift);
KV_VARIABLE(hud_damage_yshift);
KV_VARIABLE(hud_damage_xsp);
KV_VARIABLE(hud_damage_ysp);
KV_VARIABLE(hud_damage_dur);
KV_VARIABLE(hud_damage_xsp_def);
KV_VARIABLE(hud_damage_ysp_def);
KV_VARIABLE(hud_damage_ysp_def_miss);
KV_VARIABLE(hud_damage_grav);
KV_VARIABLE(hud_damage_bounce);
KV_VARIABLE(hud_buff_left);
KV_VARIABLE(hud_buff_right);
KV_VARIABLE(hud_buff_tween);
KV_VARIABLE(hud_buff_ypush);
KV_VARIABLE(hud_buff_spd);
KV_VARIABLE(is_dice_VFX);
KV_VARIABLE(bg_x);
KV_VARIABLE(_stat);
KV_VARIABLE(_value);
KV_VARIABLE(_sign);
KV_FUNCTION(string);
KV_FUNCTION(string_width);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(array_length);
KV_FUNCTION(array_delete);
KV_FUNCTION(merge_color);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);

using ksl::Value;

namespace battle_draw {
namespace {

using namespace assets;
constexpr int32_t kTextMissed = 5526;
constexpr int32_t kTextParried = 5527;
constexpr int32_t kTextStatNine = 5817;
constexpr int32_t kTypeValue = 1;
constexpr int32_t kTypeWord = 2;

// Without a background instance the offset is 0. With bg_x at 12, the damage anchor at 180 is
// painted at 168.
double SceneX(ksl::Context& ksl) {
  KVObjectBase* bg = First(ksl, battle::kObjBg);
  return bg != nullptr ? Num(ksl::Scope(bg)[v_bg_x]) : 0;
}

// Four black copies of an icon one pixel left, right, up and down: its outline.
void IconOutline(ksl::Context& ksl, int32_t sprite, double x, double y) {
  constexpr double kAround[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& d : kAround) SpriteExt(ksl, sprite, 0, x + d[0], y + d[1], 1, 1, 0, kBlack, 1);
}

// Sets up plain damage first, then lets a word overwrite it. The suffix is left alone, so it has
// to be in place from elsewhere.
void StartDamage(ksl::Context& ksl, int32_t i) {
  auto& s = ksl.self;
  s[v_hud_damage_string][i] = Value("-") + ksl.Call(f_string, s[v_hud_damage_val][i].Get());
  s[v_hud_damage_type][i] = kTypeValue;
  s[v_hud_damage_xshift][i] = 0;
  s[v_hud_damage_yshift][i] = 0;
  const double xsp = Num(s[v_hud_damage_xsp_def]);
  // Side 0 drifts with the default speed's sign and side 1 against it, so one default serves both.
  s[v_hud_damage_xsp][i] = i == 0 ? xsp : -xsp;
  s[v_hud_damage_ysp][i] = s[v_hud_damage_ysp_def].Get();
  // In a draft the attack result is ignored and the value stays.
  if (!ksl.global[v_draft].Get().Truth()) {
    const Value result = ksl.global[v_attack_result].Get();
    // -1 stands for an ordinary result and keeps the "-value" text.
    const int32_t word = Is(result, "_miss") || Is(result, "_dodge") ? kTextMissed
                         : Is(result, "_parry")                      ? kTextParried
                                                                     : -1;
    if (word >= 0) {
      s[v_hud_damage_string][i] = ksl.Call(ksl_Script_gtxt, word);
      s[v_hud_damage_type][i] = kTypeWord;
    }
  }
  if (s[v_hud_damage_type][i].Get() == Value(kTypeWord)) {
    s[v_hud_damage_xsp][i] = 0;
    s[v_hud_damage_ysp][i] = s[v_hud_damage_ysp_def_miss].Get();
  }
}

void PaintDamage(ksl::Context& ksl, int32_t i) {
  auto& s = ksl.self;
  // Index 0 is anchored at 300 here, but BuffNumber puts its index 0 at 168, so the two indices do
  // not mean the same half of the screen.
  double x = (i == 1 ? 180 : 300) - SceneX(ksl) + Num(s[v_hud_damage_xshift][i]);
  const double y = 214 + Num(s[v_hud_damage_yshift][i]);
  if (s[v_hud_damage_type][i].Get() == Value(kTypeValue)) {
    IconOutline(ksl, kSprDamageIcon, x, y - 4);
    Sprite(ksl, kSprDamageIcon, 0, x, y - 4);
    // Moves the text alone, since the icon is already painted.
    x -= 2;
  }
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl.Call(f_draw_set_halign, 1);
  ksl::DrawFloating(true);
  ksl.Call(ksl_Script_draw_text_outline, x, y, 0, double(kWhite), s[v_hud_damage_string][i].Get());
  // Back to left alignment before the suffix, which starts at x + 24 instead of being centred
  // there.
  ksl.Call(f_draw_set_halign, 0);
  const Value suffix = s[v_hud_damage_suffix][i].Get();
  if (!Is(suffix, "")) ksl.Call(ksl_Script_draw_text_outline, x + 24, y, 0, ksl.global[v_g_cc_orange].Get(), suffix);
  ksl::DrawFloating(false);
}

struct StatLook {
  int32_t sprite;  // -1: no icon
  uint32_t colour;
};

// The default shares stat 4's icon but is white. A new stat also needs its text at index 1 + stat,
// where PaintBuff looks it up.
StatLook LookOf(ksl::Context& ksl, int32_t stat) {
  const auto colour = [&](const ksl::Name& global) { return uint32_t(Num(ksl.global[global])); };
  switch (stat) {
    case 0: return {518, colour(v_g_cc_red)};
    case 1: return {306, 0x999999};
    case 2: return {708, colour(v_g_cc_green)};
    case 3: return {350, colour(v_g_cc_blue)};
    case 4: return {727, colour(v_g_cc_yellow)};
    case 9: return {-1, kWhite};
    default: return {727, kWhite};
  }
}

// Expects t above 0 and below 1. A positive sign flashes and rises into place, a negative one
// drops in and then trembles, and 0 comes up in plain white.
void PaintBuff(ksl::Context& ksl, int32_t i, const ksl::Scope& record, double t) {
  auto& s = ksl.self;
  const Value statValue = record[v__stat].Get();
  const int32_t stat = statValue.Int();
  const double sign = Num(record[v__sign]);
  StatLook look = LookOf(ksl, stat);
  uint32_t textColour = kWhite;
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl.Call(f_draw_set_halign, 0);
  Value number = ksl.Call(f_string, record[v__value].Get());
  if (sign > 0) number = Value("+") + number;
  // The trailing space is part of the measured width and so keeps the icon off the word; stat 9
  // has no icon and goes without it.
  const Value label = stat == 9 ? number + Value(" ") + ksl.Call(ksl_Script_gtxt, kTextStatNine)
                                : number + Value(" ") + ksl.Call(ksl_Script_gtxt, 1 + stat) + Value(" ");
  // The font must already be set, because the width depends on it.
  const double w = ksl.Call(f_string_width, label).Real();
  constexpr double kGap = 7;
  double xoff = 0;
  // Nearly all the movement is at the start: t = 0.1 gives about 11 pixels, t = 0.5 about 0.03.
  double rise = 32 * std::pow(1 - t, 10);
  if (sign > 0) {
    // The share of white: near 1 just after the start, about 0.001 at t = 0.3, with a very faint
    // second swell near t = 0.63.
    const double k = std::pow(1 - t, 4) * (std::cos(10 * t) + 1) * 0.5;
    look.colour = uint32_t(ksl.Call(f_merge_color, double(look.colour), double(kWhite), k).Real());
    textColour = look.colour;
  } else if (sign < 0) {
    textColour = uint32_t(Num(ksl.global[v_g_cc_connect_lt]));
    // No tremble up to t = 0.4, full strength from 0.6, at most 1.5 pixels either way before
    // rounding down.
    const double k = std::clamp((t - 0.4) / 0.2, 0.0, 1.0);
    xoff = k * 1.5 * std::sin(90 * t);
    rise = -rise;
  }
  double x = std::floor(168 + xoff);
  const double y = std::floor(140 + rise) + Num(s[v_hud_buff_ypush][i]);
  // Mirrors before the centring below, so 168 becomes 312 and the label still reads from left to
  // right.
  if (i == 1) x = 480 - x;
  x -= SceneX(ksl);
  // Centres label and icon together: with w = 41, x moves left by floor(48 * 0.5) = 24 and the
  // icon stands at x + 41.
  x -= std::floor((w + kGap) * 0.5);
  ksl::DrawFloating(true);
  ksl.Call(ksl_Script_draw_text_outline, x, y, 0, double(textColour), label);
  ksl::DrawFloating(false);
  if (look.sprite < 0) return;
  IconOutline(ksl, look.sprite, x + w, y + 4);
  SpriteExt(ksl, look.sprite, 0, x + w, y + 4, 1, 1, 0, look.colour, 1);
}

// True if at least one effect instance has the flag, false when there are none.
bool DiceFlying(ksl::Context& ksl) {
  bool flying = false;
  ksl.With(kObjFx, [&] { flying = flying || ksl.self[v_is_dice_VFX].Get().Truth(); });
  return flying;
}

}  // namespace

// A number begins when its time is set to 1 with a value of 0 or more; time 0 is idle. Starting at
// 2 would skip StartDamage and reuse the old text and speeds.
void DamageNumber(ksl::Context& ksl, int32_t i) {
  auto& s = ksl.self;
  if (!(Num(s[v_hud_damage_val][i]) >= 0 && Num(s[v_hud_damage_time][i]) > 0)) return;
  if (Num(s[v_hud_damage_time][i]) == 1) StartDamage(ksl, i);
  s[v_hud_damage_xshift][i] = Num(s[v_hud_damage_xshift][i]) + Num(s[v_hud_damage_xsp][i]);
  s[v_hud_damage_yshift][i] = Num(s[v_hud_damage_yshift][i]) + Num(s[v_hud_damage_ysp][i]);
  // Gravity comes after the move, so the first frame uses the full starting speed.
  s[v_hud_damage_ysp][i] = Num(s[v_hud_damage_ysp][i]) + Num(s[v_hud_damage_grav]);
  if (Num(s[v_hud_damage_yshift][i]) > 0) {  // fell below the anchor: a bounce
    s[v_hud_damage_yshift][i] = 0;
    const double b = -std::fabs(Num(s[v_hud_damage_ysp][i])) * Num(s[v_hud_damage_bounce]);
    // With a bounce of 0.5, a fall at 4 returns at -2, while a fall at 1.5 would give -0.75 and is
    // stopped. Only the vertical speed is damped; the sideways drift lasts until the end.
    s[v_hud_damage_ysp][i] = b > -1 ? 0 : b;
  }
  // With the setting off the number still moves and expires, just unpainted.
  if (ksl.global[v_DIP_battle_hud_qol].Get().Truth() && Num(s[v_hud_damage_type][i]) > 0) PaintDamage(ksl, i);
  s[v_hud_damage_time][i] = Num(s[v_hud_damage_time][i]) + 1;
  if (Num(s[v_hud_damage_time][i]) > Num(s[v_hud_damage_dur])) {
    s[v_hud_damage_val][i] = -1;
    s[v_hud_damage_time][i] = 0;
    // StartDamage does not clear the suffix, so a leftover would appear beside the next number.
    s[v_hud_damage_suffix][i] = "";
  }
}

void BuffNumber(ksl::Context& ksl, int32_t i) {
  auto& s = ksl.self;
  const ksl::Name& queue = i == 0 ? v_hud_buff_left : v_hud_buff_right;
  const Value q = s[queue].Get();
  const bool hasRecord = ksl.Call(f_array_length, q).Real() > 0;
  // Runs before the empty-queue return, so the push builds up even with nothing to show: 4 a
  // frame, 20 after five frames. It is dropped when a record ends.
  if (DiceFlying(ksl)) s[v_hud_buff_ypush][i] = std::min(20.0, Num(s[v_hud_buff_ypush][i]) + 4);
  if (!hasRecord) return;
  const Value record = battle::At(q, 0);
  const ksl::Scope r(record.Object());
  const double t = Num(s[v_hud_buff_tween][i]);
  if (t > 0) PaintBuff(ksl, i, r, t);
  // The frame at 0 plays the sound and paints nothing. With a speed of 0.25 the record is painted
  // at 0.25, 0.5 and 0.75. A negative tween neither paints nor moves, which holds the queue.
  if (t > 0) {
    s[v_hud_buff_tween][i] = t + Num(s[v_hud_buff_spd]);
  } else if (t == 0) {
    Sound(ksl, Num(r[v__value]) >= 0 ? kSoundSwitch : kSoundChange);
    s[v_hud_buff_tween][i] = t + Num(s[v_hud_buff_spd]);
  }
  if (Num(s[v_hud_buff_tween][i]) >= 1) {
    s[v_hud_buff_tween][i] = 0;
    s[v_hud_buff_ypush][i] = 0;
    // Deletes from the array itself, so nothing is written back; the next record starts on the
    // following call.
    ksl.Call(f_array_delete, q, 0, 1);
  }
}

}  // namespace battle_draw
