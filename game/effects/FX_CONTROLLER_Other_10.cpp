// FX_CONTROLLER, User event 0: the burst for an attack that has dealt damage, raised by the attack
// resolution after it has set `attacker`: by the attacker's wound slot, the burst object, a sprite,
// how early its climax comes and whether it smokes; by the defender, the effect's offset towards
// that side's figure.
#include <string_view>

#include "game/effects/Effects.h"

KV_VARIABLE(attacker);
KV_VARIABLE(particle_object_type);
KV_VARIABLE(particle_sprite);
KV_VARIABLE(particle_climax);
KV_VARIABLE(particle_smoke);
KV_VARIABLE(particle_x);
KV_VARIABLE(particle_y);
KV_GLOBAL(g_pointer);
KV_GLOBAL(g_character_name);

namespace {

struct Burst {
  int32_t object, sprite, climax;
  bool smoke;
};
// By wound slot 1 to 7: oPart_Dazed, oPart_Slow, oPart_Pierce, oPart_Drain, oPart_Stun,
// oPart_Smash, oPart_KO.
constexpr Burst kBursts[] = {{65, 756, 4, false},  {23, 814, 10, false}, {52, 507, 10, true}, {53, 874, 10, true},
                             {45, 340, 10, true},  {19, 502, 10, false}, {74, 843, 27, false}};

struct Offset {
  int32_t x, y;
};
// The heroes stand on the left, so their effect goes left of the point; the enemies on the right.
bool OffsetFor(std::string_view defender, Offset* out) {
  static constexpr std::string_view kHeroes[] = {"fleet", "slade", "hamir", "artemis"};
  static constexpr std::string_view kEnemies[] = {"dummy",  "weasel", "raccoon",        "badger",   "spearman",
                                                  "water_digger", "crab", "lava_digger", "insect",
                                                  "mineral_digger", "skeleton", "graverobber"};
  for (std::string_view name : kHeroes) {
    if (defender == name) return *out = {-64, 10}, true;
  }
  for (std::string_view name : kEnemies) {
    if (defender == name) return *out = {64, 10}, true;
  }
  if (defender == "kohler") return *out = {64, -10}, true;
  return false;
}

}  // namespace

KV_OBJECT_EVENT(FX_CONTROLLER, Other, 10) {
  auto& s = ksl.self;
  const ksl::Value attacker = s[v_attacker].Get();
  s[v_particle_smoke] = false;
  const ksl::Value slot = ksl.global[v_g_pointer][attacker.Int()].Get();
  for (int32_t i = 0; i < int32_t(std::size(kBursts)); ++i) {
    if (slot != ksl::Value(i + 1)) continue;
    s[v_particle_object_type] = kBursts[i].object;
    s[v_particle_sprite] = kBursts[i].sprite;
    s[v_particle_climax] = kBursts[i].climax;
    s[v_particle_smoke] = kBursts[i].smoke;
  }
  const int32_t defender = attacker.Truth() ? 0 : 1;
  const ksl::Value name = ksl.global[v_g_character_name][defender].Get();
  Offset offset;
  if (name.Kind() == KIND_STRING && OffsetFor(name.Text(), &offset)) {
    s[v_particle_x] = offset.x;
    s[v_particle_y] = offset.y;
  }
}
