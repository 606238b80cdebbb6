// obj_inv_btn, user event 0 (a left click): on the other party's offers it takes, buys or pays for
// a service; on the player's own items it opens the item menu, or performs the open menu's action
// (use, equip or unequip, sell, give to the greed merchant, discard); in the bank it stashes, and
// on the map it trades. Every refusal is sound 71 and changes nothing.
#include <cmath>

#include "game/items/SlotButton.h"

KV_VARIABLE(can_click);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(x);
KV_VARIABLE(ind);
KV_VARIABLE(draw);
KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_VARIABLE(player);
KV_VARIABLE(equipable);
KV_VARIABLE(gloves);
KV_VARIABLE(anchored);
KV_VARIABLE(parent_btn);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(pc_item_LMB_menu);
KV_VARIABLE(pc_item_RMB_menu);
KV_VARIABLE(pc_item_menu);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(speech_bubble_item_type);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_text);
KV_VARIABLE(dialog_ref);
KV_VARIABLE(alarm);
KV_VARIABLE(text);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_blacksmith_tip);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_lumeth_orb_price);
KV_GLOBAL(g_dungeon_buyback_index);
KV_GLOBAL(g_buyback_index);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_e_inv);
KV_GLOBAL(g_greed_trading);
KV_GLOBAL(g_map_trading);
KV_GLOBAL(finale_progression);
KV_GLOBAL(choice);
KV_FUNCTION(event_user);
KV_FUNCTION(string);
KV_FUNCTION(instance_exists);

KV_DECLARE_SCRIPT(change_btn_text);
KV_DECLARE_SCRIPT(can_interact_with_item);
KV_DECLARE_SCRIPT(can_use_item);
KV_DECLARE_SCRIPT(can_equip);
KV_DECLARE_SCRIPT(can_stash);
KV_DECLARE_SCRIPT(can_afford);
KV_DECLARE_SCRIPT(is_equippable);
KV_DECLARE_SCRIPT(check_equipped);
KV_DECLARE_SCRIPT(get_shop_price);
KV_DECLARE_SCRIPT(use_item);
KV_DECLARE_SCRIPT(inv_take);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(inv_delete);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(inv_push_starting_weapon);
KV_DECLARE_SCRIPT(item_drop);
KV_DECLARE_SCRIPT(update_coins);
KV_DECLARE_SCRIPT(sold_out);
KV_DECLARE_SCRIPT(shop_update);
KV_DECLARE_SCRIPT(dialog_proceed);
KV_DECLARE_SCRIPT(change_quest_progression);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(create_tooltip_btn);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(close_greed_menu);
KV_DECLARE_SCRIPT(advance_finale_progression);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(set_icon_shine);

using namespace slot_button;
using ksl::Value;

namespace {

constexpr int32_t kItemTradeToken = 74;
constexpr int32_t kItemHealerDraught = 75;
constexpr int32_t kItemObsidian = 72;
constexpr int32_t kItemShopSellTutorial = 83;
constexpr int32_t kItemStaminaCharm = 136;
constexpr int32_t kSellTutorialStep = 5;
constexpr int32_t kSmithTipStep = 1005;
constexpr int32_t kAnyKind = 100;
constexpr int32_t kTextBagFull = 952, kTextMoreGold = 953;
constexpr int32_t kTooltipTradeButton = 136;

// What one click reads of the button and its slot.
struct Click {
  Value item;
  Value kind;
  int32_t bag;
  int32_t equipment;
  int32_t window;
};

void Refuse(ksl::Context& ksl) { items::PlaySound(ksl, items::kSoundRefused); }
// A refusal the player is told the reason of, in the game's bubble.
void RefuseSaying(ksl::Context& ksl, int32_t text) {
  Refuse(ksl);
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, text));
}
// can_afford, and the words when the purse falls short (its own sound and the coins' flash are
// can_afford's).
bool Afford(ksl::Context& ksl, const Value& price) {
  if (ksl.Call(ksl_Script_can_afford, price).Truth()) return true;
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kTextMoreGold));
  return false;
}
bool IsOffer(ksl::Context& ksl) { return Is(ksl.self[v_alignment].Get(), kOffer); }

// The first button of a container other than the loot and offer rows that is shown, live and
// leftmost: where the gamepad focus goes back to.
Value LeftmostOwnButton(ksl::Context& ksl) {
  Value best = -1;
  Value bestX;
  ksl.With(kObjInvBtn, [&] {
    auto& b = ksl.self;
    const Value alignment = b[v_alignment].Get();
    if (Is(alignment, 0) || Is(alignment, 1)) return;
    if (!b[v_draw].Get().Truth() || !b[v_active].Get().Truth() || !b[v_visible].Get().Truth()) return;
    if (Is(best, -1) || b[v_x].Get() < bestX) {
      best = b[v_id].Get();
      bestX = b[v_x].Get();
    }
  });
  return best;
}

// The slot button of container c that matches `pick`, or -1.
template <typename Pick>
Value ButtonOf(ksl::Context& ksl, int32_t c, Pick&& pick) {
  Value found = -1;
  ksl.With(kObjInvBtn, [&] {
    if (!Is(found, -1) || !Is(ksl.self[v_alignment].Get(), c)) return;
    if (pick(ksl.self)) found = ksl.self[v_id].Get();
  });
  return found;
}

// After an action that may have emptied the button: the focus steps to the slot before it.
void FocusAfterEmptying(ksl::Context& ksl) {
  if (!GamepadMode(ksl)) {
    Focus(ksl, -1);
    return;
  }
  if (!Is(ksl.self[v_ind].Get(), 0)) return;
  const int32_t c = items::ContainerIndex(ksl.self[v_alignment].Get());
  const Value before = ksl.self[v_type].Get() - Value(1);
  const Value button = ButtonOf(ksl, c, [&](ksl::Scope& b) { return b[v_type].Get() == before && !Is(b[v_ind].Get(), 0); });
  if (!Is(button, -1)) Focus(ksl, button);
}

// The source slot of a give or a stash: the gem slot gets the starting gem back.
void EmptySource(ksl::Context& ksl) {
  if (Is(ksl.self[v_type].Get(), 0) && ksl.self[v_player].Get().Truth()) {
    ksl.Call(ksl_Script_inv_push_starting_weapon);
  } else {
    ksl.Call(ksl_Script_inv_delete, ksl.self[v_alignment].Get(), ksl.self[v_type].Get());
  }
}

// --- The offer container in a town window ----------------------------------------------------

void Buy(ksl::Context& ksl) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  const Value type = s[v_type].Get();
  const Value price = ksl.Call(ksl_Script_get_shop_price, SlotField(ksl, items::kItemPrice));
  if (!ksl.Call(ksl_Script_inv_take, type, false).Truth()) return RefuseSaying(ksl, kTextBagFull);
  // Gloves take a regular offer off the town without paying.
  if (!s[v_gloves].Get().Truth() && !Afford(ksl, price)) return Refuse(ksl);
  ksl.Call(ksl_Script_inv_take, type);
  // The regular stock before the buy-back offers has shrunk.
  if (Room() == items::kRoomMap) {
    if (type < g[v_g_dungeon_buyback_index].Get()) g[v_g_dungeon_buyback_index] -= 1;
  } else {
    const int32_t k = g[v_g_character_class].Get().Int();
    if (type < g[v_g_buyback_index][k].Get()) g[v_g_buyback_index][k] = g[v_g_buyback_index][k].Get() - Value(1);
  }
  if (Is(g[v_g_quest_progression].Get(), kSellTutorialStep)) {
    ksl.Call(ksl_Script_dialog_proceed);
    ksl.Call(ksl_Script_change_quest_progression);
  }
  if (Is(g[v_g_inv_size][kOffer].Get(), 0)) ksl.Call(ksl_Script_sold_out);
  ksl.With(kObjInvBtn, [&] {
    if (Is(ksl.self[v_alignment].Get(), kOffer)) ksl.self[v_can_click] = false;
  });
  ksl.Call(ksl_Script_shop_update);
}

// Pays for the offer's service with `price` and has it take effect.
void PayAndUse(ksl::Context& ksl, const Click& c, const Value& price) {
  if (ksl.Call(ksl_Script_can_use_item, c.item, Value()).Truth() && Afford(ksl, price)) {
    ksl.Call(ksl_Script_use_item, c.item);
  }
}

void ServiceWindow(ksl::Context& ksl, const Click& c) {
  auto& g = ksl.global;
  const Value ownPrice = SlotField(ksl, items::kItemPrice);
  switch (c.window) {
    case kWindowHealer:
      if (Is(items::At(g[v_g_wounds].Get(), 0), 0)) {
        Refuse(ksl);
      } else if (Afford(ksl, ownPrice)) {  // the clicked offer's own price
        ksl.Call(ksl_Script_use_item, c.item);
      }
      break;
    case 0:
      if (Is(c.item, kItemHealerDraught) && items::At(g[v_g_stat_value].Get(), 4, 0) >= Value(10)) {
        Refuse(ksl);
      } else {
        PayAndUse(ksl, c, ownPrice);
      }
      break;
    case kWindowSmith:
      if (Is(g[v_g_quest_progression].Get(), kSmithTipStep) && Is(g[v_g_character_class].Get(), 2) &&
          !g[v_g_blacksmith_tip].Get().Truth()) {
        ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, 2006), false, 2008);
        ksl.Call(ksl_Script_create_tooltip_btn, 2007, 2);
        g[v_g_blacksmith_tip] = c.item;
        g[v_g_paused] = true;
        ksl.Call(f_event_user, 4);
      } else {
        PayAndUse(ksl, c, ownPrice);
      }
      break;
    case kWindowOrbs:
      if (ksl.Call(ksl_Script_can_use_item, c.item, Value()).Truth() &&
          Afford(ksl, g[v_g_lumeth_orb_price].Get())) {
        ksl.Call(ksl_Script_inv_push, c.bag, c.item);
        items::PlaySound(ksl, kSoundOrb);
      }
      break;
    case kWindowShop:
      Buy(ksl);
      break;
    default:
      break;
  }
  ksl.self[v_mouseover_time] = 0;
}

// The bank's cells, the spoils of a won battle and the map's offers are taken as they are.
void TakeOffer(ksl::Context& ksl) {
  auto& s = ksl.self;
  const bool took = ksl.Call(ksl_Script_inv_take, s[v_type].Get()).Truth();
  s[v_mouseover_time] = 0;
  const bool pickOne = ksl.global[v_choice].Get().Truth();
  if (GamepadMode(ksl) && Room() == items::kRoomSpoils &&
      (Is(ksl.global[v_g_inv_size][kOffer].Get(), 0) || (pickOne && took))) {
    Value next = -1;
    ksl.With(kObjBtn, [&] {
      if (Is(next, -1) && Is(ksl.self[v_type].Get(), 116)) next = ksl.self[v_id].Get();
    });
    if (!Is(next, -1)) Focus(ksl, next);
  }
  const Value me = s[v_id].Get();
  ksl.With(kObjSpeechBubble, [&] {
    if (ksl.self[v_parent_btn].Get() == me) ksl.Call(f_event_user, 0);
  });
  // Only one of a pick-one offer's items can be taken.
  if (pickOne && took) ksl.Call(ksl_Script_inv_init, kOffer);
}

// --- The left item menu's actions ---------------------------------------------------------------

// Sells the item to the shop: it becomes the offer list's last buy-back entry.
bool Sell(ksl::Context& ksl, const Click& c) {
  if (items::IsFull(ksl, kOffer)) {  // no room for it in the shop's list
    ksl.self[v_mouseover_time] = 0;
    Refuse(ksl);
    return false;
  }
  const Value price = ksl.Call(ksl_Script_get_shop_price, SlotField(ksl, items::kItemPrice));
  ksl.Call(ksl_Script_update_coins, Value(0) - price, false);
  ksl.Call(ksl_Script_inv_push, kOffer, c.item);
  ksl.Call(ksl_Script_item_drop);
  ksl.Call(ksl_Script_shop_update);
  items::PlaySound(ksl, kSoundStep);
  if (Is(ksl.global[v_g_quest_progression].Get(), kSellTutorialStep) && Is(c.item, kItemShopSellTutorial)) {
    ksl.Call(ksl_Script_dialog_proceed);
  }
  return true;
}

// Moves the item between the bag and the equipment; answers the container it went to, or -1
// when it was refused.
int32_t EquipOrUnequip(ksl::Context& ksl, const Click& c) {
  auto& s = ksl.self;
  if (Is(s[v_alignment].Get(), c.bag) && ksl.Call(ksl_Script_check_equipped, c.item).Truth()) {
    s[v_mouseover_time] = 0;
    Refuse(ksl);
    return -1;
  }
  int32_t target;
  if (Is(c.kind, items::kKindGem)) {  // socketed into the gem slot
    target = c.bag;
    items::PlaySound(ksl, items::kSoundLock);
    ksl.Call(ksl_Script_inv_push, c.bag, c.item, SlotField(ksl, items::kItemTag), SlotField(ksl, items::kItemDur), 0,
             SlotField(ksl, items::kItemStat0), SlotField(ksl, items::kItemStat0 + 1),
             SlotField(ksl, items::kItemStat0 + 2), SlotField(ksl, items::kItemStat0 + 3));
  } else {
    target = s[v_equipable].Get().Truth() ? c.bag : c.equipment;
    ksl.Call(ksl_Script_inv_push, target, c.item);
    if (target == c.equipment) items::PlaySound(ksl, items::kSoundLock);
  }
  ksl.Call(ksl_Script_inv_delete, s[v_alignment].Get(), s[v_type].Get());
  items::PlaySound(ksl, kSoundMove);
  return target;
}

void GiveToGreed(ksl::Context& ksl, const Click& c) {
  auto& s = ksl.self;
  if (Is(s[v_type].Get(), 0) && s[v_player].Get().Truth()) {
    ksl.Call(ksl_Script_inv_push_starting_weapon);  // the gem slot is never given away
  } else {
    if (Is(c.item, kItemObsidian)) {
      ksl.With(kObjDie, [&] {
        if (Is(ksl.self[v_alignment].Get(), 1) && !ksl.self[v_anchored].Get().Truth()) {
          ksl.Call(ksl_Script_die_anim, "_despawn");
        }
      });
      ksl.With(kObjControl, [&] {
        ksl.self[v_dialog_ref] = 90;
        ksl::Member(ksl.self.Object(), v_alarm.Id(), 11) = 60;
      });
      ksl.global[v_g_paused] = true;
    }
    ksl.Call(ksl_Script_inv_delete, s[v_alignment].Get(), s[v_type].Get());
  }
  ksl.Call(ksl_Script_close_greed_menu);
}

void LeftMenuAction(ksl::Context& ksl, const Click& c, bool equippable) {
  auto& s = ksl.self;
  int32_t movedTo = -1;
  if (c.window == kWindowShop) {
    if (!Sell(ksl, c)) return;
  } else if (equippable && Room() != items::kRoomBattle) {
    movedTo = EquipOrUnequip(ksl, c);
    if (movedTo < 0) return;  // the menu stays open for another pick
  } else if (ksl.global[v_g_greed_trading].Get().Truth()) {
    GiveToGreed(ksl, c);
  } else if (GreedBattle(ksl) && Is(ksl.global[v_finale_progression].Get(), 1)) {
    ksl.Call(ksl_Script_advance_finale_progression);
  } else {
    ksl.Call(ksl_Script_use_item, c.item);
  }
  s[v_pc_item_LMB_menu] = false;
  ksl.With(kObjControl, [&] { ksl.self[v_pc_item_menu] = false; });
  if (movedTo >= 0 && GamepadMode(ksl)) {
    const Value moved = c.item;
    const Value button = ButtonOf(ksl, movedTo, [&](ksl::Scope& b) { return b[v_ind].Get() == moved; });
    if (!Is(button, -1)) Focus(ksl, button);
  } else {
    FocusAfterEmptying(ksl);
  }
}

void Discard(ksl::Context& ksl) {
  items::PlaySound(ksl, kSoundDiscard);
  ksl.Call(ksl_Script_item_drop);
  CloseMenus(ksl);
  FocusAfterEmptying(ksl);
  const Value n = ksl.Call(ksl_Script_inv_count, kItemStaminaCharm);
  if (n > Value(0)) {
    ksl.Call(ksl_Script_buff_stamina, 0, Value(2) * n);
    ksl.Call(ksl_Script_set_icon_shine, true, kItemStaminaCharm, 0);
  }
}

// --- No menu open -------------------------------------------------------------------------------

// The item is handed to the map's trader, into the offer container's first slot.
void TradeOnMap(ksl::Context& ksl, const Click& c) {
  const Value wanted = Field(kObjControl, v_speech_bubble_item_type).Get();
  if (wanted != c.kind && !Is(wanted, kAnyKind)) return Refuse(ksl);
  const Value tooltipButton = Field(kObjControl, v_speech_bubble_button).Get();
  if (GamepadMode(ksl)) Focus(ksl, tooltipButton);
  ksl.Call(ksl_Script_inv_push, kOffer, c.item, -1, -1, 0);
  EmptySource(ksl);
  items::PlaySound(ksl, kSoundMove);
  if (tooltipButton.IsUndefined() || !ksl.Call(f_instance_exists, tooltipButton).Truth()) return;
  const Value caption = ksl.Call(ksl_Script_gtxt, 5506);
  bool tradeButton = false;
  ksl.With(tooltipButton, [&] {
    ksl.Call(ksl_Script_change_btn_text, caption);  // the button grows to its new caption
    tradeButton = Is(ksl.self[v_type].Get(), kTooltipTradeButton);
  });
  if (!tradeButton) return;
  const Value price = items::At(ksl.global[v_g_e_inv].Get(), 0, items::kItemPrice);
  const Value half = ksl.Call(f_string, Value(std::trunc(price.Real() / 2)));
  const Value text = ksl.Call(ksl_Script_gtxt, 968, Value("[c_yellow]$") + half + Value("[/c]"));
  ksl.With(kObjControl, [&] { ksl.self[v_speech_bubble_text] = text; });
}

void Stash(ksl::Context& ksl, const Click& c) {
  if (!ksl.Call(ksl_Script_can_stash).Truth()) return;
  if (Is(c.kind, items::kKindGem)) {
    ksl.Call(ksl_Script_inv_push, kOffer, c.item, SlotField(ksl, items::kItemTag), SlotField(ksl, items::kItemDur));
  } else {
    ksl.Call(ksl_Script_inv_push, kOffer, c.item);
  }
  EmptySource(ksl);
  items::PlaySound(ksl, kSoundMove);
}

void NoMenu(ksl::Context& ksl, const Click& c, bool equippable) {
  auto& g = ksl.global;
  if (g[v_g_map_trading].Get().Truth() && Is(items::At(g[v_g_e_inv].Get(), 0, items::kItemId), kItemTradeToken)) {
    return TradeOnMap(ksl, c);
  }
  if (c.window == kWindowBank) return Stash(ksl, c);
  if (GreedBattle(ksl) && IsOffer(ksl)) {
    ksl.Call(ksl_Script_inv_take, ksl.self[v_type].Get());
    return;
  }
  if (c.window != kWindowShop && !g[v_g_greed_trading].Get().Truth()) {
    const bool fits = equippable && ksl.Call(ksl_Script_can_equip, c.kind, true).Truth();
    if (!fits && !ksl.Call(ksl_Script_can_use_item, c.item, true).Truth()) return Refuse(ksl);
  }
  OpenMenu(ksl, true);
  items::PlaySound(ksl, kSoundSkip);
}

}  // namespace

KV_OBJECT_EVENT(obj_inv_btn, Other, 10) {
  auto& s = ksl.self;
  if (!s[v_can_click].Get().Truth()) return;
  const Click c{SlotField(ksl, items::kItemId), SlotField(ksl, items::kItemType), items::OwnBag(ksl),
                items::OwnEquipment(ksl), TownWindow(ksl)};
  if (!ksl.Call(ksl_Script_can_interact_with_item, c.item, Value()).Truth()) {
    if (GamepadMode(ksl) && Field(kObjControl, v_speech_bubble_item).Get() == s[v_id].Get() &&
        Is(c.item, kItemTradeToken)) {
      Focus(ksl, LeftmostOwnButton(ksl));
    }
    return;
  }
  if (c.window != kWindowNone && c.window != kWindowBank && IsOffer(ksl)) return ServiceWindow(ksl, c);
  if ((c.window == kWindowBank || Room() == items::kRoomSpoils || Room() == items::kRoomMap) && IsOffer(ksl) &&
      !s[v_pc_item_RMB_menu].Get().Truth()) {
    return TakeOffer(ksl);
  }
  const bool equippable = ksl.Call(ksl_Script_is_equippable, c.kind).Truth();
  s[v_mouseover_time] = 0;
  if (s[v_pc_item_LMB_menu].Get().Truth()) return LeftMenuAction(ksl, c, equippable);
  if (s[v_pc_item_RMB_menu].Get().Truth()) return Discard(ksl);
  NoMenu(ksl, c, equippable);
}
