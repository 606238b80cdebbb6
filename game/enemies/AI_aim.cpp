// AI_aim(): the enemy chooses the attack slot it aims at, afresh from the current board. The basic
// layer walks back from the furthest slot its accuracy reaches to a damaging attack when it gets
// through the hero's defence, else to a trap or a technique; the advanced layer, switched on turn
// by turn, adds counters and anticipates the heroes' defensive tricks. The stored accuracy caps it.
#include <cmath>

#include "game/enemies/EnemyAI.h"

KV_GLOBAL(AI_aim);
KV_GLOBAL(challenge);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_pointer);
KV_GLOBAL(g_wound_id);
KV_GLOBAL(g_wound_should_connect);
KV_GLOBAL(g_wound_is_a_trap);
KV_GLOBAL(g_wound_is_a_tech);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_avenge_tip);
KV_VARIABLE(room);
KV_VARIABLE(ai_advanced_behaviour);
KV_VARIABLE(alignment);
KV_VARIABLE(nest);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_FUNCTION(clamp);
KV_FUNCTION(string);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(get_enemy_number_of_attacks_in_set);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(dialog_create);

using ksl::Value;
using namespace battle;
using enemies::Debug;
using enemies::Stat;

namespace {

constexpr int32_t kReact = 9;
constexpr int32_t kAvenge = 46;
constexpr int32_t kResistSlot = 2;
constexpr int32_t kLastSlot = 7;
constexpr int32_t kTrapTip = 84;
constexpr int32_t kRefreshSelection = 3;

// One call's view of the board: effective stats of both sides and the enemy's slot tables.
struct Board {
  ksl::Context& ksl;
  double eAtk, eDef, eAcc, eSpd, hAtk, hDef, hSpd;
  bool connects, hurt;
  int32_t reach;

  bool Test(const ksl::Name& table, int32_t slot) const { return Cell(ksl, table, kEnemy, slot).Truth(); }
  bool Trap(int32_t slot) const { return Test(v_g_wound_is_a_trap, slot); }
  bool Tech(int32_t slot) const { return Test(v_g_wound_is_a_tech, slot); }
  // The highest slot 0..7 of the enemy that holds the attack, 0 when none does.
  int32_t Holding(int32_t attack) const {
    int32_t found = 0;
    for (int32_t slot = 0; slot <= kLastSlot; ++slot) {
      if (Cell(ksl, v_g_wound_id, kEnemy, slot) == Value(attack)) found = slot;
    }
    return found;
  }
  // The hero's attack only just gets through the enemy's defence (by 1 or 2).
  bool HeroJustThrough() const { return hAtk > eDef && hAtk <= eDef + 2; }
};

double Stored(ksl::Context& ksl, int32_t stat, int32_t side) { return Cell(ksl, v_g_stat_value, stat, side).Real(); }

Value PointerText(ksl::Context& ksl, const char* text, int32_t slot) { return Value(text) + ksl.Call(f_string, slot); }

// Walks back from the slot to a trap; false (slot 0) when none lies there.
bool FindTrap(const Board& b, int32_t& slot, const char* eachStep) {
  while (!b.Trap(slot)) {
    --slot;
    if (eachStep != nullptr) Debug(b.ksl, eachStep);
    if (slot <= 0) return false;
  }
  return true;
}

// The basic layer's technique search from the reach; keeps the pointer when none is found.
void BasicTechnique(const Board& b, int32_t& slot, bool& chosen) {
  slot = b.reach;
  Debug(b.ksl, PointerText(b.ksl, "_pointer----------", slot));
  while (!b.Tech(slot)) {
    Debug(b.ksl, "NOT advance behaviour--cannot connect - TECH");
    --slot;
    if (slot <= 0) {
      chosen = false;
      slot = At(b.ksl.global[v_g_pointer].Get(), kEnemy).Int();
      return;
    }
  }
}

void BasicChoice(const Board& b, int32_t& slot, bool& chosen) {
  if (b.connects) {
    Debug(b.ksl, "not advance behaviour--can connect");
    while (slot > 1 && !b.Test(v_g_wound_should_connect, slot)) --slot;
    return;
  }
  if (b.hurt) {
    Debug(b.ksl, "NOT advance behaviour--cannot connect and will be damaged - TRAP");
    if (FindTrap(b, slot, nullptr)) return;
    Debug(b.ksl, "doesnt have TRAP, will use a TECH instead");
  }
  BasicTechnique(b, slot, chosen);
}

// Counters: REACT when the enemy connects, RESIST or AVENGE when it does not.
void Reactions(const Board& b, int32_t& slot, bool& chosen) {
  if (b.connects) {
    const int32_t react = b.Holding(kReact);
    if (react == 0) return;
    Debug(b.ksl, "ENEMY HAS REACT--");
    if (b.eSpd > b.hSpd && b.HeroJustThrough()) {
      Debug(b.ksl, "ADVANCE BEHAVIOUR -- REACT***");
      slot = react;
      chosen = true;
    }
    return;
  }
  const Value id2 = Cell(b.ksl, v_g_wound_id, kEnemy, kResistSlot);
  if (id2 == Value(10) || id2 == Value(55) || id2 == Value(57) ||
      (id2 == Value(35) && b.eSpd > b.hSpd && b.HeroJustThrough())) {
    Debug(b.ksl, "ADVANCE BEHAVIOUR -- RESIST***");
    slot = kResistSlot;
    chosen = true;
  }
  const int32_t avenge = b.Holding(kAvenge);
  if (avenge == 0) return;
  Debug(b.ksl, "ENEMY HAS AVENGE--");
  if (b.eSpd < b.hSpd && b.hurt && b.hDef < b.eAtk + 3) {
    Debug(b.ksl, "ADVANCE BEHAVIOUR -- AVENGE***");
    slot = avenge;
    chosen = true;
  }
}

// The hero's pips in its ATK nest as PIVOT would count them: DEF and STA dice by value, others 1.
double HeroAtkNestPips(ksl::Context& ksl) {
  double sum = 0;
  ksl.With(kObjDie, [&] {
    auto& d = ksl.self;
    if (d[v_alignment].Get() != Value(kHero) || d[v_nest].Get() != Value(kAtk)) return;
    const Value colour = d[v_color].Get();
    sum += colour == Value(kDef) || colour == Value(kSta) ? d[v_value].Get().Real() : 1;
  });
  return sum;
}

// Whether the hero is likely to blunt a connecting attack with its class's trick.
bool Anticipate(const Board& b) {
  ksl::Context& ksl = b.ksl;
  const int32_t cls = ksl.global[v_g_character_class].Get().Int();
  const double acc = Stored(ksl, kAcc, kHero);
  const bool asFast = b.hSpd >= b.eSpd;
  bool avoid = false;
  const bool instantDef = cls == 1 || cls == 2 || cls == 3 || (cls == 0 && ksl.Call(ksl_Script_get_chapter) > Value(3));
  if (instantDef && acc >= 2 && asFast && b.connects && b.eAtk <= b.hDef + 2) {
    Debug(ksl, "ADVANCE BEHAVIOUR -- avoid Instant +2 DEF abilities");
    if (b.hurt) {
      if (Cell(ksl, v_g_wound_id, kHero, 3) == Value(kReact)) {
        avoid = true;
        Debug(ksl, "ADVANCE BEHAVIOUR -- player will most likely use REACT, go for tech");
      } else {
        avoid = false;
        Debug(ksl, "ADVANCE BEHAVIOUR -- player will most likely try to connect instead of using a +2 DEF tech, go for connect");
      }
    } else {
      avoid = true;
      Debug(ksl, "ADVANCE BEHAVIOUR -- player will most likely use +2 DEF tech, go for tech");
    }
  }
  if (cls == 2 && b.connects && Stored(ksl, kSta, kHero) >= 3 && asFast) {
    Debug(ksl, "ADVANCE BEHAVIOUR -- avoid LIGHT-FOOTED");
    avoid = true;
  }
  if (cls == 1 && acc >= 5 && asFast && b.connects && b.hurt && b.eAtk <= b.hDef + HeroAtkNestPips(ksl)) {
    Debug(ksl, "ADVANCE BEHAVIOUR -- avoid Hamir's PIVOT");
    avoid = true;
  }
  const double wounded = At(ksl.global[v_g_wounds].Get(), kHero).Real() > 0 ? 2 : 1;
  if (cls == 3 && acc >= 3 && asFast && b.connects && b.eAtk <= b.hDef + wounded) {
    Debug(ksl, "ADVANCE BEHAVIOUR -- avoid Artemis' BREAK");
    avoid = true;
  }
  return avoid;
}

// Avoiding the hero's trick: a trap when the enemy will be hurt, else a technique, else a trap.
void Avoid(const Board& b, int32_t& slot, bool& chosen) {
  ksl::Context& ksl = b.ksl;
  Debug(ksl, "ADVANCE BEHAVIOUR -- looking for trap or tech");
  if (b.hurt) {
    Debug(ksl, "ENEMY ITS GONNA GET DAMAGED");
    if (FindTrap(b, slot, "reduce one it's not a trap")) return;
    Debug(ksl, "no trap found");
    chosen = false;
  } else {
    Debug(ksl, "ENEMY IS NOT GONNA GET DAMAGED");
  }
  Debug(ksl, "Enemy doesn't have RESIST-------");
  slot = b.reach;
  chosen = true;
  while (!b.Tech(slot)) {
    Debug(ksl, PointerText(ksl, "POINTEEER---", slot));
    --slot;
    Debug(ksl, "reduce one it's not a tech");
    if (slot <= 0) {
      Debug(ksl, "no tech found");
      chosen = false;
      break;
    }
  }
  if (chosen) return;
  Debug(ksl, "no available tech, use a trap if possible");
  slot = b.reach;
  if (FindTrap(b, slot, "reduce one it's not a trap")) {
    chosen = true;  // the trap found is the aim
    return;
  }
  Debug(ksl, "no trap found");
  chosen = false;
}

void Advanced(const Board& b, int32_t& slot, bool& chosen) {
  Debug(b.ksl, "AI ADVANCE BEHAVIOUR TRIGGERED---------");
  Reactions(b, slot, chosen);
  const bool avoid = Anticipate(b);
  // Greed's own counters cannot meet their conditions while it connects; they stay inert.
  if (At(b.ksl.global[v_g_character_name].Get(), kEnemy) == Value("greed")) Debug(b.ksl, "enemy is GREED");
  if (avoid) Avoid(b, slot, chosen);
}

}  // namespace

KV_SCRIPT(AI_aim) {
  if (ksl::BuiltInVariable(v_room) != Value(kRoomBattle) || ksl.global[v_challenge].Get().Truth()) return Value();
  Board b{ksl,
          Stat(ksl, kAtk, kEnemy).Real(),
          Stat(ksl, kDef, kEnemy).Real(),
          Stat(ksl, kAcc, kEnemy).Real(),
          Stat(ksl, kSpd, kEnemy).Real(),
          Stat(ksl, kAtk, kHero).Real(),
          Stat(ksl, kDef, kHero).Real(),
          Stat(ksl, kSpd, kHero).Real(),
          false,
          false,
          0};
  b.connects = b.hDef < b.eAtk;
  b.hurt = b.hAtk > b.eDef;
  b.reach = ksl.Call(f_clamp, b.eAcc, 1, ksl.Call(ksl_Script_get_enemy_number_of_attacks_in_set)).Int();
  auto pointer = [&] { return ksl.global[v_g_pointer][kEnemy]; };
  pointer() = b.reach;
  int32_t slot = b.reach;
  bool chosen = true;
  if (ksl.global[v_g_tutorial_progression].Get() == Value(2)) pointer() = 1;

  BasicChoice(b, slot, chosen);
  if (FirstField(ksl, kObjBattle, v_ai_advanced_behaviour).Truth()) Advanced(b, slot, chosen);
  if (chosen) pointer() = slot;

  const double storedAcc = Stored(ksl, kAcc, kEnemy);
  int32_t aim = pointer().Get().Int();
  if (At(ksl.global[v_g_character_name].Get(), kEnemy) == Value("fleet") && !b.connects && aim == 6 &&
      Stored(ksl, kSta, kEnemy) > 5) {
    aim = 4;
  }
  if (aim > storedAcc) aim = int32_t(std::floor(storedAcc));
  if (aim < 1) aim = 1;
  pointer() = aim;

  ksl.With(kObjWoundBtn, [&] {
    if (ksl.self[v_alignment].Get() == Value(kEnemy)) ksl.Call(f_event_user, kRefreshSelection);
  });
  if (Cell(ksl, v_g_wound_is_a_trap, kEnemy, aim).Truth() && !ksl.global[v_g_avenge_tip].Get().Truth()) {
    ksl.global[v_g_avenge_tip] = true;
    ksl.Call(ksl_Script_dialog_create, kTrapTip);
  }
  return Value();
}

KV_GLOBAL_SCRIPT(AI_aim) {
  ksl.self[v_AI_aim] = ksl.Method(ksl_Script_AI_aim, ksl.self.Object());
  return Value();
}
