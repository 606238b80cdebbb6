// generate_enemy_drop(): run inside a map enemy as it is placed, appends its loot to the loot
// container (0) and answers how many entries it appended: the map's requested drops first, then
// the story or the challenge rewards, then the gold. An enemy fished out gets nothing. A drop
// whose rarity or item the draw leaves undefined is skipped, so the count always names the
// entries appended.
#include <algorithm>
#include <iterator>

#include "game/battle/BattleState.h"
#include "game/enemies/EnemyAI.h"
#include "game/items/ItemRecord.h"

KV_GLOBAL(generate_enemy_drop);
KV_GLOBAL(pearl);
KV_GLOBAL(geode);
KV_GLOBAL(key);
KV_GLOBAL(gem);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_zone);
KV_VARIABLE(name);
KV_VARIABLE(fishing);
KV_FUNCTION(clamp);
KV_FUNCTION(choose);
KV_FUNCTION(irandom);
KV_FUNCTION(string);
KV_FUNCTION(string_pos);

KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(generate_item_drop);
KV_DECLARE_SCRIPT(get_enemy_rarity);
KV_DECLARE_SCRIPT(get_challenge_mode_rarity);
KV_DECLARE_SCRIPT(get_challenge_tier_by_enemy);
KV_DECLARE_SCRIPT(get_gold_ammount_by_enemy);
KV_DECLARE_SCRIPT(get_chapter);

using ksl::Value;
using enemies::Debug;

namespace {

constexpr int32_t kLoot = 0;
constexpr int32_t kPearl = 107;
constexpr int32_t kGeode = 109;
constexpr int32_t kAmsidian = 72;
constexpr int32_t kGemKind = 1;
constexpr int32_t kStoryKind = -3;
constexpr int32_t kEquipmentKind = 11;
constexpr int32_t kCap = 2;  // drops beyond the gold
constexpr double kEpsilon = 0.00001;
// The story drop: one of these at random, so a drop in 8 of 10 cases.
constexpr int32_t kStoryDraws[] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1};

// The running count of appended entries.
class Loot {
 public:
  explicit Loot(ksl::Context& ksl) : ksl_(ksl) {}
  void Push(const Value& item) {
    if (item.IsUndefined()) return;
    ksl_.Call(ksl_Script_inv_push, kLoot, item);
    ++count_;
  }
  void Coins(const Value& amount) {
    ksl_.Call(ksl_Script_inv_push, kLoot, items::kCoinsId, amount);
    ++count_;
  }
  // A random item of the kind and the rarity; none when the rarity is undefined.
  void Drop(const Value& kind, const Value& rarity) {
    if (!rarity.IsUndefined()) Push(ksl_.Call(ksl_Script_generate_item_drop, kind, rarity));
  }
  // The same with the rarity drawn after the kind, as the script's arguments are read.
  void DropOf(const Value& kind) { Drop(kind, ksl_.Call(ksl_Script_get_challenge_mode_rarity)); }
  bool Room() const { return count_ < kCap; }
  int32_t Count() const { return count_; }

 private:
  ksl::Context& ksl_;
  int32_t count_ = 0;
};

bool Take(ksl::Context& ksl, const ksl::Name& request) {
  if (!ksl.global[request].Get().Truth()) return false;
  ksl.global[request] = false;
  return true;
}

void Requests(ksl::Context& ksl, Loot& loot) {
  if (Take(ksl, v_pearl)) loot.Push(kPearl);
  if (Take(ksl, v_geode)) loot.Push(kGeode);
  if (Take(ksl, v_key)) {
    // No key is defined for a zone outside 0-5: the request is spent without an entry.
    const Value zone = ksl.global[v_g_current_zone].Get();
    for (int32_t z = 0; z < 6; ++z) {
      if (zone == Value(z)) loot.Push(z < 3 ? items::kZoneKeyIds[z] : items::kDeepKeyId);
    }
  }
  if (Take(ksl, v_gem)) {
    loot.Drop(kGemKind, ksl.Call(f_clamp, ksl.Call(ksl_Script_get_enemy_rarity), 1, 3));
  }
}

bool ChapterTwoDigger(ksl::Context& ksl, const Value& name) {
  return ksl.Call(ksl_Script_get_chapter) == Value(2) &&
         (name == Value("corrupted_water_digger") || name == Value("corrupted_mineral_digger") ||
          name == Value("corrupted_lava_digger"));
}

// A draw of 0-100 less the threshold, against the small margin the rewards test with.
bool DrawAbove(ksl::Context& ksl, int32_t threshold) {
  return ksl.Call(f_irandom, 100) - Value(threshold) > Value(kEpsilon);
}
bool DrawBelow(ksl::Context& ksl, int32_t threshold) {
  return ksl.Call(f_irandom, 100) - Value(threshold) < Value(-kEpsilon);
}

void ChallengeRewards(ksl::Context& ksl, Loot& loot, const Value& name) {
  const Value tier = ksl.Call(ksl_Script_get_challenge_tier_by_enemy, name);
  Debug(ksl, Value("CHALLENGE MODE REWARD ASSIGNMENT FOR---") + ksl.Call(f_string, name) + Value("----TIER--") +
                 ksl.Call(f_string, tier));
  Debug(ksl, Value("CURRENT _RES---") + ksl.Call(f_string, loot.Count()));
  const bool corrupted = ksl.Call(f_string_pos, "corrupted", name) != Value(0);
  if (tier == Value(2) && corrupted) {
    if (loot.Room()) {
      if (DrawAbove(ksl, 60)) {
        loot.Push(ksl.Call(f_choose, 98, 97));
      } else {
        loot.DropOf(kEquipmentKind);
      }
    }
    if (loot.Room()) loot.DropOf(kEquipmentKind);
    Debug(ksl, "TIER 2 CORRUPTED ENEMY");
  } else if (tier == Value(2)) {
    if (loot.Room()) loot.DropOf(ksl.Call(f_choose, 7, 7, 3, 4));
    if (loot.Room()) loot.DropOf(ksl.Call(f_choose, 1, 1, 11));
    Debug(ksl, "TIER 2 NO CORRUPTED ENEMY");
  } else if (tier == Value(3) && corrupted) {
    if (loot.Room()) loot.Push(DrawAbove(ksl, 30) ? ksl.Call(f_choose, 98, 97, 106) : Value(kAmsidian));
    if (loot.Room()) loot.DropOf(kEquipmentKind);
    Debug(ksl, "TIER 3 CORRUPTED");
  } else if (tier == Value(3)) {
    if (loot.Room()) loot.DropOf(ksl.Call(f_choose, 7, 1));
    if (loot.Room()) loot.DropOf(kEquipmentKind);
    Debug(ksl, "TIER 3 NO CORRUPTED ENEMY");
  } else {
    Debug(ksl, "TIER 1 REWARD ASSIGNED");
    if (loot.Room()) {
      loot.DropOf(ksl.Call(f_choose, 3, 3, 3, 4, 4, 4, 7, 7, 1));
      Debug(ksl, "added 1 potion/scroll/food");
    }
    if (loot.Room() && DrawBelow(ksl, 20)) {
      loot.DropOf(ksl.Call(f_choose, 3, 3, 3, 4, 4, 4, 7, 7));
      Debug(ksl, "added another potion/scroll/food");
    }
  }
}

}  // namespace

KV_SCRIPT(generate_enemy_drop) {
  if (battle::FirstField(ksl, battle::kObjMap, v_fishing).Truth()) return 0;
  Loot loot(ksl);
  Requests(ksl, loot);
  const Value name = ksl.self[v_name].Get();
  const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth();
  if (!challenge && ChapterTwoDigger(ksl, name)) {
    loot.Push(ksl.Call(f_choose, 90, 91, 92, 131, 134, 136, 139));
    loot.Push(ksl.Call(f_irandom, 7));
    loot.Coins(10);
    return loot.Count();
  }
  if (!challenge) {
    constexpr int32_t kLast = int32_t(std::size(kStoryDraws)) - 1;
    int32_t drops = kStoryDraws[std::clamp(ksl.Call(f_irandom, kLast).Int(), 0, kLast)];
    if (drops == 1 && loot.Count() + 1 > kCap) drops = 0;
    for (int32_t i = 0; i < drops; ++i) loot.Drop(kStoryKind, ksl.Call(ksl_Script_get_enemy_rarity));
  } else {
    ChallengeRewards(ksl, loot, name);
  }
  loot.Coins(ksl.Call(ksl_Script_get_gold_ammount_by_enemy, name));
  return loot.Count();
}

KV_GLOBAL_SCRIPT(generate_enemy_drop) {
  ksl.self[v_generate_enemy_drop] = ksl.Method(ksl_Script_generate_enemy_drop, ksl.self.Object());
  return Value();
}
