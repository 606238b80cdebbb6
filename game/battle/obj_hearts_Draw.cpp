// obj_hearts, drawing (User event 15, from Draw, or from Draw GUI while a floor is generated):
// the bottom bar's stamina block, the full-stamina label, the tooltip and the hearts, whose last
// lost ones break together, whose next one refills, and whose last one pulses for the hero.
#include <cmath>

#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_bottom_bar_bump);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_fgeneration_phase);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(g_c_custom);
KV_GLOBAL(g_cc_orange);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_stat_names);
KV_GLOBAL(g_amsidian_used);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_stats_section_y);
KV_GLOBAL(g_stamina);
KV_GLOBAL(draft);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(g_current_game_frame);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(alignment);
KV_VARIABLE(in_battle);
KV_VARIABLE(hp);
KV_VARIABLE(offset);
KV_VARIABLE(damage_time);
KV_VARIABLE(max_damage_time);
KV_VARIABLE(damage);
KV_VARIABLE(heal_time);
KV_VARIABLE(max_heal_time);
KV_VARIABLE(stat_buff_time);
KV_FUNCTION(event_user);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(gpu_set_fog);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_text);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(string);
KV_FUNCTION(floor);
KV_FUNCTION(min);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(draw_tooltip);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kLostFrame = 15;
constexpr int32_t kRefillSprite = 594;
constexpr int32_t kPulseSprite = 592;
constexpr int32_t kPlateSprite = 80;
constexpr int32_t kWhite = 16777215;
constexpr int32_t kGreyedHeart = 4210752;
constexpr int32_t kFullStaminaText = 5567;
constexpr int32_t kFullLabelX = 219;  // the label's centre: 6 px right of the die nests' edge
constexpr int32_t kFullStamina = 10;

// The bottom bar's stamina readout and its buff arrow; returns the text origin.
void StaminaBlock(ksl::Context& ksl, const Value& ox, const Value& oy, bool generating, const Value& alpha, int32_t room,
                  Value& tx, Value& ty) {
  auto& g = ksl.global;
  if (!generating) {
    ksl.Call(f_draw_sprite, kPlateSprite, 0, ox + Value(51), oy + Value(1));
    // The stamina and its full-stamina label stand on the plate: the text check reads them against it.
    if (ksl::DrawRecording()) {
      const double left = (ox + Value(51)).Real(), top = (oy + Value(1)).Real();
      ksl::RecordPanel("stamina plate", left, top, left + ksl.Call(f_sprite_get_width, kPlateSprite).Real(),
                       top + ksl.Call(f_sprite_get_height, kPlateSprite).Real());
    }
  }
  ksl.Call(f_draw_set_alpha, alpha);
  ksl.Call(ksl_Script_font_set, 5);
  ksl.Call(f_draw_set_halign, 0);
  ksl.Call(f_draw_set_colour, generating ? Value(kWhite) : At(g[v_g_c_custom].Get(), 4));
  const Value stamina = Cell(ksl, v_g_stat_value, kSta, kHero);
  tx = stamina > Value(9) ? ox : ox + Value(1);
  ty = oy + Value(4);
  ksl.Call(f_draw_text, tx + Value(56), ty, At(g[v_g_stat_names].Get(), kSta));
  Value colour = At(g[v_g_amsidian_used].Get(), Index(g[v_g_character_class].Get())).Truth()
                     ? ksl.Call(f_make_colour_rgb, 140, 80, 180)
                     : g[v_g_cc_orange].Get();
  ksl.Call(f_draw_set_colour, generating ? Value(kWhite) : colour);
  ksl.Call(f_draw_set_halign, 1);
  ksl.Call(f_draw_text, tx + Value(83), ty, ksl.Call(f_string, stamina));
  ksl.Call(f_draw_set_alpha, 1);
  ksl.Call(f_draw_set_halign, 0);
  if (room != kRoomMap || generating) return;
  ksl.With(kObjControl, [&] {
    const Value t = At(ksl.self[v_stat_buff_time].Get(), kSta, kHero);
    if (t.IsUndefined() || t == Value(0)) return;  // no timers before a game starts
    ksl.self[v_stat_buff_time][kSta].SetInner(kHero, t - Value(1));
    ksl.Call(f_draw_sprite_ext, kSprBuffArrow, ksl.Call(f_floor, t / Value(2)), tx + Value(72), ty + Value(7), -1, 1, 0,
             kWhite, 1);
  });
}

// The label at exactly full stamina (counting the stamina dice of a draft in battle).
void FullStaminaLabel(ksl::Context& ksl, const Value& tx, const Value& ty, int32_t room) {
  auto& g = ksl.global;
  Value stamina = Cell(ksl, v_g_stat_value, kSta, kHero);
  ksl.Call(ksl_Script_font_set, 3, 1);
  ksl.Call(f_draw_set_halign, 1);
  Value lx = tx + Value(73), ly = ty + Value(13);
  if (room == kRoomBattle) {
    // Over the hero's stamina in the stat table, clear of the hero's speed die left of the table.
    lx = kFullLabelX;
    ly = Value(85) + g[v_g_stats_section_y].Get();
    if (g[v_draft].Get().Truth()) {
      for (int32_t k = 0; k < kNestStats; ++k) stamina = stamina + Cell(ksl, v_g_stamina, k, kHero);
    }
  }
  if (stamina == Value(kFullStamina)) {
    ksl.Call(ksl_Script_draw_text_outline, lx, ly, 0, g[v_g_cc_orange].Get(), ksl.Call(ksl_Script_gtxt, kFullStaminaText));
  }
  ksl.Call(f_draw_set_halign, 0);
}

// Heart i of n, as sprite, frame and colour.
struct Heart {
  int32_t sprite = kSprDamageIcon;
  Value frame = 0;
  Value colour = kWhite;
};

Heart HeartAt(ksl::Context& ksl, int32_t i, int32_t n, int32_t side, bool generating) {
  auto& s = ksl.self;
  const Value wounds = At(ksl.global[v_g_wounds].Get(), side);
  // Rank 1 is the heart nearest the screen's centre: hearts go from the inside out.
  const Value r = side != kHero ? Value(i + 1) : Value(n - i);
  Heart h;
  h.frame = r <= wounds ? kLostFrame : 0;
  const Value damage = s[v_damage].Get();
  if (s[v_damage_time].Get() != Value(0) &&
      (r == wounds || (r == wounds - Value(1) && damage >= Value(2)) || (r == wounds - Value(2) && damage >= Value(3)) ||
       (r == wounds - Value(3) && damage == Value(4)))) {
    h.frame = ksl.Call(f_floor, s[v_damage_time].Get() / Value(3));
  }
  if (s[v_heal_time].Get() != Value(0) && r == wounds + Value(1)) {
    h.sprite = kRefillSprite;
    h.frame = ksl.Call(f_floor, s[v_heal_time].Get() / Value(3));
  }
  if (generating && h.frame > Value(0)) {
    h.frame = 0;
    h.colour = kGreyedHeart;
  }
  const Value left = Value(n) - wounds;
  if (!generating && side == kHero && Value(i) == left - Value(1) && h.sprite == kSprDamageIcon && h.frame == Value(0) &&
      left == Value(1)) {
    h.sprite = kPulseSprite;
    const Value p = Value(0.25) * ksl.global[v_g_current_game_frame].Get();
    const double pulse = std::fmod(p.Real(), 20.0);
    h.frame = pulse < 4 ? Value(pulse) : Value(0);
  }
  return h;
}

// A counter that has run past its end stops (and the hit size returns to 1).
void AdvanceTimers(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (s[v_damage_time].Get() != Value(0)) {
    const Value was = s[v_damage_time].Get();
    s[v_damage_time] += 1;
    if (was > s[v_max_damage_time].Get()) {
      s[v_damage_time] = 0;
      s[v_damage] = 1;
    }
  }
  if (s[v_heal_time].Get() != Value(0)) {
    const Value was = s[v_heal_time].Get();
    s[v_heal_time] += 1;
    if (was > s[v_max_heal_time].Get()) s[v_heal_time] = 0;
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_hearts, Other, 25) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  if (g[v_g_debug_enabled].Get().Truth() && ksl.Call(f_keyboard_check, 8).Truth()) return;
  if (!g[v_g_battle_ui_visible].Get().Truth()) return;
  ksl.Call(f_draw_set_alpha, 1);
  ksl.Call(f_gpu_set_blendmode, 0);
  const int32_t room = buttons::Room();
  const bool gamepad = g[v_g_gamepad_mode_enabled].Get().Truth();
  Value ox = s[v_x].Get();
  const Value bump = gamepad && room == kRoomTown ? Value(0) : ksl.Call(f_floor, g[v_g_bottom_bar_bump].Get() / Value(2));
  Value oy = s[v_y].Get() - bump;
  if (gamepad && room == kRoomMap) oy = s[v_y].Get();
  const bool generating = g[v_g_fgeneration_phase].Get().Truth();
  Value alpha = 1;
  if (generating) {
    ox = s[v_xstart].Get();
    oy = s[v_ystart].Get();
    alpha = ksl.Call(f_min, 1, g[v_g_generation_time].Get() / Value(30));
  }
  Value tx = ox, ty = oy;
  if (room != kRoomBattle) StaminaBlock(ksl, ox, oy, generating, alpha, room, tx, ty);
  if (!generating) {
    FullStaminaLabel(ksl, tx, ty, room);
    ksl.Call(ksl_Script_draw_tooltip, ox, oy, "", "", 4);
  }
  const int32_t side = Index(s[v_alignment].Get());
  // The bottom bar shows as many hearts as the hero has (the battle panels their laid-out row).
  const int32_t n = room == kRoomBattle ? Index(s[v_hp].Get()) : Index(At(g[v_g_life].Get(), kHero));
  if (generating) ksl.Call(f_gpu_set_fog, true, kWhite, 0, 0);
  for (int32_t i = 0; i < n; ++i) {
    const Heart h = HeartAt(ksl, i, n, side, generating);
    ksl.Call(f_draw_sprite_ext, h.sprite, h.frame, ox + Value(1) + Value(i) * s[v_offset].Get(), oy,
             1, 1, 0, h.colour, alpha);
  }
  if (generating) ksl.Call(f_gpu_set_fog, false, 0, 0, 0);
  AdvanceTimers(ksl);
}

KV_OBJECT_EVENT(obj_hearts, Draw, 0) {
  if (!ksl.global[v_g_fgeneration_phase].Get().Truth()) ksl.Call(f_event_user, 15);
}

// Draw GUI: during floor generation the bottom bar's panel draws above the room.
KV_OBJECT_EVENT(obj_hearts, Draw, 64) {
  auto& s = ksl.self;
  if (ksl.global[v_g_fgeneration_phase].Get().Truth() && !s[v_in_battle].Get().Truth() &&
      s[v_alignment].Get() == Value(0)) {
    ksl.Call(f_event_user, 15);
  }
}
