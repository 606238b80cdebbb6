// The map's fights: an enemy copied from its structure into the battle tables (with what it
// carries, outside the tutorial), a challenge or choice fight without an opponent of its own (a
// choice fight with its three rewards), and the boss, whose dialogue starts its battle. The
// battle's backdrop comes from the decorations of the room the fight is in.
#include "game/items/ItemRecord.h"
#include "game/map/MapEntry.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_character_name);
KV_GLOBAL(g_word_on_a_wall);
KV_GLOBAL(g_base_value);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_life);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_bg_object);
KV_GLOBAL(g_l_inv);
KV_GLOBAL(challenge);
KV_GLOBAL(choice);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(name);
KV_VARIABLE(wall_writing);
KV_VARIABLE(stats);
KV_VARIABLE(attacks);
KV_VARIABLE(wounded);
KV_VARIABLE(inv_start);
KV_VARIABLE(inv_end);
KV_VARIABLE(cleared);
KV_VARIABLE(parent_room);
KV_VARIABLE(image_index);
KV_FUNCTION(array_length);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(ds_list_clear);
KV_FUNCTION(ds_list_add);
KV_FUNCTION(irandom);
KV_FUNCTION(choose);

KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(generate_item_drop);
KV_DECLARE_SCRIPT(scr_load_attacks_boilerplate);
KV_DECLARE_SCRIPT(set_attack_to_noone);
KV_DECLARE_SCRIPT(set_enemy_stats);
KV_DECLARE_SCRIPT(set_enemy_attacks);
KV_DECLARE_SCRIPT(dialog_create);

using ksl::Value;
using items::At;
using map_tiles::FieldOf;
using map_tiles::Found;

namespace map_entry {
namespace {

// Index of the opponent in the battle tables; the hero's figures sit at 0, where Web reads stamina
// from g_stat_value.
constexpr int32_t kOpponent = 1;
constexpr int32_t kLoot = 1;    // the opponent's container
constexpr int32_t kStaStat = 4;
constexpr int32_t kSlots = 7;   // the opponent's attack slots 1-7
using namespace assets;
constexpr int32_t kTutorialQuest = 1;

void SetOpponent(ksl::Context& ksl, const ksl::Name& table, const Value& value) {
  ksl.global[table][kOpponent] = value;
}
// These tables nest the stat outside and the combatant inside, so the opponent's stat 4 is
// table[4][1], while SetOpponent writes a flat table[1].
void SetOpponentStat(ksl::Context& ksl, const ksl::Name& table, int32_t stat, const Value& value) {
  ksl.global[table][stat].SetInner(kOpponent, value);
}
int32_t Chapter(ksl::Context& ksl) { return ksl.Call(ksl_Script_get_chapter).Int(); }
bool Tutorial(ksl::Context& ksl) { return ksl.global[v_g_current_quest].Get() == Value(kTutorialQuest); }
bool IsRoomAt(const Value& room, int32_t x, int32_t y) {
  return FieldOf(room, v_xpos).Get() == Value(x) && FieldOf(room, v_ypos).Get() == Value(y);
}

// The enemy's carried items: rows [inv_start, inv_end) of the floor's loot, each pushed as its
// kind keeps it (kind 1 with its two counters, kind 8 with its charge).
void CopyCarriedItems(ksl::Context& ksl, const Value& enemy) {
  const Value loot = ksl.global[v_g_l_inv].Get();
  const int32_t end = FieldOf(enemy, v_inv_end).Get().Int();
  // With inv_start 3 and inv_end 5, rows 3 and 4 are pushed; equal bounds push nothing.
  for (int32_t i = FieldOf(enemy, v_inv_start).Get().Int(); i < end; ++i) {
    const Value item = At(loot, i, 0), kind = At(loot, i, 7);
    if (kind == Value(1)) {
      ksl.Call(ksl_Script_inv_push, kLoot, item, At(loot, i, 4), At(loot, i, 5));
    } else if (kind == Value(8)) {
      ksl.Call(ksl_Script_inv_push, kLoot, item, At(loot, i, 8));
    } else {
      ksl.Call(ksl_Script_inv_push, kLoot, item);
    }
  }
}

// The tutorial's progress by the room of its fight.
void TutorialEnemyRoom(ksl::Context& ksl, const Value& room) {
  ksl.Call(f_show_debug_message, "positions---");
  ksl.Call(f_show_debug_message, FieldOf(room, v_xpos).Get());
  ksl.Call(f_show_debug_message, FieldOf(room, v_ypos).Get());
  // A handle on the global itself: each assignment below writes g_tutorial_progression, and a room
  // not listed leaves it as it was.
  ksl::Member progression = ksl.global[v_g_tutorial_progression];
  if (IsRoomAt(room, 2, 1)) {
    progression = 4;
    // Adds to the value EnemyFight has just copied from the structure, so it must run after that
    // copy: a base stat of 3 becomes 4.
    if (ksl.global[v_g_difficulty].Get() == Value(0)) {
      ksl.global[v_g_base_value][1].SetInner(kOpponent, At(ksl.global[v_g_base_value].Get(), 1, kOpponent) + Value(1));
    }
    if (!ksl.Call(ksl_Script_inv_count, 12).Truth()) ksl.Call(ksl_Script_inv_push, 2, 12);
  } else if (IsRoomAt(room, 4, 0)) {
    progression = 8;
  } else if (IsRoomAt(room, 4, 1)) {
    progression = 12;
  } else if (IsRoomAt(room, 5, 2)) {
    progression = 11;
  } else if (IsRoomAt(room, 3, 3)) {
    progression = 16;
  }
}

// The three rewards of a choice fight: each pool (b, 7, a) used once in random order, all of
// one rarity; "ANY" becomes a kind that the chapter allows.
void DrawChoiceRewards(ksl::Context& ksl) {
  const int32_t chapter = Chapter(ksl);
  const Value any = "ANY";
  // irandom(100) includes both ends, so 60 of its 101 results make this pool open and 41 make it
  // kind 1.
  const Value a = ksl.Call(f_irandom, 100).Real() > 40 ? any : Value(1);
  Value b = 11;
  // This pool opens only when a is the fixed kind 1, so at most one of the three pools is ever
  // "ANY". Before chapter 4 the second roll is not made at all.
  if (chapter >= 4 && ksl.Call(f_irandom, 100).Real() > 50) b = a == Value(1) ? any : Value(11);
  Value pools[3] = {b, 7, a};
  int32_t count = 3;
  // The threshold rises by 5 a chapter: 40 in chapter 1 gives rarity 2 on 41 of 101 rolls, 55 in
  // chapter 4 on 56 of them.
  const double threshold = 40 + (chapter - 1) * 5;
  int32_t rarity = ksl.Call(f_irandom, 100).Real() > threshold ? 1 : 2;
  // Only a reward already at rarity 2 can rise to 3, on the 15 rolls from 86 to 100.
  if (rarity == 2 && chapter >= 4 && ksl.Call(f_irandom, 100).Real() > 85) rarity = 3;
  for (int32_t n = 0; n < 3; ++n) {
    // The bound is inclusive, hence count - 1; the last round rolls irandom(0) and takes what is
    // left.
    const int32_t k = ksl.Call(f_irandom, count - 1).Int();
    Value pick = pools[k];
    if (pick == any) pick = chapter > 1 ? ksl.Call(f_choose, 3, 4, 0) : ksl.Call(f_choose, 4, 0);
    ksl.Call(ksl_Script_inv_push, kLoot, ksl.Call(ksl_Script_generate_item_drop, pick, rarity));
    // Closes the gap so that the unused pools stay in front: taking k = 0 from {11, 7, ANY} leaves
    // {7, ANY, ANY}, and with count down to 2 the stale third entry is out of reach.
    for (int32_t i = k; i + 1 < count; ++i) pools[i] = pools[i + 1];
    --count;
  }
}

// Per zone, the decoration images that put an element into the battle's background.
struct BackdropRule {
  int32_t image, element;
};
constexpr BackdropRule kCaves[] = {{12, 0}, {19, 1}, {21, 2}, {13, 3}};
// Several images may share an element, as 0 and 1 do, and image 5 has two rows, so it adds both 4
// and 7.
constexpr BackdropRule kOasis[] = {{10, 0}, {9, 1}, {2, 2}, {0, 3}, {1, 3}, {5, 4}, {3, 5}, {4, 5}, {7, 6}, {5, 7}, {6, 7}};
constexpr BackdropRule kLava[] = {{5, 2}, {2, 3}, {6, 4}, {7, 5}, {0, 6}, {8, 0}, {9, 0}, {12, 1}, {13, 1}};
constexpr BackdropRule kMineral[] = {{0, 5}, {4, 1}, {7, 2}, {8, 3}, {5, 0}, {6, 4}};
struct ZoneRules {
  const BackdropRule* rules;
  int32_t count;
};
// Indexed by zone number in the order of kZoneLooks, zones 0 to 3. Each count must equal its
// table's length: too low skips rules, too high reads past the array.
constexpr ZoneRules kBackdrops[] = {{kCaves, 4}, {kOasis, 11}, {kLava, 9}, {kMineral, 6}};

}  // namespace

Flow EnemyFight(Entry& e) {
  ksl::Context& ksl = e.ksl;
  const Value enemy = ksl.Call(ksl_Script_find_current_room, kEnemy);
  if (Found(enemy)) {
    SetOpponent(ksl, v_g_character_name, FieldOf(enemy, v_name).Get());
    ksl.global[v_g_word_on_a_wall] = FieldOf(enemy, v_wall_writing).Get();
    // Emptied even when nothing is copied afterwards, so the container does not keep the contents
    // of an earlier fight or reward.
    ksl.Call(ksl_Script_inv_init, kLoot);
    // Tested before TutorialEnemyRoom can change the progress further down; the order matters for
    // the fight that moves it on from 0.
    if (ksl.global[v_g_tutorial_progression].Get() == Value(0)) CopyCarriedItems(ksl, enemy);
    const Value stats = FieldOf(enemy, v_stats).Get();
    // The structure's list is split over three tables: entries 0-3 are base values, 4 is the
    // stamina stat and 5 is life.
    for (int32_t stat = 0; stat < 4; ++stat) SetOpponentStat(ksl, v_g_base_value, stat, At(stats, stat));
    SetOpponentStat(ksl, v_g_stat_value, kStaStat, At(stats, 4));
    SetOpponent(ksl, v_g_life, At(stats, 5));
    SetOpponent(ksl, v_g_wounds, FieldOf(enemy, v_wounded).Get());
    SetOpponent(ksl, v_g_attack_number, 0);
    const Value attacks = FieldOf(enemy, v_attacks).Get();
    const int32_t known = ksl.Call(f_array_length, attacks).Int();
    // Every slot is written, so no attack of the previous opponent stays behind. The list counts
    // from 0 and the slots from 1: with three attacks, slots 1-3 are loaded and 4-7 emptied; an
    // eighth attack would be ignored.
    for (int32_t i = 0; i < kSlots; ++i) {
      if (i < known) {
        ksl.Call(ksl_Script_scr_load_attacks_boilerplate, kOpponent, i + 1, At(attacks, i));
      } else {
        ksl.Call(ksl_Script_set_attack_to_noone, kOpponent, i + 1);
      }
    }
    if (Tutorial(ksl)) TutorialEnemyRoom(ksl, e.room);
  }
  // Raised whether or not an enemy structure was found; without one the battle tables keep their
  // present values.
  e.battle = true;
  return Flow::kGoOn;
}

Flow ChallengeFight(Entry& e) {
  ksl::Context& ksl = e.ksl;
  const Value structure = ksl.Call(ksl_Script_find_current_room, e.type);
  // Leaves before any global is touched, so a fight already won neither resets the loot nor starts
  // again. A room without the structure still goes on to the fight.
  if (Found(structure) && FieldOf(structure, v_cleared).Get().Truth()) return Flow::kEnd;
  ksl.global[v_g_enemy_ability] = -1;
  SetOpponent(ksl, v_g_attack_number, 0);
  ksl.global[v_g_word_on_a_wall] = "";
  SetOpponent(ksl, v_g_character_name, "");
  ksl.global[v_challenge] = true;
  // Both kinds of fight set challenge; choice alone tells them apart, and it is rewritten each
  // time so that a plain challenge clears it.
  ksl.global[v_choice] = e.type == kChoiceFight;
  ksl.Call(ksl_Script_inv_init, kLoot);
  // Has to follow inv_init, which would otherwise wipe the rewards just pushed.
  if (e.type == kChoiceFight) DrawChoiceRewards(ksl);
  e.battle = true;
  if (Tutorial(ksl)) {
    if (IsRoomAt(e.room, 3, 1)) ksl.global[v_g_tutorial_progression] = 13;
    if (IsRoomAt(e.room, 3, 2)) ksl.global[v_g_tutorial_progression] = 15;
  }
  return Flow::kGoOn;
}

// No battle flag: the end of dialogue 10 starts the boss battle through the map's alarm 7.
Flow BossEncounter(Entry& e) {
  ksl::Context& ksl = e.ksl;
  const int32_t chapter = Chapter(ksl);
  // The first two cases only open a dialogue and leave the battle tables and the loot container
  // alone; the last prepares the whole opponent.
  if (chapter == 6) {
    ksl.Call(ksl_Script_dialog_create, 60);
  } else if (ksl.global[v_g_challenge_mode].Get().Truth() && chapter == 4) {
    ksl.Call(ksl_Script_dialog_create, 45);
  } else {
    ksl.Call(ksl_Script_inv_init, kLoot);
    SetOpponent(ksl, v_g_wounds, 0);
    SetOpponent(ksl, v_g_attack_number, 0);
    const Value stats = ksl.Call(ksl_Script_set_enemy_stats, "kohler", Value(), Value(), Value());
    ksl.Call(ksl_Script_set_enemy_attacks, "kohler");
    // Unlike EnemyFight, this puts all six entries into the base values; entries 5 and 4 are then
    // also copied to life and the stamina stat.
    for (int32_t stat = 0; stat < 6; ++stat) SetOpponentStat(ksl, v_g_base_value, stat, At(stats, stat));
    SetOpponent(ksl, v_g_life, At(stats, 5));
    SetOpponentStat(ksl, v_g_stat_value, kStaStat, At(stats, 4));
    // Comes last because the battle that follows this dialogue relies on the tables filled above.
    ksl.Call(ksl_Script_dialog_create, 10);
  }
  return Flow::kGoOn;
}

void CollectBackdrop(ksl::Context& ksl, const Value& room) {
  const Value list = ksl.global[v_g_bg_object].Get();
  // Cleared before the zone is looked up, so zones 4 and 5, which have no rules, end with an empty
  // list and not the previous fight's elements.
  ksl.Call(f_ds_list_clear, list);
  const Value zone = ksl.global[v_g_current_zone].Get();
  const ZoneRules* rules = nullptr;
  for (int32_t z = 0; z < 4; ++z) {
    if (zone == Value(z)) rules = &kBackdrops[z];
  }
  if (rules == nullptr) return;
  ksl.With(kObjMapDecoration, [&] {
    // The block runs once per decoration on the map; this return skips one decoration of another
    // room, not the rest of the loop.
    if (ksl.self[v_parent_room].Get() != room) return;
    const Value image = ksl.self[v_image_index].Get();
    // No stop at the first match, since an image may have more than one rule. Elements are not
    // made unique either: two decorations with the same image add theirs twice.
    for (int32_t i = 0; i < rules->count; ++i) {
      if (image == Value(rules->rules[i].image)) ksl.Call(f_ds_list_add, list, rules->rules[i].element);
    }
  });
}

}  // namespace map_entry
