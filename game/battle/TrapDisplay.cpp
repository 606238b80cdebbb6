// A trap laid on a combatant: two bands of sprite 75 at its feet, the upper painted before the
// body and the lower after it, so that the combatant stands inside; a sprung trap widens,
// flattens, pulses white and fades. Shown only with the battle's interface.
#include <cmath>
#include <string_view>

#include "game/battle/BattleDraw.h"

KV_GLOBAL(g_character_name);
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(finale_progression);
KV_VARIABLE(enemy_trap_frame);
KV_VARIABLE(player_trap_frame);
KV_VARIABLE(hud_trap_time);
KV_VARIABLE(hud_trap_time_player);
KV_VARIABLE(hud_trap_time_max);
KV_FUNCTION(draw_sprite_part_ext);

KV_DECLARE_SCRIPT(ease_out_cubic);

namespace battle_draw {
namespace {

constexpr int32_t kSprTrap = 75;
constexpr double kBandWidth = 116;
constexpr double kBandHeight = 19;

struct Shift {
  const char* name;
  double x, y;
};
constexpr Shift kShifts[] = {
    {"graverobber", 4, 0},
    {"skeleton", 6, 0},
    {"dummy", 8, 0},
    {"crab", 12, 0},
    {"lava_digger", 16, 0},
    {"corrupted_lava_digger", 16, 0},
    {"mineral_digger", 16, 0},
    {"corrupted_mineral_digger", 16, 0},
    {"water_digger", 16, 0},
    {"corrupted_water_digger", 16, 0},
    {"necromancer", 248, 216},  // drawn from the scene's corner
};

// The enemy's trap sits where its picture's feet are.
Shift EnemyShift(ksl::Context& ksl) {
  const ksl::Value name = ksl.global[v_g_character_name][battle::kEnemy].Get();
  if (Is(name, "greed")) {
    return ksl.global[v_finale_progression].Get() == ksl::Value(1) ? Shift{"", 250, 216} : Shift{"", 8, 0};
  }
  for (const Shift& s : kShifts) {
    if (Is(name, s.name)) return s;
  }
  return {"", 0, 0};
}

}  // namespace

Trap PlaceTrap(ksl::Context& ksl, const Pass& p) {
  auto& s = ksl.self;
  const bool enemy = p.i == battle::kEnemy;
  Trap trap;
  trap.x = enemy ? p.bodyX + 8 : p.bodyX - 120;
  trap.y = p.baseY - 23;
  if (enemy) {
    const Shift shift = EnemyShift(ksl);
    trap.x += shift.x;
    trap.y += shift.y;
  }
  trap.lowerY = trap.y + kBandHeight;
  trap.frame = s[enemy ? v_enemy_trap_frame : v_player_trap_frame].Get().Int();
  trap.shown = trap.frame >= 0 && ksl.global[v_g_battle_ui_visible].Get().Truth();
  const double time = Num(s[enemy ? v_hud_trap_time : v_hud_trap_time_player]);
  if (time >= 0) {
    const double sprung = time / Num(s[v_hud_trap_time_max]);
    const double e = ksl.Call(ksl_Script_ease_out_cubic, sprung, 0, 1.5).Real();
    const double q = sprung / 2;
    trap.xscale = 1 + e;
    trap.yscale = 1 - q;
    trap.x -= 48 * e;
    trap.y += kBandHeight * q;
    trap.flash = 0.5 - 0.5 * std::cos(8 * time);
    if (sprung >= 0.5) trap.alpha = 0.75 * (1 - (sprung - 0.5));
  }
  return trap;
}

void DrawTrapHalf(ksl::Context& ksl, const Trap& trap, bool lower) {
  if (!trap.shown) return;
  const double top = lower ? kBandHeight : 0;
  const double y = lower ? trap.lowerY : trap.y;
  const auto band = [&](double alpha) {
    ksl.Call(f_draw_sprite_part_ext, kSprTrap, trap.frame, 0, top, kBandWidth, kBandHeight, trap.x, y, trap.xscale,
             trap.yscale, double(kWhite), alpha);
  };
  band(trap.alpha);
  if (trap.flash > 0) {
    SetBlend(ksl, 1);
    band(trap.alpha * trap.flash);
    SetBlend(ksl, 0);
  }
}

}  // namespace battle_draw
