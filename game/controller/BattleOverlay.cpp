// The battle screen's part of the controller's Draw: the dice shadows, the two attack-slot
// columns with the glow after the draft, and the stat panel (values, names, warning icons,
// change arrows, picked-die highlights, and in a challenge battle the chest locks).
#include "game/controller/ControlDraw.h"
#include "game/setup/AssetByName.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(shadows);
KV_VARIABLE(shadow_time);
KV_VARIABLE(shadow_speed);
// Holds -1 until the draft ends, then counts up from 1 while the glow runs, and rests at 0
// afterwards. Code here starts the glow only from -1, so a finished glow stays off until something
// sets -1 again.
KV_VARIABLE(battle_wound_glow_time);
KV_VARIABLE(battle_wound_glow_time_dur);
KV_VARIABLE(battle_wound_glow_a);
KV_VARIABLE(chest_lock_time);
KV_VARIABLE(max_chest_lock_time);
KV_VARIABLE(stat_icon_time);
KV_VARIABLE(max_stat_icon_time);
// Indexed by stat, then side. update_stat_value fills a cell to max_buff_time, and DrawBuffArrow
// drains it by one per draw.
KV_VARIABLE(stat_buff_time);
KV_VARIABLE(stat_dir);
KV_VARIABLE(die_picked_time);
KV_VARIABLE(max_die_picked_time);
KV_VARIABLE(gp_def_glow_timer);
KV_VARIABLE(stamina_glow);
KV_VARIABLE(visible);
KV_VARIABLE(nest);
KV_VARIABLE(dragged);
KV_VARIABLE(state);
KV_VARIABLE(frame);
KV_VARIABLE(anim_speed);
KV_VARIABLE(draw);
KV_VARIABLE(img);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_GLOBAL(g_stats_section_y);
KV_GLOBAL(g_wounds_section_x);
KV_GLOBAL(challenge);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_die_row_xstart);
KV_GLOBAL(g_die_row_ystart);
KV_GLOBAL(g_die_row_ystep);
KV_GLOBAL(g_c_custom);
KV_GLOBAL(g_stat_names);
KV_GLOBAL(g_cc_orange);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(DEF_is_ATK);
KV_GLOBAL(g_stat_multiplier);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_amsidian_used);
KV_GLOBAL(g_AI_level);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_stat);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_surface_ext);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_text);
KV_FUNCTION(string);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(merge_colour);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(is_array);
KV_FUNCTION(ds_list_find_value);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(get_stat_value);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;

namespace controller {
namespace {

using namespace assets;
constexpr int32_t kSprPanelShadow = 305;
constexpr int32_t kSprStaminaShadow = 320;
constexpr int32_t kSprColumn = 404;
constexpr int32_t kSprLock = 725;
constexpr int32_t kSprStaminaArrow = 410;
constexpr int32_t kStamina = 4;
constexpr int32_t kColumnY = 240;
constexpr int32_t kSlotStep = 17;
constexpr uint32_t kPurple = Rgb(140, 80, 180);

// Goes through get_stat_value instead of reading g_stat_value, so the comparisons below use the
// same figure that DrawSide prints.
double Stat(ksl::Context& ksl, int32_t stat, int32_t side) { return ksl.Call(ksl_Script_get_stat_value, stat, side).Real(); }
bool Challenge(ksl::Context& ksl) { return ksl.global[v_challenge].Get().Truth(); }

// A counter cell that grows by one while `grow` holds (up to `max`) and shrinks while not.
void Ease(ksl::Member cell, bool grow, const Value& max) {
  const Value t = cell.Get();
  if (grow) {
    if (t < max) cell = t + Value(1);
  } else if (t.Truth()) {
    cell = t - Value(1);
  }
}

// White (orange for stamina), gold for a multiplied stat, purple for a boosted stamina.
uint32_t ValueColour(ksl::Context& ksl, int32_t k, int32_t side) {
  auto& g = ksl.global;
  uint32_t colour = k == kStamina ? uint32_t(g[v_g_cc_orange].Get().Int()) : kWhite;
  // The tests run in order of precedence: purple below replaces gold, and gold replaces the white
  // or orange base.
  if ((g[v_DEF_is_ATK].Get().Truth() && k == 0 && side == 0) || items::At(g[v_g_stat_multiplier].Get(), k, side) != Value(1)) {
    colour = uint32_t(g[v_g_cc_yellow].Get().Int());
  }
  if (k == kStamina && side == 0 && items::At(g[v_g_amsidian_used].Get(), g[v_g_character_class].Get().Int()).Truth()) colour = kPurple;
  if (k == kStamina && side == 1 && g[v_g_AI_level].Get() == Value(2) && items::At(g[v_g_character_name].Get(), 1) != Value("fleet")) {
    colour = kPurple;
  }
  return colour;
}

// DrawAttackColumn calls this for each side, so outside a challenge battle the counter moves two
// steps per drawn panel. A change to the number of calls changes the glow's speed.
void AdvanceWoundGlow(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (s[v_battle_wound_glow_time].Get() == Value(-1) && ksl.global[v_dice_drafted].Get() == Value(6)) s[v_battle_wound_glow_time] = 1;
  if (!(s[v_battle_wound_glow_time].Get() > Value(0))) return;
  s[v_battle_wound_glow_time] += 1;
  const double duration = s[v_battle_wound_glow_time_dur].Get().Real();
  if (s[v_battle_wound_glow_time].Get() > Value(duration)) s[v_battle_wound_glow_time] = 0;
  const double h = 0.5 * duration;
  // The alpha is a triangle: with a duration of 60, h is 30, so time 15 gives 0.5, time 30 gives 1
  // and time 45 gives 0.5 again. A counter just reset to 0 gives 0.
  s[v_battle_wound_glow_a] = (h - std::fabs(h - s[v_battle_wound_glow_time].Get().Real())) / h;
}

// Builds the column upward from y 240 out of three frames: foot, repeated middle, top. With 5
// slots the middles land at 222, 205 and 188 and the top at 167; with 2 slots the loop draws no
// middle. Side 1 is the mirror image, through a negative horizontal scale and offset.
void DrawColumn(ksl::Context& ksl, int32_t side, double x, double alpha) {
  const double d = side == 0 ? 1 : -1;
  const double left = x + 2 * d;
  const int32_t slots = items::At(ksl.global[v_g_attack_number].Get(), side).Int();
  ksl::DrawSpriteExt(ksl, kSprColumn, 0, left, kColumnY, d, 1, 0, kWhite, alpha);
  for (int32_t i = 1; i <= slots - 2; ++i) ksl::DrawSpriteExt(ksl, kSprColumn, 1, left, kColumnY - kSlotStep * i - 1, d, 1, 0, kWhite, alpha);
  ksl::DrawSpriteExt(ksl, kSprColumn, 2, left, kColumnY - kSlotStep * (slots - 1) - 5, d, 1, 0, kWhite, alpha);
}

void DrawAttackColumn(ksl::Context& ksl, int32_t side, double x) {
  AdvanceWoundGlow(ksl);
  DrawColumn(ksl, side, x, 1);
  if (side != 0 || !ksl.self[v_battle_wound_glow_time].Get().Truth()) return;
  // Mode 1 is additive, so the second pass brightens the column already drawn. Mode 0 must be
  // restored afterwards, or the texts and icons that follow would be added to the picture too.
  ksl.Call(f_gpu_set_blendmode, 1);
  DrawColumn(ksl, side, x, ksl.self[v_battle_wound_glow_a].Get().Real());
  ksl.Call(f_gpu_set_blendmode, 0);
}

void DrawText(ksl::Context& ksl, double x, double y, const Value& text, const Value& colour) {
  ksl.Call(f_draw_set_colour, colour);
  ksl.Call(f_draw_text, x, y, text);
}

// The lock over a stat the hero must match in a challenge battle; value x moves for the
// enemy's stamina, which is kept off screen.
void DrawChestLock(ksl::Context& ksl, int32_t k, int32_t side, double y, double& valueX) {
  auto& s = ksl.self;
  if (k == kStamina) {
    // valueX is the caller's variable, so this also carries off screen the change arrow that
    // DrawSide draws after the value.
    if (side == 1) valueX = -100;
    else DrawText(ksl, 240, y, items::At(ksl.global[v_g_stat_names].Get(), kStamina), items::At(ksl.global[v_g_c_custom].Get(), kStamina));
    return;
  }
  // There is one counter per stat, shared by both sides. DrawSide runs for each side, so the lock
  // is drawn twice at the same spot and its counter moves two steps per panel.
  ksl::Member cell = s[v_chest_lock_time][k];
  const Value t = cell.Get();
  if (Stat(ksl, k, 0) >= Stat(ksl, k, 1)) {
    // Sounds only when the lock starts from fully open. If the hero falls behind and catches up
    // before the counter is back at 0, the lock closes again silently.
    if (t == Value(0)) ksl.Call(ksl_Script_sound_play, kSoundLock);
    if (t < s[v_max_chest_lock_time].Get()) cell = t + Value(1);
  } else if (t.Truth()) {
    cell = t - Value(1);
  }
  ksl::DrawSpriteExt(ksl, kSprLock, std::floor(t.Real() / 4), 240, y, 1, 1, 0,
                     uint32_t(items::At(ksl.global[v_g_c_custom].Get(), k).Int()), 1);
}

struct Warning {
  int32_t sprite;
  bool holds;
  uint32_t glow;
};

// The blend swings between 0.25 and 1, where 1 is pure yellow. The cap flattens the upper part of
// the wave: with period 4, timer 0 gives 0.75, timer 6 is capped at 1 and timer 19 gives about
// 0.25.
uint32_t DefGlow(ksl::Context& ksl, double timer, double period) {
  const double amount = std::min(1.0, 0.75 + 0.5 * std::sin(timer / period));
  return uint32_t(ksl.Call(f_merge_colour, double(Rgb(191, 86, 34)), ksl.global[v_g_cc_yellow].Get(), amount).Int());
}

// Compares the hero (side 0) with the enemy (side 1). Stat 0 is set against the enemy's stat 1 and
// warns on a tie as well; stats 1 and 3 warn only when the hero is strictly lower. Stat 2 falls to
// the default and has no icon.
Warning WarningOf(ksl::Context& ksl, int32_t k) {
  switch (k) {
    case 0: return {61, Stat(ksl, 0, 0) <= Stat(ksl, 1, 1), Rgb(116, 37, 54)};
    case 1: {
      const uint32_t glow = DefGlow(ksl, ksl.self[v_gp_def_glow_timer].Get().Real(), 4);
      // Asking for this warning advances the pulse, whether or not the icon shows, so a second
      // call in one draw would double its speed.
      ksl.self[v_gp_def_glow_timer] += 1;
      return {438, Stat(ksl, 1, 0) < Stat(ksl, 0, 1), glow};
    }
    case 3: return {492, Stat(ksl, 3, 0) < Stat(ksl, 3, 1), Rgb(45, 59, 119)};
    case 4: return {278, ksl.self[v_stamina_glow].Get().Truth(), Rgb(191, 86, 34)};
    default: return {-1, false, 0};
  }
}

void DrawNameAndWarning(ksl::Context& ksl, int32_t k, double valueX, double y) {
  auto& s = ksl.self;
  DrawText(ksl, 240, y, items::At(ksl.global[v_g_stat_names].Get(), k), items::At(ksl.global[v_g_c_custom].Get(), k));
  const Warning w = WarningOf(ksl, k);
  const double t = items::At(s[v_stat_icon_time].Get(), k).Real();
  // Visibility depends on the counter and not on w.holds, so the icon plays its frames backwards
  // after the condition ends instead of vanishing.
  if (t > 0.5 && w.sprite >= 0) ksl::DrawSpriteExt(ksl, w.sprite, std::floor(t / 3), valueX + 3, y - 1, 1, 1, 0, w.glow, 1);
  // While the hero's change arrow for this stat is running, the icon's counter is frozen.
  if (items::At(s[v_stat_buff_time][k].Get(), 0) == Value(0)) Ease(s[v_stat_icon_time][k], w.holds, s[v_max_stat_icon_time].Get());
}

void DrawBuffArrow(ksl::Context& ksl, int32_t k, int32_t side, double valueX, double y) {
  auto& s = ksl.self;
  const Value b = items::At(s[v_stat_buff_time][k].Get(), side);
  if (!b.Truth()) return;
  // The counter runs down, so the frames play from high to low: 20 shows frame 10, and 1 shows
  // frame 0.
  s[v_stat_buff_time][k].SetInner(side, b - Value(1));
  ksl::DrawSpriteExt(ksl, k == kStamina ? kSprStaminaArrow : kSprBuffArrow, std::floor(b.Real() / 2), valueX, y + 7,
                     items::At(s[v_stat_dir][k].Get(), side).Real(), 1, 0, kWhite, 1);
}

void DrawPickedDie(ksl::Context& ksl, int32_t k, int32_t side, double y) {
  auto& s = ksl.self;
  const Value t = items::At(s[v_die_picked_time][k].Get(), side);
  if (k < kStamina && !(Challenge(ksl) && side == 1)) {
    ksl::DrawSpriteExt(ksl, kSprPicked, std::floor(t.Real() / 2), ksl.global[v_g_die_row_xstart].Get().Real() - 14 + 132 * side,
                       y + 7, side == 0 ? 1 : -1, 1, 0, kWhite, 1);
  }
  // A counter at 0 is left alone even when a die is held, so the highlight has to be started by
  // code that sets the cell above 0.
  if (!t.Truth()) return;
  const Value nest = items::At(ksl.global[v_g_stat][k].Get(), side);
  // The size test has to come first: reading past the end of a list yields undefined, which would
  // pass as different from -1.
  const bool held = ksl.Call(f_ds_list_size, nest).Real() > 1 && ksl.Call(f_ds_list_find_value, nest, 1) != Value(-1);
  if (held) {
    if (t < s[v_max_die_picked_time].Get()) s[v_die_picked_time][k].SetInner(side, t + Value(1));
  } else if (t > Value(0)) {
    s[v_die_picked_time][k].SetInner(side, t - Value(1));
  }
}

void DrawSide(ksl::Context& ksl, int32_t side) {
  auto& g = ksl.global;
  const double columnX = items::At(g[v_g_wounds_section_x].Get(), side).Real();
  if (!Challenge(ksl)) DrawAttackColumn(ksl, side, columnX);
  for (int32_t k = 0; k <= kStamina; ++k) {
    const double y = (g[v_g_stats_section_y].Get() + g[v_g_die_row_ystart].Get() + Value(k) * g[v_g_die_row_ystep].Get()).Real() - 9;
    double valueX = g[v_g_die_row_xstart].Get().Real() + 25 + 54 * side;
    // Must precede the value's text, because it may move valueX.
    if (Challenge(ksl)) DrawChestLock(ksl, k, side, y, valueX);
    DrawText(ksl, valueX, y, ksl.Call(f_string, ksl.Call(ksl_Script_get_stat_value, k, side)), double(ValueColour(ksl, k, side)));
    if (side == 0 && !Challenge(ksl)) DrawNameAndWarning(ksl, k, valueX, y);
    DrawBuffArrow(ksl, k, side, valueX, y);
    DrawPickedDie(ksl, k, side, y);
  }
}

// The die's shadow sprite by name, looked up every frame; a state without one casts none.
int32_t ShadowSprite(ksl::Context& ksl, const Value& state) {
  // This state borrows the plain reroll shadow instead of looking for a sprite under its own full
  // name.
  if (state == Value("_reroll_no_update")) return ksl.Call(f_asset_get_index, "spr_die_shadow_reroll").Int();
  if (state.Kind() == KIND_STRING) {
    if (auto sprite = assets::IndexOfJoinedName(ksl, {"spr_die_shadow", state.Text()})) return sprite->Int();
  }
  return ksl.Call(f_asset_get_index, Value("spr_die_shadow") + state).Int();
}

}  // namespace

// Gathers the shadows on one surface and lays that down once at half alpha, so opaque shadows that
// overlap do not darken each other. The surface is 480 by 120 and drawn at the origin, so screen
// positions serve unchanged, but anything below y 120 is cut off.
void DrawDiceShadows(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Surfaces are volatile and can be lost at any time, so existence is checked on every draw.
  if (!ksl.Call(f_surface_exists, s[v_shadows].Get()).Truth()) s[v_shadows] = ksl.Call(f_surface_create, 480, 120);
  ksl.Call(f_surface_set_target, s[v_shadows].Get());
  // The surface keeps its contents between draws; without the clear, old shadows would leave
  // trails.
  ksl.Call(f_draw_clear_alpha, 0, 0);
  ksl::DrawSprite(ksl, kSprPanelShadow, 0, 240, ksl.global[v_g_stats_section_y].Get().Real() + 3);
  ksl::DrawSprite(ksl, kSprTrayShadow, std::floor((s[v_shadow_time].Get() / s[v_shadow_speed].Get()).Real()), 187, 93);
  ksl.With(kObjDie, [&] {
    // s refers to this same ksl.self, so inside the With block it would reach the die and not the
    // controller.
    auto& die = ksl.self;
    if (!die[v_visible].Get().Truth() || die[v_nest].Get() == Value(-1) || die[v_dragged].Get().Truth()) return;
    const int32_t sprite = ShadowSprite(ksl, die[v_state].Get());
    if (sprite < 0) return;
    // anim_speed is the number of steps per picture: frame 7 at speed 2 shows picture 3.
    const double frame = std::trunc(die[v_frame].Get().Real() / die[v_anim_speed].Get().Real());
    ksl::DrawSprite(ksl, sprite, frame, die[v_x].Get().Real(), die[v_y].Get().Real());
  });
  ksl.With(kObjStaminaBtn, [&] {
    if (ksl.self[v_draw].Get().Truth()) ksl::DrawSprite(ksl, kSprStaminaShadow, ksl.self[v_img].Get().Real(), ksl.self[v_x].Get().Real(), ksl.self[v_y].Get().Real());
  });
  // The target must be released before the surface itself is drawn, and so that later drawing
  // reaches the screen again.
  ksl.Call(f_surface_reset_target);
  ksl.Call(f_draw_surface_ext, s[v_shadows].Get(), 0, 0, 1, 1, 0, double(kWhite), 0.5);
}

// The panel's counters advance as it draws, so its animations stop whenever this is not called.
void DrawStatPanel(ksl::Context& ksl) {
  // Until the battle's set-up has made its tables there is no panel to draw.
  if (!ksl.Call(f_is_array, ksl.global[v_g_attack_number].Get()).Truth() || !ksl.Call(f_is_array, ksl.self[v_stat_icon_time].Get()).Truth()) return;
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  // Alignment 1 is centred, so the x positions passed to DrawText are the middles of the texts.
  ksl.Call(f_draw_set_halign, 1);
  DrawSide(ksl, 0);
  DrawSide(ksl, 1);
}

}  // namespace controller
