// can_use_item(item, [silent]): whether the calling slot button's item may be used now, by the
// item, the room, the battle's state, the open town window and the tutorial. The rules run in
// order and a later one may overturn an earlier answer; a refusal sounds unless silent.
#include "game/items/MapDoors.h"
#include "game/items/OwnContainers.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_town_window);
KV_GLOBAL(g_max_dur);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_smith_buff_limit);
KV_GLOBAL(g_rest_used);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(challenge);
KV_GLOBAL(can_discard);
KV_GLOBAL(can);
KV_GLOBAL(bomb_res);
KV_GLOBAL(dodge);
KV_GLOBAL(pick3);
KV_GLOBAL(keep_one);
KV_GLOBAL(relocate);
KV_GLOBAL(DEF_is_ATK);
KV_GLOBAL(dmg_received);
KV_GLOBAL(can_use_item);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(uses);
KV_VARIABLE(color);
KV_VARIABLE(from_stamina);
KV_VARIABLE(AI_anim);
KV_VARIABLE(cleared);
KV_VARIABLE(throwing_knife_was_used);
KV_VARIABLE(bandage_was_used);
KV_FUNCTION(instance_exists);

KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(dice_count);
KV_DECLARE_SCRIPT(enemy_has_ability);
KV_DECLARE_SCRIPT(get_smith_buffs_purchased);
KV_DECLARE_SCRIPT(find_current_room);

using namespace items;
using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kDieGold = 4;
constexpr int32_t kEnemySide = 1;
constexpr int32_t kStamina = 4;

bool Flag(ksl::Context& ksl, const ksl::Name& global) { return ksl.global[global].Get().Truth(); }
// A number the battle keeps; one it has not set yet counts as 0.
Value Count(ksl::Context& ksl, const ksl::Name& global) {
  const Value value = ksl.global[global].Get();
  return value.IsUndefined() ? Value(0) : value;
}
// A flag of the battle controller; one it has not set yet is not set.
bool BattleFlag(ksl::Context& ksl, const ksl::Name& variable) {
  bool set = false;
  ksl.With(kObjBattle, [&] { set = set || ksl.self[variable].Get().Truth(); });
  return set;
}
bool Wounded(ksl::Context& ksl) { return ksl.global[v_g_wounds][0].Get() != Value(0); }
bool GemWorn(ksl::Context& ksl) { return ksl.Call(ksl_Script_get_gem, kItemDur) < ksl.global[v_g_max_dur].Get(); }

// Item 2 needs an enemy gold die from the draft, and no enemy die in its animation.
bool EnemyGoldDieStill(ksl::Context& ksl) {
  bool gold = false;
  bool animating = false;
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_alignment].Get() != Value(kEnemySide)) return;
    if (ksl.self[v_color].Get() == Value(kDieGold) && !ksl.self[v_from_stamina].Get().Truth()) gold = true;
    if (ksl.self[v_AI_anim].Get() > Value(0)) animating = true;
  });
  return gold && !animating;
}

// The rule of the battle room for an item; `answer` stays for the items it does not name.
bool InBattle(ksl::Context& ksl, int32_t item, bool answer) {
  const bool challenge = Flag(ksl, v_challenge);
  const Value drafted = ksl.global[v_dice_drafted].Get();
  const bool socketed = ksl.self[v_uses].Get().Truth() && ksl.self[v_type].Get() == Value(0);
  const Value stamina = At(ksl.global[v_g_stat_value].Get(), kStamina, 0);
  switch (item) {
    case 1:
    case 6:
      return drafted < Value(6) && !challenge && socketed;
    case 2:
      return !challenge && socketed && EnemyGoldDieStill(ksl);
    case 70:
    case 80:
      return ksl.Call(ksl_Script_dice_count, kEnemySide) > Count(ksl, v_can_discard) + Count(ksl, v_can);
    case 71:
      return !Flag(ksl, v_bomb_res);
    case 97:
      return !Flag(ksl, v_bomb_res) && !challenge;
    case 50:
      return !Flag(ksl, v_dodge) && !challenge;
    case 51:
      return !Flag(ksl, v_pick3) && drafted < Value(4) && !challenge;
    case 53:
      return !Flag(ksl, v_keep_one) && !challenge;
    case 57:
      return !Flag(ksl, v_relocate) && ksl.Call(ksl_Script_dice_count, kEnemySide) != Value(0);
    case 58:
      return !Flag(ksl, v_DEF_is_ATK);
    case 82:
      return challenge;
    case 91:
      return stamina >= Value(2);
    case 93:
      return stamina != Value(0) && !Flag(ksl, v_dodge) && !challenge;
    case 98:
      return !challenge &&
             !(ksl.Call(ksl_Script_enemy_has_ability, 2).Truth() && At(ksl.global[v_dmg_received].Get(), 1).Truth()) &&
             !BattleFlag(ksl, v_throwing_knife_was_used);
    case 52:
    case 55:
    case 56:
      return true;
    default:
      break;
  }
  if ((item >= 119 && item <= 122) || (item >= 20 && item <= 30) || item == 104 || item == 105 ||
      (item >= 100 && item <= 103)) {
    return true;
  }
  return answer;
}

// A door key opens a locked door of the hero's map room, in its own zones only.
bool KeyFits(ksl::Context& ksl, int32_t item) {
  const double here = HeroMapRoom(ksl, false);
  if (here == -1) return false;
  bool door = false;
  ksl.With(kObjDoor, [&] { door = door || IsLockedDoorOf(ksl, here); });
  if (!door) return false;
  const Value zone = ksl.global[v_g_current_zone].Get();
  switch (item) {
    case 110:
      return zone == Value(3) || zone == Value(4) || zone == Value(5);
    case 123:
      return zone == Value(0);
    case 124:
      return zone == Value(1);
    default:
      return zone == Value(2);
  }
}

// The rest counts as used by the character in town, by the rest place itself on the map; no
// rest place where the hero stands leaves nothing to rest at.
bool RestUsed(ksl::Context& ksl) {
  if (CurrentRoom() != Value(kRoomMap)) {
    return At(ksl.global[v_g_rest_used].Get(), ksl.global[v_g_character_class].Get().Int()).Truth();
  }
  const Value place = ksl.Call(ksl_Script_find_current_room, 0);
  if (place == Value(-1) || !ksl.Call(f_instance_exists, place).Truth()) return true;
  bool cleared = false;
  ksl.With(place, [&] { cleared = ksl.self[v_cleared].Get().Truth(); });
  return cleared;
}

}  // namespace

KV_SCRIPT(can_use_item) {
  const Value item = args[0];
  const int32_t row = item.IsNumber() ? item.Int() : -1;
  const Value room = CurrentRoom();
  const Value kind = ItemColumn(ksl, item, kItemType);
  const bool offer = ksl.self[v_alignment].Get() == Value(1);

  bool answer = kind == Value(kKindAnywhere);
  if (room == Value(kRoomBattle)) answer = InBattle(ksl, row, answer);
  if (row == 72) answer = true;
  if (row == 89) answer = GemWorn(ksl);
  if (row == 106 && Wounded(ksl)) answer = room != Value(kRoomBattle) || !BattleFlag(ksl, v_bandage_was_used);
  if ((row == 110 || (row >= 123 && row <= 125)) && room == Value(kRoomMap)) answer = KeyFits(ksl, row);

  const Value window = ksl.global[v_g_town_window].Get();
  if (window == Value(4)) {
    if (room != Value(kRoomMap)) {
      answer = offer && ksl.Call(ksl_Script_get_smith_buffs_purchased) < ksl.global[v_g_smith_buff_limit].Get();
    } else {
      answer = row == 76 || (row == 77 && GemWorn(ksl));
    }
  }
  if (window == Value(0)) answer = offer && ((row == 75 && !RestUsed(ksl)) || (row == 79 && Wounded(ksl)));
  if (window == Value(2)) answer = offer && !IsFull(ksl, OwnBag(ksl));
  if (kind == Value(kKindGem) && ksl.self[v_type].Get() != Value(0)) answer = false;
  if (Flag(ksl, v_g_bait_tutorial)) answer = false;

  if (!answer && !args[1].Truth()) PlaySound(ksl, kSoundRefused);
  return answer;
}

KV_GLOBAL_SCRIPT(can_use_item) {
  ksl.self[v_can_use_item] = ksl.Method(ksl_Script_can_use_item, ksl.self.Object());
  return ksl::Value();
}
