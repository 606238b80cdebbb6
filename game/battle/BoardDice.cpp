#include "game/battle/BoardDice.h"

#include <string>

#include "game/battle/BattleState.h"

KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_inv_size);
KV_VARIABLE(voracity_stream_seeded);
KV_FUNCTION(irandom);
KV_FUNCTION(irandom_range);
KV_FUNCTION(random_range);
KV_FUNCTION(choose);
KV_FUNCTION(randomize);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(die_spawn);
KV_DECLARE_SCRIPT(die_anim);

using ksl::Value;

namespace battle {
namespace {

struct Range {
  int8_t low, high;
};

void Debug(ksl::Context& ksl, const std::string& line) { ksl.Call(f_show_debug_message, line.c_str()); }
Value Roll(ksl::Context& ksl, Range r) { return ksl.Call(f_irandom_range, r.low, r.high); }

// The skeleton's late-chapter ranges of ATK and DEF, by hero class.
constexpr Range kSkeletonLateAtkDef[kClasses] = {{1, 3}, {1, 4}, {1, 3}, {2, 6}};
// Its late SPD ranges, by hero class, when the roll is at least 50 and else.
constexpr Range kSkeletonLateSpdHigh[kClasses] = {{1, 3}, {1, 2}, {1, 2}, {1, 3}};
constexpr Range kSkeletonLateSpdLow[kClasses] = {{1, 4}, {1, 3}, {1, 2}, {1, 4}};

Value SkeletonDie(ksl::Context& ksl, int32_t stat, const Value& fallback) {
  const bool late = ksl.Call(ksl_Script_get_chapter) >= Value(5);
  const Value cls = ksl.global[v_g_character_class].Get();
  const bool known = cls >= Value(0) && cls <= Value(kClasses - 1);
  const int32_t c = known ? cls.Int() : 0;
  switch (stat) {
    case kAtk:
      if (!late) return Roll(ksl, {4, 5});
      return known ? Roll(ksl, kSkeletonLateAtkDef[c]) : fallback;
    case kDef:
      if (!late) return Roll(ksl, {2, 3});
      return known ? Roll(ksl, kSkeletonLateAtkDef[c]) : fallback;
    case kAcc:
      if (!late) return ksl.Call(f_choose, 3, 3, 3, 4);
      return known ? Roll(ksl, {1, 6}) : fallback;
    default: {
      const bool high = ksl.Call(f_random_range, 0, 100) >= Value(50);
      if (!late) return Roll(ksl, high ? Range{2, 3} : Range{3, 4});
      if (!known) return fallback;
      return Roll(ksl, high ? kSkeletonLateSpdHigh[c] : kSkeletonLateSpdLow[c]);
    }
  }
}

// Any other boss: one roll picks the high or the low range of each stat.
struct BossRow {
  int8_t above;
  Range high, low;
  const char* label;
};
constexpr BossRow kBossRows[kNestStats] = {
    {80, {3, 5}, {1, 3}, "ATK value--"},
    {70, {3, 6}, {1, 3}, "DEF value--"},
    {85, {4, 6}, {1, 2}, "ACC value--"},
    {70, {3, 4}, {1, 2}, "SPD value--"},
};

// One voracity die in nest c: its own colour two times in three, else stamina.
void VoracityDie(ksl::Context& ksl, int32_t& c, const Value& value, const char* label) {
  const Value die = ksl.Call(ksl_Script_die_spawn, kEnemy, ksl.Call(f_choose, c, c, 4), value, true, false, c);
  Debug(ksl, std::string(label) + ksl.Call(f_string, value).Text() + " die");
  ksl.With(die, [&] { ksl.Call(ksl_Script_die_anim, "_spawn"); });
  c = c == 1 ? 3 : c == 3 ? 0 : c + 1;  // nests 0, 1, 3: nest 2 never
}

// The voracity stream, kept between the turns of a battle; seeded from the clock on the battle's
// first use (the battle instance keeps that mark, so a new battle or a new run starts afresh).
ksl::RandomState g_voracityStream;

// Whether this battle's stream was seeded already; marks it seeded.
bool VoracityStreamSeeded(ksl::Context& ksl) {
  bool seeded = false;
  ksl.With(kObjBattle, [&] {
    seeded = ksl.self[v_voracity_stream_seeded].Get().Truth();
    ksl.self[v_voracity_stream_seeded] = true;
  });
  return seeded;
}

}  // namespace

Value BossExtraDieValue(ksl::Context& ksl, int32_t stat, const Value& fallback) {
  if (At(ksl.global[v_g_character_name].Get(), kEnemy) == Value("skeleton")) {
    Debug(ksl, "is skeleton");
    return SkeletonDie(ksl, stat, fallback);
  }
  Debug(ksl, "kohler");
  const Value x = ksl.Call(f_irandom, 100);
  const BossRow& row = kBossRows[stat];
  const Value v = Roll(ksl, x > Value(row.above) ? row.high : row.low);
  Debug(ksl, std::string(row.label) + ksl.Call(f_string, v).Text());
  return v;
}

void SpawnVoracityDice(ksl::Context& ksl) {
  ksl::RandomState run;
  ksl::SaveRandomState(&run);
  if (VoracityStreamSeeded(ksl)) {
    ksl::RestoreRandomState(g_voracityStream);
  } else {
    ksl.Call(f_randomize);
  }
  Debug(ksl, "VORACITY dice spawns");
  int32_t c = 0;
  for (int32_t n = 1; n <= 6; ++n) {
    const Range r = n == 6 ? Range{5, 6} : n == 5 ? Range{2, 3} : Range{1, 2};
    VoracityDie(ksl, c, Roll(ksl, r), "consumable spawned a ---");
  }
  const Value equipment = ksl.global[v_g_character_class] + Value(6);
  Debug(ksl, std::string("champ_equipables.....---") +
                 ksl.Call(f_string, At(ksl.global[v_g_inv_size].Get(), equipment.Int())).Text());
  for (int32_t n = 1; n <= 3; ++n) VoracityDie(ksl, c, 2, "equipable spawned a ---");
  ksl::SaveRandomState(&g_voracityStream);
  ksl::RestoreRandomState(run);
}

}  // namespace battle
