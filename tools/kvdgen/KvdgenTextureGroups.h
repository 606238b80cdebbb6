// The texture group of each placeholder picture: the group the code that draws it prefetches
// (texture_load), so that its pages are made before the screen needs them.
#pragma once
#include <string>

namespace kvdgen {

struct SpriteSlot;

// The group's name for a used sprite slot, by its family, name and label: talk portraits
// "dialog_portraits", effects "battle_fx", the dice "ui_assets" (the battle's), the rest of the
// screens' furniture "UI_assets", a zone's backdrop "bg_<zone>", the title's town and film
// "bg_title", the town's buildings and board "town_assets", a hero's poses "chr_<hero>", an
// enemy's "mon_<enemy>", the map's small figures "map_chibis", anything else "Default".
std::string TextureGroupOf(const SpriteSlot& slot);

}  // namespace kvdgen
