// The item effects that act on the dice: the gems on the tray and the enemy's dice, the items
// that make dice for the hero, and those that change the hero's or the enemy's placed dice.
#include "game/battle/BattleState.h"
#include "game/items/ItemUse.h"

// Each effect starts with self as the instance that uses the item, and EachDie makes self the die
// for as long as its test and body run. The gem effects therefore change the dice inside the walk
// and spend their charge outside it, where self is the item's instance again. UseDiceItem instead
// chooses by item id between spawning dice for the hero and changing dice already placed, and
// reports an id it doesn't handle by returning false.
KV_GLOBAL(dice_drafted);
KV_VARIABLE(uses);
KV_VARIABLE(nest);
KV_VARIABLE(ind);
KV_VARIABLE(value);
KV_VARIABLE(alignment);
KV_VARIABLE(color);
KV_VARIABLE(from_stamina);
KV_VARIABLE(anchored);
KV_VARIABLE(next_color);
KV_VARIABLE(next_value);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(id);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(irandom);
KV_FUNCTION(irandom_range);

KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(die_update);
KV_DECLARE_SCRIPT(die_delete);
KV_DECLARE_SCRIPT(die_spawn);
KV_DECLARE_SCRIPT(die_change_color);
KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(AI_use_stamina);
KV_DECLARE_SCRIPT(decrease_gem_dur);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(scr_trigger_efficient_passive);

using ksl::Value;
using namespace battle;

namespace items {

namespace {

// A nest of -1 marks a die on the tray; Placed takes any other nest as a place on the board.
constexpr int32_t kOnTray = -1;
constexpr int32_t kDraftDone = 6;
constexpr int32_t kSprDrain = 588;
constexpr int32_t kSprWind = 109;
constexpr int32_t kSprAttack = 562;
constexpr int32_t kSoundAttackGem = 28;

// Lowers `uses` on self, so it must stay outside EachDie; inside a walk it would change the die
// instead.
void SpendCharge(ksl::Context& ksl) { ksl.self[v_uses] -= Value(1); }
// The effect appears at self's position, so callers run it inside the die.
void Effect(ksl::Context& ksl, int32_t sprite, int32_t speed) {
  ksl.Call(ksl_Script_vfx_create, ksl.self[v_x].Get(), ksl.self[v_y].Get(), sprite, speed);
}
// Anchored dice fail this test, so the wind gem and items 52, 55 and 56 pass over them.
bool Placed(ksl::Context& ksl, int32_t side) {
  return ksl.self[v_alignment].Get() == Value(side) && !ksl.self[v_anchored].Get().Truth() &&
         ksl.self[v_nest].Get() != Value(kOnTray);
}
// Runs `body` inside each die that `test` (run inside the die) accepts.
template <typename Test, typename Body>
void EachDie(ksl::Context& ksl, Test&& test, Body&& body) {
  ksl.With(kObjDie, [&] {
    if (test()) body();
  });
}

}  // namespace

void UseFreezeGem(ksl::Context& ksl) {
  // Alignment isn't tested, so the tray dice of both sides are frozen.
  EachDie(ksl, [&] { return ksl.self[v_nest].Get() == Value(kOnTray); },
          [&] { ksl.Call(ksl_Script_die_anim, "_frozen"); });
  // The draft count jumps straight to its end value, however many dice were drafted before.
  ksl.global[v_dice_drafted] = kDraftDone;
  ksl.Call(ksl_Script_AI_use_stamina, false);
  SpendCharge(ksl);
  ksl.Call(ksl_Script_decrease_gem_dur);
}

void UseDrainGem(ksl::Context& ksl) {
  auto enemyStamina = [&] {
    // Looser than Placed: nest and anchoring aren't checked, so an enemy stamina die counts
    // wherever it lies, unless it is flagged from_stamina.
    return ksl.self[v_alignment].Get() == Value(kEnemy) && ksl.self[v_color].Get() == Value(kSta) &&
           !ksl.self[v_from_stamina].Get().Truth();
  };
  EachDie(ksl, enemyStamina, [&] {
    Effect(ksl, kSprDrain, 3);
    // A die showing 1 is taken away rather than lowered to nothing.
    if (ksl.self[v_value].Get() > Value(1)) {
      // Lowered before die_update, which is handed the new value: a die showing 3 is updated with
      // 2.
      ksl.self[v_value] -= Value(1);
      ksl.Call(ksl_Script_die_update, ksl.self[v_nest].Get(), ksl.self[v_ind].Get(), ksl.self[v_value].Get(),
               ksl.self[v_alignment].Get());
    } else {
      // The die must still exist as self while die_delete runs, so the instance is destroyed last.
      ksl.Call(ksl_Script_die_delete);
      ksl.Call(f_instance_destroy);
    }
  });
  SpendCharge(ksl);
  ksl.Call(ksl_Script_decrease_gem_dur);
}

void UseWindGem(ksl::Context& ksl) {
  // Only a placed enemy die showing exactly 1 is blown away; one showing 2 stays.
  EachDie(ksl, [&] { return Placed(ksl, kEnemy) && ksl.self[v_value].Get() == Value(1); },
          [&] {
            Effect(ksl, kSprWind, 2);
            ksl.Call(ksl_Script_die_anim, "_spawn_reverse");
            ksl.Call(ksl_Script_die_delete);
          });
  SpendCharge(ksl);
}

void UseAttackGem(ksl::Context& ksl, UseFlags& flags) {
  // The highest tray die of either side; the first found wins a tie.
  Value best;
  // Starting from 0 with a strict comparison means a die showing 0 is never picked, and `best`
  // stays undefined when the tray is empty.
  Value highest = 0;
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_nest].Get() != Value(kOnTray)) return;
    const Value v = ksl.self[v_value].Get();
    if (v > highest) {
      highest = v;
      best = ksl.self[v_id].Get();
    }
  });
  // With no die found only the recolouring is skipped; the sound, the charge and the gem's
  // durability still follow.
  if (!best.IsUndefined()) {
    ksl.With(best, [&] {
      ksl.self[v_color] = 0;
      Effect(ksl, kSprAttack, 3);
    });
  }
  ksl.Call(ksl_Script_sound_play, kSoundAttackGem);
  flags.sounded = true;
  SpendCharge(ksl);
  ksl.Call(ksl_Script_decrease_gem_dur);
}

// Branches that only make dice run on to the passive trigger at the end; 91, 52, 55 and 56 return
// before it.
bool UseDiceItem(ksl::Context& ksl, int32_t id, UseFlags& flags) {
  auto spawn = [&](const Value& colour, const Value& value) {
    ksl.Call(ksl_Script_die_spawn, kHero, colour, value, true);
  };
  // Id 25 lies inside the range but makes no die, so it ends in the last branch and returns false.
  if (id >= 20 && id <= 30 && id != 25) {
    const bool six = id >= 26;
    // Ids 20-23 give colours 0-3 with value 3, and 26-29 the same colours with value 6: id 28
    // gives colour 2, value 6. Ids 24 and 30 end their runs with stamina dice.
    const int32_t colour = id == 24 || id == 30 ? kSta : id - (six ? 26 : 20);
    spawn(colour, six ? 6 : 3);
  } else if (id == 104) {
    for (int32_t i = 0; i < 3; ++i) {
      // irandom includes its upper bound, so colours 0 to 3 can come up; colour and value are
      // rolled anew for each die.
      const Value colour = ksl.Call(f_irandom, 3);
      spawn(colour, ksl.Call(f_irandom_range, 1, 6));
    }
  } else if (id == 105) {
    for (int32_t i = 0; i < 3; ++i) ksl.Call(ksl_Script_die_spawn, kHero, kSta, 1, true, false, i);
  } else if (id == 91) {
    spawn(kSta, ksl.Call(f_irandom_range, 1, 6));
    ksl.Call(ksl_Script_buff_stamina, kHero, -2);
    // The item stays in its slot after use.
    flags.consumed = false;
    return true;
  } else if (id == 52) {
    EachDie(ksl, [&] { return Placed(ksl, kHero); }, [&] {
      // die_change_color is called without arguments, so the new colour is put on the die first.
      ksl.self[v_next_color] = kSta;
      ksl.Call(ksl_Script_die_change_color);
    });
    return true;
  } else if (id == 55 || id == 56) {
    const int32_t side = id == 55 ? kHero : kEnemy;
    EachDie(ksl, [&] { return Placed(ksl, side); }, [&] {
      ksl.Call(ksl_Script_die_anim, "_degrade");
      // `value` itself isn't written here: 55 sets the hero's dice to become 6, 56 the enemy's to
      // become 3.
      ksl.self[v_next_value] = id == 55 ? 6 : 3;
    });
    return true;
  } else {
    return false;
  }
  ksl.Call(ksl_Script_scr_trigger_efficient_passive);
  return true;
}

}  // namespace items
