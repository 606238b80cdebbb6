// The item and tag tables. The item table: one row per item kind, the row number its id. build_data hands each row to
// item_add, which writes it into g_data with the texts 200 + 2 x id (name) and 201 + 2 x id
// (description) and picture frame id of the item sheets. A field left out is 0.
#pragma once
#include <cstdint>
#include <iterator>

namespace items {

struct ItemRow {
  int32_t price = 0;   // in coins
  int32_t weight = 0;  // weight in random drops; 0: never dropped, and no quest bounds stored
  int32_t rarity = 0;  // 0-3, 3 the rarest
  int32_t questMin = 0, questMax = 0;  // the quests it drops in (99: no end)
  // The category: 1 gem, 3, 4, 5, 7 food and other use-anywhere items, 8 coins, 9, 10,
  // 11 equipment, 12 keys, 0 the rest. The use and drop rules tell them apart.
  int32_t type = 0;
  int32_t uses = 0;               // a gem's uses a turn (0 or 1)
  int32_t stats[4] = {0, 0, 0, 0};  // a gem's four stat values
  int32_t dur = 0;                // a gem's durability when new
};

// The comment of each row names the item as data/LOC_EN.txt does.
inline constexpr ItemRow kItems[] = {
    {.price = 30, .weight = 1, .rarity = 2, .questMin = 1, .questMax = 99, .type = 1, .stats = {3, 0, 0, 0}, .dur = 6},  // 0 Ruby
    {.price = 40, .weight = 1, .rarity = 3, .questMin = 1, .questMax = 99, .type = 1, .uses = 1, .stats = {1, 2, 1, 2}, .dur = 5},  // 1 Frost Gem
    {.price = 20, .weight = 1, .rarity = 1, .questMin = 1, .questMax = 99, .type = 1, .uses = 1, .stats = {1, 3, 0, 2}, .dur = 5},  // 2 Drain Gem
    {.price = 30, .weight = 1, .rarity = 2, .questMin = 1, .questMax = 99, .type = 1, .stats = {2, 1, 2, 3}, .dur = 6},  // 3 Wind Gem
    {.price = 40, .weight = 1, .rarity = 3, .questMin = 1, .questMax = 99, .type = 1, .stats = {0, 0, 4, 2}, .dur = 7},  // 4 Thorn Gem
    {.price = 40, .weight = 1, .rarity = 3, .questMin = 1, .questMax = 99, .type = 1, .stats = {4, 0, 0, 3}, .dur = 7},  // 5 Garnet
    {.price = 20, .weight = 1, .rarity = 1, .questMin = 1, .questMax = 99, .type = 1, .uses = 1, .stats = {0, 3, 2, 2}, .dur = 6},  // 6 Strike Gem
    {.price = 30, .weight = 1, .rarity = 2, .questMin = 1, .questMax = 99, .type = 1, .stats = {3, 1, 1, 1}, .dur = 7},  // 7 Smoke Gem
    {.type = 1, .dur = 12},  // 8 Old Gem
    {.price = 12, .weight = 20, .rarity = 1, .questMin = 1, .questMax = 99, .type = 7},  // 9 Bread
    {.price = 25, .weight = 20, .rarity = 3, .questMin = 1, .questMax = 99, .type = 7},  // 10 Cheese
    {.price = 10, .weight = 30, .questMin = 1, .questMax = 99, .type = 7},  // 11 Roast
    {.price = 15, .weight = 20, .rarity = 2, .questMin = 1, .questMax = 99, .type = 7},  // 12 Golden Apple
    {.price = 12, .weight = 20, .rarity = 1, .questMin = 2, .questMax = 99, .type = 7},  // 13 Stew
    {.price = 10, .weight = 30, .questMin = 1, .questMax = 3, .type = 3},  // 14 Mushroom
    {.price = 10, .weight = 30, .questMin = 1, .questMax = 3, .type = 3},  // 15 Herb
    {.price = 10, .weight = 30, .questMin = 1, .questMax = 3, .type = 3},  // 16 Moss
    {.price = 10, .weight = 30, .questMin = 1, .questMax = 3, .type = 3},  // 17 Pebble
    {.price = 15, .weight = 20, .questMin = 1, .questMax = 3, .type = 3},  // 18 Feather
    {.rarity = 3, .type = 3},  // 19 Relic
    {.price = 15, .weight = 15, .rarity = 1, .questMin = 2, .questMax = 99, .type = 3},  // 20 ATK Die
    {.price = 15, .weight = 15, .rarity = 1, .questMin = 2, .questMax = 99, .type = 3},  // 21 DEF Die
    {.price = 15, .weight = 15, .rarity = 1, .questMin = 2, .questMax = 99, .type = 3},  // 22 ACC Die
    {.price = 15, .weight = 15, .rarity = 1, .questMin = 2, .questMax = 99, .type = 3},  // 23 SPD Die
    {.price = 20, .weight = 10, .rarity = 2, .questMin = 2, .questMax = 99, .type = 3},  // 24 STA Die
    {.price = 100, .type = 5},  // 25 Lucky Coin
    {.price = 150, .type = 5},  // 26 Big ATK Die
    {.price = 150, .type = 5},  // 27 Big DEF Die
    {.price = 150, .rarity = 3, .type = 5},  // 28 Big ACC Die
    {.price = 150, .rarity = 3, .type = 5},  // 29 Big SPD Die
    {.price = 150, .rarity = 2, .type = 5},  // 30 Big STA Die
    {.price = 150, .rarity = 2, .type = 5},  // 31 Golden Idol
    {.price = 150, .rarity = 2, .type = 5},  // 32 Silver Idol
    {.price = 150, .rarity = 3, .type = 5},  // 33 Crystal Idol
    {.price = 20, .weight = 20, .rarity = 1, .questMin = 1, .questMax = 99, .type = 4},  // 34 Copper Ring
    {.price = 25, .weight = 10, .rarity = 2, .questMin = 1, .questMax = 99, .type = 4},  // 35 Silver Ring
    {.price = 25, .weight = 5, .rarity = 3, .questMin = 1, .questMax = 99, .type = 4},  // 36 Gold Ring
    {.price = 15, .weight = 20, .rarity = 1, .questMin = 1, .questMax = 99, .type = 4},  // 37 Bone Ring
    {.type = 4},  // 38 Town Ring
    {.price = 25, .weight = 5, .rarity = 3, .questMin = 1, .questMax = 99, .type = 4},  // 39 Ruby Ring
    {.price = 15, .weight = 30, .rarity = 1, .questMin = 1, .questMax = 99, .type = 4},  // 40 Iron Ring
    {.price = 25, .weight = 5, .rarity = 3, .questMin = 1, .questMax = 99, .type = 4},  // 41 Power Ring
    {.price = 20, .weight = 20, .rarity = 1, .questMin = 1, .questMax = 99, .type = 4},  // 42 Twin Ring
    {.price = 20, .weight = 30, .rarity = 1, .questMin = 1, .questMax = 99},  // 43 Lantern
    {.price = 35, .weight = 20, .rarity = 3, .questMin = 1, .questMax = 99},  // 44 Compass
    {.price = 70, .rarity = 3},  // 45 Map Scroll
    {.type = 8},  // 46 Quest Item
    {},  // 47 Note
    {.price = 10},  // 48 Rope
    {.price = 10},  // 49 Cloth
    {.price = 10},  // 50 Focus Tonic
    {.price = 100},  // 51 Iron Skin
    {.price = 10},  // 52 Pink Paint
    {.price = 25, .weight = 10, .rarity = 2, .questMin = 1, .questMax = 99},  // 53 Swift Tonic
    {.price = 30, .weight = 10, .rarity = 1, .questMin = 1, .questMax = 99, .type = 11},  // 54 Leather Cap
    {.price = 20, .weight = 30, .rarity = 1, .questMin = 1, .questMax = 99},  // 55 Lucky Charm
    {.price = 30, .weight = 10, .rarity = 1, .questMin = 1, .questMax = 99},  // 56 Curse Doll
    {.price = 70, .weight = 10, .rarity = 3, .questMin = 2, .questMax = 99, .type = 11},  // 57 Rage Tonic
    {.price = 40, .rarity = 1, .type = 11},  // 58 Strength Tonic
    {.price = 50, .weight = 10, .rarity = 2, .questMin = 2, .questMax = 99, .type = 11},  // 59 Chain Vest
    {.price = 50, .weight = 10, .rarity = 2, .questMin = 1, .questMax = 99, .type = 11},  // 60 Hunter Hood
    {.price = 70, .weight = 10, .rarity = 3, .questMin = 1, .questMax = 99, .type = 11},  // 61 Knight Helm
    {.price = 20, .weight = 15, .rarity = 1, .questMin = 1, .questMax = 99},  // 62 Whetstone
    {.price = 50, .weight = 5, .rarity = 2, .questMin = 3, .questMax = 99, .type = 11},  // 63 Spiked Boots
    {.price = 30, .weight = 10, .rarity = 1, .questMin = 1, .questMax = 99, .type = 11},  // 64 Wool Cloak
    {.price = 55, .weight = 10, .rarity = 2, .questMin = 3, .questMax = 99, .type = 11},  // 65 Scale Mail
    {.price = 50},  // 66 Trinket
    {.price = 75, .rarity = 3, .type = 11},  // 67 Royal Crown
    {.price = 40, .weight = 10, .rarity = 1, .questMin = 1, .questMax = 99, .type = 11},  // 68 Padded Vest
    {.price = 50, .weight = 5, .rarity = 2, .questMin = 2, .questMax = 99},  // 69 Spyglass
    {.price = 10, .weight = 20, .questMin = 1, .questMax = 99},  // 70 Trick Cards
    {.price = 30, .weight = 5, .rarity = 2, .questMin = 1, .questMax = 99},  // 71 Bomb
    {.price = 55, .weight = 5, .rarity = 2, .questMin = 1, .questMax = 99, .type = 11},  // 72 Amsidian
    // The game's gold, as every loot and spoils list pushes it: taken, it fills the purse.
    {.price = 20, .weight = 5, .rarity = 2, .questMin = 1, .questMax = 99, .type = 8},  // 73 Golden Relic
    {.price = 20, .weight = 5, .rarity = 2, .questMin = 1, .questMax = 99, .type = 3},  // 74 Trade Goods
    {.price = 20, .weight = 5, .rarity = 2, .questMin = 1, .questMax = 99, .type = 3},  // 75 Bedroll
    {.price = 20, .weight = 5, .rarity = 2, .questMin = 1, .questMax = 99, .type = 3},  // 76 Mystery Box
    {.price = 25, .weight = 5, .rarity = 3, .questMin = 2, .questMax = 99, .type = 3},  // 77 Gem Polish
    {.price = 15, .weight = 5, .rarity = 1, .questMin = 2, .questMax = 99, .type = 3},  // 78 Fishing Bait
    {.price = 50, .weight = 10, .rarity = 2, .questMin = 1, .questMax = 99},  // 79 Medicine
    {.price = 50, .rarity = 3, .type = 9},  // 80 Hook
    {},  // 81 Empty
    {.price = 10, .rarity = 1, .type = 10},  // 82 Chest Key
    // The first quest's seal stays in the bag, where the shop's lesson asks the hero to sell it.
    {.rarity = 2},  // 83 Seal
    {.price = 50},  // 84 Fish
    {.price = 50},  // 85 Big Fish
    {.price = 50},  // 86 Golden Fish
    {.price = 50},  // 87 Old Boot
    {.price = 3},  // 88 Shell
    {.price = 3},  // 89 Polish Cloth
    {.price = 3},  // 90 Mirror
    {.price = 3},  // 91 Stamina Flask
    {.price = 6, .type = 3},  // 92 Token
    {.price = 6, .type = 3},  // 93 Calm Tonic
    {.price = 6, .type = 3},  // 94 Candle
    {.price = 6, .type = 3},  // 95 Torch
    {.type = 12},  // 96 Quest Scroll
    {.type = 12},  // 97 Smoke Bomb
    {.type = 12},  // 98 Throwing Knife
    {.price = 30, .weight = 10, .rarity = 1, .questMin = 2, .questMax = 5, .type = 11},  // 99 Traveller Boots
    {.price = 40, .weight = 10, .rarity = 2, .questMin = 1, .questMax = 4, .type = 11},  // 100 ATK Doubler
    {.price = 40, .weight = 10, .rarity = 2, .questMin = 2, .questMax = 99, .type = 11},  // 101 DEF Doubler
    {.price = 50, .weight = 10, .rarity = 2, .questMin = 3, .questMax = 99, .type = 11},  // 102 ACC Doubler
    {.price = 55, .weight = 10, .rarity = 2, .questMin = 3, .questMax = 99, .type = 11},  // 103 SPD Doubler
    {.price = 50, .weight = 10, .rarity = 2, .questMin = 2, .questMax = 99, .type = 11},  // 104 Dice Pouch
    {.price = 100, .rarity = 2, .type = 11},  // 105 Stamina Pouch
    {.price = 60, .weight = 10, .rarity = 3, .questMin = 2, .questMax = 99, .type = 11},  // 106 Bandage
    {.price = 55, .weight = 10, .rarity = 2, .questMin = 2, .questMax = 99, .type = 11},  // 107 Silk Robe
    {.price = 40, .weight = 10, .rarity = 1, .questMin = 2, .questMax = 99, .type = 11},  // 108 Leather Boots
    {.price = 55, .weight = 10, .rarity = 2, .questMin = 2, .questMax = 99, .type = 11},  // 109 Bronze Helm
    {.price = 70, .weight = 10, .rarity = 3, .questMin = 3, .questMax = 99, .type = 11},  // 110 Deep Key
    {.price = 45, .weight = 10, .rarity = 1, .questMin = 1, .questMax = 99, .type = 11},  // 111 ATK Training
    {.price = 45, .weight = 10, .rarity = 2, .questMin = 1, .questMax = 99, .type = 11},  // 112 DEF Training
    {.price = 55, .weight = 10, .rarity = 1, .questMin = 2, .questMax = 99, .type = 11},  // 113 ACC Training
    {.price = 40, .weight = 10, .rarity = 1, .questMin = 1, .questMax = 4, .type = 11},  // 114 SPD Training
    {.price = 60, .weight = 10, .rarity = 2, .questMin = 4, .questMax = 99, .type = 11},  // 115 Plate Armour
    {.price = 100, .rarity = 2, .type = 11},  // 116 Hero Cape
    {.price = 40, .weight = 10, .rarity = 1, .questMin = 2, .questMax = 99, .type = 11},  // 117 Iron Gloves
    {.price = 100, .rarity = 2, .type = 11},  // 118 Mage Hat
    // Authored rows: the ids that loot, zone and refill rules name beyond the catalogue above.
    {},  // 119 apple (deletion refill)
    {},  // 120 Pear (deletion refill)
    {},  // 121 Plum (deletion refill)
    {},  // 122 Berries (deletion refill)
    {},  // 123 Cave Key (zone key)
    {},  // 124 Water Key (zone key)
    {},  // 125 Fire Key (zone key)
    {},  // 126 Strange Egg
    {},  // 127 Old Coin
    {.price = 50, .rarity = 1, .type = 11},  // 128 Wizard Hat (armour)
    {},  // 129 Bone
    {.price = 50, .rarity = 1, .type = 11},  // 130 Stamina Charm (armour)
    {.price = 20},  // 131 Water Crystal (corrupted-digger drop)
    {},  // 132 Dust
    {},  // 133 Ash
    {.price = 20},  // 134 Lava Crystal (corrupted-digger drop)
    {.price = 50, .rarity = 1, .type = 11},  // 135 Cursed Mask (armour)
    {.price = 20},  // 136 Mineral Crystal (corrupted-digger drop)
    {.price = 50, .rarity = 1, .type = 11},  // 137 Bone Armour (armour)
    {.price = 50, .rarity = 1, .type = 11},  // 138 Crab Shell (armour)
    {.price = 20},  // 139 Dark Crystal (corrupted-digger drop)
    {},  // 140 Shard
    {},  // 141 Lost Page
    {},  // 142 Gold Nugget
    {.price = 60, .rarity = 2, .type = 11},  // 143 Greed's Coat (armour)
};

// Every count of items follows from the table: the rows of g_data, the frames of the item sheets.
inline constexpr int32_t kItemCount = int32_t(std::size(kItems));

// The tag table: one row per tag an item in a slot can carry, the row number its id. Column 4
// of a g_tag row is the tag's localised name, text kTagNameText + id; the drop rules read the
// weights and the rarity, and the other columns are stored and read by nothing.
inline constexpr int32_t kTagNameText = 800;
struct TagRow {
  double columns0to3[4];
  double column5;
  double weight;     // column 6: the tag's weight in a random draw; 0.5 or less keeps it out
  double weightAlt;  // column 7: the weight the draw takes instead when asked
  double rarity;     // column 8
  double column9;
};

inline constexpr TagRow kTags[] = {
    {.columns0to3 = {-10, -10, -10, -10}, .column5 = 0, .weight = -1, .weightAlt = -1, .rarity = 0, .column9 = 0},  // 0 Plain
    {.columns0to3 = {0, 0, 0, 0}, .column5 = 0, .weight = 40, .weightAlt = 10, .rarity = 0, .column9 = 10},  // 1 Worn
    {.columns0to3 = {1, 1, 1, 1}, .column5 = -2, .weight = 1, .weightAlt = 1, .rarity = 3, .column9 = 100},  // 2 Perfect
    {.columns0to3 = {1, 0, 0, 0}, .column5 = -1, .weight = 10, .weightAlt = 10, .rarity = 1, .column9 = 20},  // 3 Sharp
    {.columns0to3 = {0, 1, 0, 0}, .column5 = -1, .weight = 10, .weightAlt = 10, .rarity = 1, .column9 = 20},  // 4 Sturdy
    {.columns0to3 = {0, 0, 1, 0}, .column5 = -1, .weight = 10, .weightAlt = 10, .rarity = 0, .column9 = 15},  // 5 Precise
    {.columns0to3 = {0, 0, 0, 1}, .column5 = -1, .weight = 10, .weightAlt = 10, .rarity = 0, .column9 = 15},  // 6 Swift
    {.columns0to3 = {2, 0, 0, -1}, .column5 = -1, .weight = 10, .weightAlt = 10, .rarity = 1, .column9 = 20},  // 7 Brutal
    {.columns0to3 = {-1, 0, 0, 2}, .column5 = -1, .weight = 10, .weightAlt = 10, .rarity = 1, .column9 = 20},  // 8 Nimble
    {.columns0to3 = {0, 0, 0, 0}, .column5 = 0, .weight = 20, .weightAlt = -1, .rarity = 1, .column9 = 10},  // 9 Lucky
    {.columns0to3 = {-1, 0, 0, 0}, .column5 = 0, .weight = 30, .weightAlt = -1, .rarity = 0, .column9 = 5},  // 10 Dull
    {.columns0to3 = {0, -1, 0, 0}, .column5 = 0, .weight = 30, .weightAlt = -1, .rarity = 0, .column9 = 5},  // 11 Brittle
    {.columns0to3 = {1, 1, 0, 0}, .column5 = -2, .weight = 5, .weightAlt = 5, .rarity = 2, .column9 = 50},  // 12 Mighty
    {.columns0to3 = {0, 0, 1, 1}, .column5 = -1, .weight = 5, .weightAlt = 5, .rarity = 2, .column9 = 50},  // 13 Keen
};

inline constexpr int32_t kTagCount = int32_t(std::size(kTags));

}  // namespace items
