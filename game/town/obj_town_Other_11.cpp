// obj_town, User event 1: the open window closes. The shop's rows go back to its stock (the hero's
// in the town, the trader's on the map), the bank's into the saved bank, the smith's offer goes;
// the window's buttons, slider and extra list slots are removed, the map's structure flags reset,
// and a story conversation that waited for the window runs at once.
#include <initializer_list>

#include "game/town/TownScreen.h"

KV_GLOBAL(g_current_shop_items);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_inv_max_size);
KV_GLOBAL(g_e_inv);
KV_GLOBAL(g_dungeon_buyback_index);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_quests_completed);
KV_GLOBAL(weapon_hover);
KV_VARIABLE(shop_items);
KV_VARIABLE(shop_buyback_index);
KV_VARIABLE(speech_bubble_time);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(instance_exists);
KV_FUNCTION(event_perform);
KV_FUNCTION(array_create);
KV_FUNCTION(array_set);

KV_DECLARE_SCRIPT(write_items_data);
KV_DECLARE_SCRIPT(save_bank_items);
KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(init_map_globals);

using ksl::Value;
using namespace town;

namespace {

constexpr int32_t kEventAlarm = 2;
constexpr int32_t kStoryAlarm = 5;

// The trade container's rows as saved item numbers; -1 when it holds none.
Value PackedRows(ksl::Context& ksl) {
  const int32_t rows = At(ksl.global[v_g_inv_size].Get(), kTradeContainer).Int();
  if (rows <= 0) return Value(-1);
  Value packed = ksl.Call(f_array_create, rows, 0);
  const Value container = ksl.global[v_g_e_inv].Get();
  for (int32_t i = 0; i < rows; ++i) {
    ksl.Call(f_array_set, packed, i, ksl.Call(ksl_Script_write_items_data, i, container));
  }
  return packed;
}

void ReturnShopRows(ksl::Context& ksl, int32_t hero) {
  const Value rows = PackedRows(ksl);
  if (!OnMap()) {
    ksl.global[v_g_current_shop_items][hero] = rows;
    return;
  }
  const Value trader = ksl.Call(ksl_Script_find_current_room, kShop);
  if (trader.IsUndefined() || !ksl.Call(f_instance_exists, trader).Truth()) return;
  const Value buyback = ksl.global[v_g_dungeon_buyback_index].Get();
  ksl.With(trader, [&] {
    ksl.self[v_shop_items][hero] = rows;
    ksl.self[v_shop_buyback_index] = buyback;
  });
}

void DestroyWhere(ksl::Context& ksl, int32_t object, auto&& condition) {
  ksl.With(object, [&] {
    if (condition()) ksl.Call(f_instance_destroy);
  });
}

bool TypeIn(ksl::Context& ksl, std::initializer_list<int32_t> types) {
  const Value type = ksl.self[v_type].Get();
  for (int32_t t : types) {
    if (type == Value(t)) return true;
  }
  return false;
}

}  // namespace

KV_OBJECT_EVENT(obj_town, Other, 11) {
  const int32_t window = OpenWindow(ksl);
  const int32_t hero = ksl.global[v_g_character_class].Get().Int();
  if (window == kShop) ReturnShopRows(ksl, hero);
  if (window == kBank) ksl.Call(ksl_Script_save_bank_items);
  if (window == kSmith) {
    DestroyWhere(ksl, kObjBtn, [&] { return ksl.self[v_type].Get() == Value(kBtnSmith); });
    DestroyWhere(ksl, kObjDie, [] { return true; });
    ksl.global[v_weapon_hover] = -1;
  }
  ksl.global[v_g_town_window] = kNoWindow;
  ksl.Call(ksl_Script_tooltip_clear);
  ksl.With(kObjControl, [&] { ksl.self[v_speech_bubble_time] = 0; });
  DestroyWhere(ksl, kObjMenuSlider, [] { return true; });
  // Object 39, not the map's structures (54): closing a window on the map keeps the floor whole.
  DestroyWhere(ksl, kObjMapInteractable39, [] { return true; });
  DestroyWhere(ksl, kObjBtn, [&] { return TypeIn(ksl, {kBtnRow, kBtnUpgrade, kBtnQuestBox, kBtnHeroChoice}); });
  const Value playerSlots = At(ksl.global[v_g_inv_max_size].Get(), 0);
  const Value listSlots = At(ksl.global[v_g_inv_max_size].Get(), kTradeContainer);
  DestroyWhere(ksl, kObjInvBtn, [&] {
    const Value type = ksl.self[v_type].Get(), alignment = ksl.self[v_alignment].Get();
    // The shop's extra list slots go with its window, so that openings do not pile them up; the
    // container's own spare slot (type g_inv_max_size[1]) is the game's and stays.
    return (type >= playerSlots && alignment < Value(0)) || (type > listSlots && alignment == Value(kTradeContainer));
  });
  ksl.Call(ksl_Script_init_map_globals);
  const bool storyWaits = ksl.global[v_g_quest_progression].Get() == Value(6) ||
                          ksl.global[v_g_quests_completed].Get() == Value(3);
  if (storyWaits) ksl.With(kObjControl, [&] { ksl.Call(f_event_perform, kEventAlarm, kStoryAlarm); });
}
