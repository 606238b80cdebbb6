// The keys a story or challenge-run save holds, shared by the saver (which writes them) and the
// loader (which reads them back): the common keys that mirror one global each, and the place keys.
#pragma once
#include <cstddef>

#include "runtime/Files/Code/KSL.h"

namespace save {

// Keys that store one global each as it stands, in save order: progress, story, town stock.
struct GlobalKey {
  const char* key;
  const char* global;
};
constexpr GlobalKey kProgressKeys[] = {
    {"elevator_used", "elevator_used"},
    {"difficulty", "g_difficulty"},
    {"tutorial_beaten", "g_tutorial_beaten"},
    {"total_deaths", "g_total_deaths"},
    {"total_amsidian_used", "g_total_amsidian_used"},
    {"total_gems_picked_up", "g_total_gems_picked_up"},
    {"total_tiles_revealed", "g_total_tiles_revealed"},
    {"ability_discovered", "g_ability_discovered"},
    {"difficulty_changed", "g_difficulty_changed"},
    {"attack_unlocks", "g_attack_unlocks"},
    {"character_unlocked", "g_character_unlocked"},
    {"character_unlock_tip", "g_character_unlock_tip"},
    {"amsidian_used", "g_amsidian_used"},
    {"map_tutorial", "g_map_tutorial"},
    {"ACC_tutorial", "g_ACC_tutorial"},
    {"kohler_tip", "g_kohler_tip"},
    {"doctor_tip", "g_doctor_tip"},
    {"chest_tip", "g_chest_tip"},
    {"pink_dice_tip", "g_pink_dice_tip"},
    {"lava_tip", "g_lava_tip"},
    {"fleet_resist_tip", "g_fleet_resist_tip"},
    {"avenge_tip", "g_avenge_tip"},
    {"blacksmith_tip", "g_blacksmith_tip"},
    {"quest_progression", "g_quest_progression"},
    {"highest_chapter", "g_highest_chapter"},
};
constexpr GlobalKey kStoryKeys[] = {
    {"current_quest", "g_current_quest"},
    {"current_quest_slot", "g_current_quest_slot"},
    {"character_class", "g_character_class"},
    {"character_tutorial", "g_character_tutorial"},
    {"smith_buff", "g_smith_buff"},
    {"enemy_discovered", "g_enemy_discovered"},
    {"journal_unlocked", "g_journal_unlocked"},
    {"building_level", "g_building_level"},
};
constexpr GlobalKey kStockKeys[] = {
    {"starting_stamina", "g_starting_stamina"},
    {"rest_used", "g_rest_used"},
    {"witch_orb_purchased", "g_witch_orb_purchased"},
    {"smith_buff_purchased", "g_smith_buff_purchased"},
};

// Every key of a story or challenge-run save, in order: the common keys, then the place keys
// of where the save is made.
void WriteRunKeys(ksl::Context& ksl);

}  // namespace save
