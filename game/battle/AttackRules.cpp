// The attack scripts' shared helpers (AttackRules.h).
#include "game/battle/AttackRules.h"

KV_GLOBAL(g_pointer);
KV_GLOBAL(g_wound_id);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_class);
KV_VARIABLE(sprite_index);
KV_VARIABLE(depth);
KV_VARIABLE(alarm);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(gem_break_time);
KV_VARIABLE(gem_break_id);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(asset_get_index);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(dice_vfx_create);
KV_DECLARE_SCRIPT(buff_stat);
KV_DECLARE_SCRIPT(spawn_buff_num);
KV_DECLARE_SCRIPT(attack_vfx_create);
KV_DECLARE_SCRIPT(debuff_push);

namespace battle {

using ksl::Value;

// The pointer is read afresh on each call, so SelectedAttack and SlotFlag follow a selection that
// changes between calls.
int32_t SelectedSlot(ksl::Context& ksl, int32_t side) { return At(ksl.global[v_g_pointer].Get(), side).Int(); }

Value SelectedAttack(ksl::Context& ksl, int32_t side) {
  return Cell(ksl, v_g_wound_id, side, SelectedSlot(ksl, side));
}

bool SlotFlag(ksl::Context& ksl, const ksl::Name& table, int32_t side) {
  return Cell(ksl, table, side, SelectedSlot(ksl, side)).Truth();
}

void Trace(ksl::Context& ksl, const Value& text) { ksl.Call(f_show_debug_message, text); }

void PlayCombatantSound(ksl::Context& ksl, int32_t side, const char* suffix) {
  const Value name = At(ksl.global[v_g_character_name].Get(), side);
  // With name "bear" and suffix "_hurt" this looks up "snd_bear_hurt". asset_get_index answers -1
  // for an unknown name, which must not reach sound_play.
  const Value sound = ksl.Call(f_asset_get_index, Value("snd_") + name + Value(suffix));
  if (sound != Value(-1)) ksl.Call(ksl_Script_sound_play, sound);
}

void FlyCoins(ksl::Context& ksl, const Value& x, const Value& y, const Value& toX, const Value& toY, bool aboveAll) {
  constexpr int32_t kCoins = 5;
  for (int32_t i = 0; i < kCoins; ++i) {
    const Value coin = ksl.Call(ksl_Script_instance_create, x, y, kObjFlyingIcon);
    ksl.With(coin, [&] {
      ksl.self[v_sprite_index] = kSprCoin;
      // Lower depths are drawn in front. Without the flag the coin keeps the depth it was created
      // with.
      if (aboveAll) ksl.self[v_depth] = -100;
      // The coins all start at the same point; the delay growing by one step is what separates
      // them.
      ksl.self[v_alarm][0] = 10 + i;
      ksl.self[v_target_x] = toX;
      ksl.self[v_target_y] = toY;
    });
  }
}

// Containers are numbered from the class: class 1 has bag 3 and equipment 7.
Value HeroBag(ksl::Context& ksl) { return ksl.global[v_g_character_class] + Value(2); }
Value HeroEquipment(ksl::Context& ksl) { return ksl.global[v_g_character_class] + Value(6); }

Value BreakWornGem(ksl::Context& ksl, const Value& gem) {
  const Value bag = HeroBag(ksl);
  Value slotX;
  ksl.With(kObjInvBtn, [&] {
    // The block runs for each inventory button, and this return skips just the one that isn't slot
    // 0 of the hero's bag.
    if (ksl.self[v_alignment].Get() != bag || ksl.self[v_type].Get() != Value(0)) return;
    ksl.self[v_gem_break_time] = 0;
    ksl.self[v_gem_break_id] = gem;
    ksl.self[v_alarm][0] = 10;
    // Copied out here because `self` is the button only inside the block. With no matching button
    // the answer stays an empty Value.
    slotX = ksl.self[v_x].Get();
  });
  return slotX;
}

void GrantDice(ksl::Context& ksl, int32_t side, const Die* dice, int32_t count) {
  constexpr int32_t kMostDice = 3;
  // Room for the side and three pairs, seven values in all; the loop drops further dice so that it
  // can't write past the end.
  Value values[1 + 2 * kMostDice];
  RValue* pointers[1 + 2 * kMostDice];
  int32_t n = 0;
  values[n++] = side;
  for (int32_t i = 0; i < count && i < kMostDice; ++i) {
    values[n++] = dice[i].colour;
    values[n++] = dice[i].value;
  }
  // The script takes an array of pointers, so `values` must stay alive until the call returns. Two
  // dice give n = 5: the side, then colour and value twice.
  for (int32_t i = 0; i < n; ++i) pointers[i] = values[i].Raw();
  Value result;
  ksl_Script_dice_vfx_create(ksl.self.Object(), ksl.other.Object(), result.Raw(), n, pointers);
}

// The first row with the id wins, and a count of 0 gives null, which callers must test before
// applying the row.
const PlainEffect* FindPlainEffect(const PlainEffect* rows, int32_t count, const Value& id) {
  for (int32_t i = 0; i < count; ++i) {
    if (id == Value(rows[i].id)) return &rows[i];
  }
  return nullptr;
}

// Each part is skipped at its null or zero, so a row may hold just a line. A negative defBuff is
// still applied, since only 0 means none.
void ApplyPlainEffect(ksl::Context& ksl, const PlainEffect& row, int32_t side) {
  if (row.line != nullptr) Trace(ksl, row.line);
  if (row.defBuff != 0) ShownBuff(ksl, side, kDef, row.defBuff);
  if (row.dice > 0) GrantDice(ksl, side, row.die, row.dice);
}

void ShownBuff(ksl::Context& ksl, int32_t side, int32_t stat, const Value& amount) {
  ksl.Call(ksl_Script_buff_stat, side, stat, amount);
  ksl.Call(ksl_Script_spawn_buff_num, side, stat, amount);
  ksl.Call(ksl_Script_attack_vfx_create, side, stat);
}

// Each stat gets its own push with the same amount, in the order listed; an empty list pushes
// nothing.
void QueueDebuffs(ksl::Context& ksl, int32_t side, std::initializer_list<int32_t> stats, int32_t amount) {
  for (int32_t stat : stats) ksl.Call(ksl_Script_debuff_push, side, stat, amount);
}

}  // namespace battle
