// What an item's picture shows, read from its English name: the thing it is, a pictogram picked
// by the name's words (the last word first, so "Ruby Ring" is a ring and "Polish Cloth" a cloth),
// the colour its other words give (a ruby's red, a golden fish's gold), the stat a die, a doubler
// or a training names, and whether it is big or a pair. A name no word fits shows its initials.
#pragma once
#include <cstdint>
#include <string>

#include "tools/kvdgen/KvdgenCanvas.h"

namespace kvdgen {

enum class Pictogram {
  Initials,  // no word fits: the name's initials
  Key,
  Gem, Crystal, Pebble, Heap, Nugget,
  Bread, Cheese, Meat, Fruit, Pear, Berries, Bowl, Mushroom, Herb, Moss, Egg, Fish, Shell, Bone, Feather,
  Die, Doubler, Coin, Token, Coins, Idol, Chalice, Ring, Amulet, Crown, Mask, Doll,
  Lantern, Candle, Torch, Compass, Spyglass, Mirror,
  Scroll, Map, Note, Cards, Parcel, Box, Sack, Pouch, Seal,
  Rope, Cloth, Bedroll, Bandage, Flask, Jar, Bomb, Bait, Hook, Knife, Whetstone, Hammer,
  Sword, Bow, Staff, Shield, Cap, Hood, Helm, Hat, Armour, Cloak, Boot, Gloves,
  Empty,  // the empty slot's item: nothing but a faint ring
};

struct ItemLook {
  Pictogram pictogram = Pictogram::Initials;
  bool tinted = false;  // `tint` is a colour the name gives; else the pictogram's own colour
  Colour tint{0, 0, 0};
  std::string material;  // the word that gave the tint ("chain", "ruby", a hero's name), for the textures it picks
  int32_t stat = -1;     // 0..4 ATK, DEF, ACC, SPD, STA where the name names one
  bool big = false;      // "Big": a die shows six pips, a fish is larger
  bool pair = false;     // "Twin": two of it
};

ItemLook LookOfItem(const std::string& name);

// The pictogram's name, as the docs and the tests write it ("flask").
const char* PictogramName(Pictogram pictogram);

}  // namespace kvdgen
