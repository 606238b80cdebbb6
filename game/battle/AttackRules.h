// What the attack scripts share: the selected slot and attack id of a side, the trace lines they
// write, the sounds named by a combatant's name, the dice grants of techniques and traps, and the
// two effect tables that a hit applies (techniques and traps, in their own files).
#pragma once
#include <cstdint>
#include <initializer_list>

#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

namespace battle {

using assets::kObjFlyingIcon, assets::kSoundDodge;

constexpr int32_t kSprCoin = 386;

// The side's selected attack slot, g_pointer[side].
int32_t SelectedSlot(ksl::Context& ksl, int32_t side);
// The attack id of the side's selected slot, g_wound_id[side][g_pointer[side]].
ksl::Value SelectedAttack(ksl::Context& ksl, int32_t side);
// The flag g_wound_<table>[side][slot] of the side's selected slot.
bool SlotFlag(ksl::Context& ksl, const ksl::Name& table, int32_t side);

// One line to the debug output.
void Trace(ksl::Context& ksl, const ksl::Value& text);

// Plays "snd_" + g_character_name[side] + suffix; a name the data lacks plays nothing.
void PlayCombatantSound(ksl::Context& ksl, int32_t side, const char* suffix);

// Sends five coins (sprite 386) flying from (x, y) to (toX, toY), 10, 11 .. 14 steps later.
void FlyCoins(ksl::Context& ksl, const ksl::Value& x, const ksl::Value& y, const ksl::Value& toX,
              const ksl::Value& toY, bool aboveAll);

// The worn gem (bag slot 0) breaks 10 steps later through its inventory button; answers the
// button's x.
ksl::Value BreakWornGem(ksl::Context& ksl, const ksl::Value& gem);
// The hero's bag and equipment containers, by the current class.
ksl::Value HeroBag(ksl::Context& ksl);
ksl::Value HeroEquipment(ksl::Context& ksl);

// A die effect: dice_vfx_create(side, colour1, value1, ...), one (colour, value) pair per die.
struct Die {
  int32_t colour, value;
};
void GrantDice(ksl::Context& ksl, int32_t side, const Die* dice, int32_t count);
inline void GrantDice(ksl::Context& ksl, int32_t side, std::initializer_list<Die> dice) {
  GrantDice(ksl, side, dice.begin(), static_cast<int32_t>(dice.size()));
}
// A row of an effect table that only writes its line, buffs a DEF and grants dice.
struct PlainEffect {
  int32_t id;
  const char* line;  // null: none
  int32_t defBuff;   // buff of the side's DEF, shown (0: none)
  int32_t dice;      // pairs used of `die`
  Die die[3];
};
// The row of the id, or null.
const PlainEffect* FindPlainEffect(const PlainEffect* rows, int32_t count, const ksl::Value& id);
// Its line, its shown DEF buff and its dice, for `side`.
void ApplyPlainEffect(ksl::Context& ksl, const PlainEffect& row, int32_t side);
// buff_stat, spawn_buff_num and attack_vfx_create of the side's stat: the buff as a hit shows it.
void ShownBuff(ksl::Context& ksl, int32_t side, int32_t stat, const ksl::Value& amount);
// debuff_push(side, stat, amount) for each stat listed.
void QueueDebuffs(ksl::Context& ksl, int32_t side, std::initializer_list<int32_t> stats, int32_t amount);

// The technique of the attack id used by `attacker` against `defender` (a "_hurt" outcome).
void ApplyTechnique(ksl::Context& ksl, const ksl::Value& attackId, int32_t attacker, int32_t defender);
// The trap of the defender's attack id sprung by `attacker`.
void SpringTrap(ksl::Context& ksl, const ksl::Value& trapId, int32_t attacker, int32_t defender);

}  // namespace battle

namespace battle {

// What the Greed's item phase leaves to the rest of its attack's call.
enum class GreedStep {
  kResolve,       // resolve the attack now
  kResolveTheft,  // resolve it now: an item was taken
  kEnd,           // the call ends; the controller's alarm 10 resumes the attack
};
// The first half of the Greed's attack (its first call, its theft or its fallback effect).
GreedStep GreedItemPhase(ksl::Context& ksl, int32_t side, const ksl::Value& attackId);

// The background's wash, flash, sounds and particles that announce the attack id of `side`.
void PresentAttack(ksl::Context& ksl, const ksl::Value& attackId, int32_t side);

}  // namespace battle
