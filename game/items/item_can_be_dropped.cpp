// item_can_be_dropped(row, kind_filter, rarity, chapter): whether a drop draw may hand out the
// item: it has a drop weight, the asked rarity (-1 any), the chapter in its range (challenge mode
// skips the range), none of the early-game exclusions, and a kind the filter accepts.
#include <initializer_list>

#include "game/items/OwnContainers.h"

KV_GLOBAL(item_can_be_dropped);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_quest);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(get_gem);

using namespace items;
using ksl::Value;

namespace {

bool KindIn(const Value& kind, std::initializer_list<int32_t> kinds) {
  for (int32_t k : kinds) {
    if (kind == Value(k)) return true;
  }
  return false;
}

bool FilterAccepts(ksl::Context& ksl, int32_t row, const Value& kind, const Value& filter) {
  if (filter == Value(100)) return true;
  if (filter == Value(-5)) return kind == Value(kKindEquipment);
  if (filter == Value(-2)) return kind != Value(kKindGem) && row != 72 && row != 83 && row != 94 && row != 96;
  if (filter == Value(-3)) return kind != Value(kKindGem);
  if (filter == Value(-6)) return KindIn(kind, {kKindAnywhere, kKindGem, kKindEquipment});
  if (filter == Value(-4)) return KindIn(kind, {kKindAnywhere, 3, 4});
  if (kind != filter) return false;
  return filter != Value(kKindGem) || ksl.Call(ksl_Script_get_gem) != Value(row);
}

}  // namespace

KV_SCRIPT(item_can_be_dropped) {
  const Value item = args[0];
  if (!item.IsNumber()) return false;
  const int32_t row = item.Int();
  const Value rarity = args[2];
  if (ItemColumn(ksl, item, kItemWeight) == Value(0)) return false;
  if (rarity != Value(-1) && rarity != ItemColumn(ksl, item, kItemRarity)) return false;
  const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth();
  if (!challenge) {
    const Value chapter = args[3];
    if (!(ItemColumn(ksl, item, kItemQuestMin) <= chapter && chapter <= ItemColumn(ksl, item, kItemQuestMax))) {
      return false;
    }
    if (row == 72 && ksl.Call(ksl_Script_get_chapter) == Value(1)) return false;
  }
  if ((row == 83 || row == 12) && ksl.global[v_g_current_quest].Get() == Value(1)) return false;
  return FilterAccepts(ksl, row, ItemColumn(ksl, item, kItemType), args[1]);
}

KV_GLOBAL_SCRIPT(item_can_be_dropped) {
  ksl.self[v_item_can_be_dropped] = ksl.Method(ksl_Script_item_can_be_dropped, ksl.self.Object());
  return ksl::Value();
}
