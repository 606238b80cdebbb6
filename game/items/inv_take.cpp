// inv_take(slot, [commit], [sound]): takes the item of an offer slot (container 1) into the current
// character's bag or equipment by its kind, and answers whether it can be (or was) taken. Without
// commit nothing changes and nothing sounds; only an already equipped copy of offered gear shakes.
// Buying from the greed merchant in battle pays out dice by the item's rarity.
#include "game/items/OwnContainers.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(inv_take);
KV_GLOBAL(g_e_inv);
KV_GLOBAL(g_key_count);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_tutorial_progression);
KV_VARIABLE(key_bump);
KV_VARIABLE(type);
KV_VARIABLE(mouseover_time);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);
KV_FUNCTION(choose);
KV_FUNCTION(random);
KV_FUNCTION(irandom_range);

KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(inv_delete);
KV_DECLARE_SCRIPT(check_equipped);
KV_DECLARE_SCRIPT(update_coins);
KV_DECLARE_SCRIPT(get_character_x);
KV_DECLARE_SCRIPT(get_character_y);
KV_DECLARE_SCRIPT(dice_vfx_spawn_from_pos);
KV_DECLARE_SCRIPT(close_greed_menu);
KV_DECLARE_SCRIPT(tutorial_proceed);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(handle_map_trading);

using namespace items;
using ksl::Value;

namespace {

constexpr int32_t kOffer = 1;
using namespace assets;
constexpr int32_t kGreedSide = 1;
constexpr int32_t kDieStep = 26;
constexpr int32_t kDieColourGold = 4;
constexpr int32_t kTakeDialog = 76;

// The greed merchant's payment: rarity + 1 flying dice in a row centred on the merchant.
void PayGreedDice(ksl::Context& ksl, const Value& rarity) {
  ksl.Call(f_show_debug_message, Value("RARITY----") + ksl.Call(f_string, rarity));
  const Value x0 = ksl.Call(ksl_Script_get_character_x, kGreedSide) - Value(13) * rarity + Value(10);
  const Value y = ksl.Call(ksl_Script_get_character_y, kGreedSide);
  const int32_t dice = rarity.Int() + 1;
  for (int32_t i = 0; i < dice; ++i) {
    const Value c = ksl.Call(f_choose, 0, 0, 0, 1, 1, 1, 3, 3, 2);
    Value n = 1;
    if (ksl.Call(f_random, 100) <= Value(85)) n = ksl.Call(f_irandom_range, 1, 2);
    const Value colour = ksl.Call(f_choose, c, c, kDieColourGold);
    ksl.Call(ksl_Script_dice_vfx_spawn_from_pos, x0 + Value(kDieStep * i), y, kGreedSide, colour, n);
  }
  ksl.Call(ksl_Script_close_greed_menu);
}

// Where an offered item goes and whether it went (steps 2-5).
bool Place(ksl::Context& ksl, const Value& offered, bool commit, bool sound) {
  const Value kind = At(offered, kItemType);
  const Value item = At(offered, kItemId);
  const int32_t bag = OwnBag(ksl);

  // A gem replaces the starting gem when the bag has no room for it.
  if (kind == Value(kKindGem) && ksl.Call(ksl_Script_get_gem) == Value(kStartingGem) && IsFull(ksl, bag)) {
    if (commit) {
      ksl.Call(ksl_Script_inv_push, bag, item, At(offered, kItemTag), At(offered, kItemDur), 0,
               At(offered, kItemStat0), At(offered, kItemStat0 + 1), At(offered, kItemStat0 + 2),
               At(offered, kItemStat0 + 3));
      if (sound) PlaySound(ksl, kSoundPickUp);
    }
    return true;
  }
  if (kind == Value(kKindCoins)) {
    if (commit) ksl.Call(ksl_Script_update_coins, At(offered, kItemPrice), sound);
    return true;
  }
  if (kind == Value(kKindKey)) {
    if (commit) {
      ksl.global[v_g_key_count] = ksl.global[v_g_key_count].Get() + Value(1);
      ksl.With(kObjControl, [&] { ksl.self[v_key_bump] = 6; });
      if (sound) PlaySound(ksl, kSoundPickUp);
    }
    return true;
  }

  const bool gear = kind == Value(kKindEquipment);
  int32_t target = bag;
  if (gear) {
    const int32_t equipment = OwnEquipment(ksl);
    if (!IsFull(ksl, equipment) && !ksl.Call(ksl_Script_check_equipped, item).Truth()) target = equipment;
  }
  if (IsFull(ksl, target)) return false;
  if (commit) {
    if (kind == Value(kKindGem)) {
      ksl.Call(ksl_Script_inv_push, target, item, At(offered, kItemTag), At(offered, kItemDur));
    } else {
      ksl.Call(ksl_Script_inv_push, target, item);
    }
    if (sound) {
      PlaySound(ksl, kSoundPickUp);
      if (gear) PlaySound(ksl, kSoundLock);
    }
  }
  return true;
}

}  // namespace

KV_SCRIPT(inv_take) {
  const Value slot = args[0];
  // An absent commit flag takes; an undefined one only asks. The sound flag, like the silent
  // flags, takes its default for undefined too.
  const bool commit = args.Count() < 2 || args[1].Truth();
  const bool sound = args[2].IsUndefined() || args[2].Truth();
  if (!slot.IsNumber() || slot < Value(0) || !(slot < Value(FillCount(ksl, kOffer)))) {
    if (commit && sound) {
      PlaySound(ksl, kSoundRefused);
      ksl.self[v_mouseover_time] = 0;
    }
    return false;
  }
  const Value offered = At(ksl.global[v_g_e_inv].Get(), slot.Int());
  const Value rarity = At(offered, kItemRarity);
  const bool taken = Place(ksl, offered, commit, sound);
  if (!commit) return taken;

  if (!taken) {
    if (sound) {
      PlaySound(ksl, kSoundRefused);
      ksl.self[v_mouseover_time] = 0;
    }
    return false;
  }
  ksl.Call(ksl_Script_inv_delete, kOffer, slot);
  if (CurrentRoom() == Value(kRoomBattle) && At(ksl.global[v_g_character_name].Get(), 1) == Value("greed")) {
    PayGreedDice(ksl, rarity);
  }
  if (FillCount(ksl, kOffer) == 0) {
    ksl.Call(ksl_Script_tutorial_proceed, 0);
    const Value step = ksl.global[v_g_tutorial_progression].Get();
    if (step == Value(8) || step == Value(14)) ksl.global[v_g_tutorial_progression] = step + Value(1);
  }
  if (ksl.self[v_type].Get() == Value(0) && ksl.global[v_g_tutorial_progression].Get() == Value(10)) {
    ksl.Call(ksl_Script_dialog_create, kTakeDialog);
  }
  ksl.Call(ksl_Script_handle_map_trading);
  return true;
}

KV_GLOBAL_SCRIPT(inv_take) {
  ksl.self[v_inv_take] = ksl.Method(ksl_Script_inv_take, ksl.self.Object());
  return ksl::Value();
}
