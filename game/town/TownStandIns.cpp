// Least stand-ins of the town, shop and quests functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(get_building_corrupted);
KV_STAND_IN(draw_intro_town);
KV_STAND_IN(texture_load);
KV_STAND_IN(advance_finale_progression);

// The story chapter, 1 to 6: by the floor in a challenge run, by the debug chapter while map
// testing is on, else by the quest progression.
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(DIP_map_testing_enabled);
KV_GLOBAL(DIP_current_chapter);
KV_GLOBAL(g_quest_progression);

namespace {

// The first chapter whose bound the value stays below (`under`) or at (`upTo`); else the last.
int32_t ChapterBy(const ksl::Value& value, const double* bounds, int32_t count, bool upTo) {
  for (int32_t i = 0; i < count; ++i) {
    const ksl::Value bound = bounds[i];
    if (upTo ? value <= bound : value < bound) return i + 1;
  }
  return count + 1;
}

constexpr double kFloorBounds[] = {2, 3, 4, 6, 7};                   // challenge floors, up to
constexpr double kQuestBounds[] = {100, 1999, 30000, 30004, 30009};  // quest progression, below

}  // namespace

KV_SCRIPT(get_chapter) {
  ksl::LogCall("get_chapter", args);
  if (ksl.global[v_g_challenge_mode].Get().Truth()) {
    return ChapterBy(ksl.global[v_g_dungeon_floor].Get(), kFloorBounds, 5, true);
  }
  if (ksl.global[v_DIP_map_testing_enabled].Get().Truth()) return ksl.global[v_DIP_current_chapter].Get();
  return ChapterBy(ksl.global[v_g_quest_progression].Get(), kQuestBounds, 5, false);
}

// Stand-ins of the town functions that a new game and map testing call.
KV_STAND_IN(apply_town_upgrades);
KV_STAND_IN(toggle_building);

// The return to town closes a battle still open; the rest of it comes with the town.
KV_DECLARE_SCRIPT(end_battle);

KV_SCRIPT(return_to_town) {
  ksl::LogCall("return_to_town", args);
  ksl.Call(ksl_Script_end_battle);
  return ksl::Value();
}

// The quest progression's changes and stores, and the town's upgrade state.
KV_STAND_IN(save_quest_progression);
KV_STAND_IN(change_quest_progression);
KV_STAND_IN(parce_quest_progression);
KV_STAND_IN(town_was_upgraded);

// The gold counter, and the blacksmith's upgrades the current character has bought.
KV_STAND_IN(update_coins);
KV_STAND_IN(get_smith_buffs_purchased);
// The shop's layer surface and the journal button's quest notice, which the buttons draw.
KV_STAND_IN(shop_surface_init);
KV_STAND_IN(hide_quest_notification);
// The shop, bank and smith windows' list: names, scrolling, re-laying and the sold-out stamp.
KV_STAND_IN(get_shop_name);
KV_STAND_IN(scroll_shop);
KV_STAND_IN(shop_update);
KV_STAND_IN(sold_out);
KV_STAND_IN(blacksmith_init);
