// Each placeholder picture's texture group: the group the code that draws it prefetches, by the
// slot's family, name and label.
#include <gtest/gtest.h>

#include <string>

#include "tools/kvdgen/KvdgenImage.h"
#include "tools/kvdgen/KvdgenTextureGroups.h"

namespace {

// Feeds TextureGroupOf one slot per row and compares the group it returns. A slot can be
// recognised by its name alone, as spr_fleet_idle_0 gives chr_fleet, or by picture and label
// alone, as a backdrop labelled lava gives bg_lava. Letter case matters in the result: ui_assets
// and UI_assets are two different groups here. Several rows share a start but part later:
// spr_fleet_portrait and spr_fleet_chibi_idle must not follow spr_fleet_idle_0 into chr_fleet.
TEST(KvdgenTextureGroups, EachSlotGoesToTheGroupItsScreenPrefetches) {
  const struct {
    const char* name;
    const char* picture;
    const char* label;
    const char* group;
  } cases[] = {
      {"", "talk", "mayor", "dialog_portraits"},
      {"", "effect", "glow", "battle_fx"},
      {"spr_die_3_reroll", "", "", "ui_assets"},
      {"spr_die_palette_0", "", "", "ui_assets"},
      {"spr_pause_panel", "", "", "UI_assets"},
      {"", "button", "-", "UI_assets"},
      {"spr_fleet_portrait", "", "", "UI_assets"},
      {"", "backdrop", "lava", "bg_lava"},
      {"", "backdrop", "corruption", "bg_corruption"},
      {"spr_bg_objects_3", "", "", "bg_mineral"},
      {"", "backdrop", "town", "town_assets"},
      {"spr_quest_box_3_1", "", "", "town_assets"},
      {"spr_intro_town", "backdrop", "intro town", "bg_title"},
      {"", "backdrop", "finale", "Default"},
      {"", "house", "smithy", "town_assets"},
      {"spr_bunker_open", "", "", "town_assets"},
      {"spr_fleet_idle_0", "", "", "chr_fleet"},
      {"spr_artemis_attack", "", "", "chr_artemis"},
      {"spr_corrupted_weasel_hurt", "", "", "mon_corrupted_weasel"},
      {"", "figure", "kohler idle", "mon_kohler"},
      {"spr_fleet_chibi_idle", "", "", "map_chibis"},
      {"spr_fleet_chibi_back", "", "", "map_chibis"},
      {"", "map figure", "fleet_shadow hurt", "map_chibis"},
      {"", "structure", "chest", "Default"},
      {"spr_door_lock_caves", "", "", "Default"},
  };
  for (const auto& c : cases) {
    kvdgen::SpriteSlot slot;
    slot.name = c.name;
    slot.picture = c.picture;
    slot.label = c.label;
    // A failed row does not stop the loop, so the message carries all three inputs to tell which
    // row it was.
    EXPECT_EQ(kvdgen::TextureGroupOf(slot), c.group) << c.name << " " << c.picture << " " << c.label;
  }
}

}  // namespace
