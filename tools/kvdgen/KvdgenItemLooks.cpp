/*
 * Reads an ItemLook out of an item's English name by matching its words against fixed tables;
 * nothing is drawn here. LookOfItem splits the name with Words and settles the pictogram first:
 * the two-word phrases, then FindNoun from the last word back. A second pass over the same words,
 * in reading order, gathers tint, stat, size and pair, so one word can give both the thing and its
 * colour. Matching is on whole words, so a plural needs an entry of its own ("boot" and "boots").
 * The tables are constant and no state is kept between calls.
 */
#include "tools/kvdgen/KvdgenItemLooks.h"

#include <cctype>
#include <vector>

#include "tools/kvdgen/KvdgenPaint.h"

namespace kvdgen {
namespace {

// A table word must be lower-case letters only, since Words yields nothing else: an entry with a
// capital, a space or a hyphen would never match.
struct Noun {
  const char* word;
  Pictogram pictogram;
};

// A name's words that say what the item is. Looked for from the last word back, so that the
// thing wins over the words describing it.
constexpr Noun kNouns[] = {
    {"key", Pictogram::Key},           {"gem", Pictogram::Gem},            {"ruby", Pictogram::Gem},
    {"garnet", Pictogram::Gem},        {"amsidian", Pictogram::Gem},       {"crystal", Pictogram::Crystal},
    {"shard", Pictogram::Crystal},     {"pebble", Pictogram::Pebble},      {"dust", Pictogram::Heap},
    {"ash", Pictogram::Heap},          {"nugget", Pictogram::Nugget},      {"bread", Pictogram::Bread},
    {"cheese", Pictogram::Cheese},     {"roast", Pictogram::Meat},         {"apple", Pictogram::Fruit},
    {"plum", Pictogram::Fruit},        {"pear", Pictogram::Pear},          {"berries", Pictogram::Berries},
    {"stew", Pictogram::Bowl},         {"mushroom", Pictogram::Mushroom},  {"herb", Pictogram::Herb},
    {"moss", Pictogram::Moss},         {"egg", Pictogram::Egg},            {"fish", Pictogram::Fish},
    {"shell", Pictogram::Shell},       {"bone", Pictogram::Bone},          {"feather", Pictogram::Feather},
    {"die", Pictogram::Die},           {"doubler", Pictogram::Doubler},    {"coin", Pictogram::Coin},
    {"token", Pictogram::Token},        {"coins", Pictogram::Coins},        {"idol", Pictogram::Idol},
    {"relic", Pictogram::Chalice},     {"ring", Pictogram::Ring},          {"charm", Pictogram::Amulet},
    {"trinket", Pictogram::Amulet},    {"crown", Pictogram::Crown},        {"mask", Pictogram::Mask},
    {"doll", Pictogram::Doll},         {"lantern", Pictogram::Lantern},    {"candle", Pictogram::Candle},
    {"torch", Pictogram::Torch},       {"compass", Pictogram::Compass},    {"spyglass", Pictogram::Spyglass},
    {"mirror", Pictogram::Mirror},     {"scroll", Pictogram::Scroll},      {"note", Pictogram::Note},
    {"page", Pictogram::Note},         {"cards", Pictogram::Cards},        {"box", Pictogram::Box},
    {"goods", Pictogram::Sack},        {"pouch", Pictogram::Pouch},        {"seal", Pictogram::Seal},
    {"rope", Pictogram::Rope},         {"cloth", Pictogram::Cloth},        {"bedroll", Pictogram::Bedroll},
    {"bandage", Pictogram::Bandage},   {"tonic", Pictogram::Flask},        {"flask", Pictogram::Flask},
    {"medicine", Pictogram::Flask},    {"paint", Pictogram::Jar},          {"polish", Pictogram::Jar},
    {"bomb", Pictogram::Bomb},         {"bait", Pictogram::Bait},          {"hook", Pictogram::Hook},
    {"knife", Pictogram::Knife},       {"whetstone", Pictogram::Whetstone}, {"training", Pictogram::Hammer},
    {"blade", Pictogram::Sword},       {"sword", Pictogram::Sword},        {"bow", Pictogram::Bow},
    {"staff", Pictogram::Staff},       {"wand", Pictogram::Staff},         {"shield", Pictogram::Shield},
    {"guard", Pictogram::Shield},      {"ward", Pictogram::Shield},        {"skin", Pictogram::Shield},       {"cap", Pictogram::Cap},            {"hood", Pictogram::Hood},
    {"helm", Pictogram::Helm},         {"hat", Pictogram::Hat},            {"vest", Pictogram::Armour},
    {"mail", Pictogram::Armour},       {"armour", Pictogram::Armour},      {"cloak", Pictogram::Cloak},
    {"robe", Pictogram::Cloak},        {"cape", Pictogram::Cloak},         {"coat", Pictogram::Cloak},
    {"boots", Pictogram::Boot},        {"boot", Pictogram::Boot},          {"gloves", Pictogram::Gloves},
    {"empty", Pictogram::Empty},
};

// Two words that together name something else than their last word does.
struct Phrase {
  // Must come directly before `second` in the name: "Map Scroll" matches, "Scroll Map" does not.
  const char* first;
  const char* second;
  Pictogram pictogram;
};
// Without these, "Crab Shell" would stop at the noun "shell" and "Quest Item" would fall back to
// initials, as neither of its words is in kNouns.
constexpr Phrase kPhrases[] = {
    {"crab", "shell", Pictogram::Armour},  // a shell worn as armour
    {"map", "scroll", Pictogram::Map},
    {"quest", "item", Pictogram::Parcel},
};

// A tint word may also be a noun: "Ruby" alone is a gem and red. The words here are distinct, so
// the table's order decides nothing; the order of words in the name does.
struct Tint {
  const char* word;
  Colour colour;
};

// Words that colour the thing: its metal, its stuff, its element, what a tonic does.
constexpr Tint kTints[] = {
    {"ruby", {220, 40, 60}},       {"garnet", {150, 30, 60}},     {"frost", {170, 230, 255}},
    {"drain", {150, 70, 200}},     {"wind", {170, 240, 200}},     {"thorn", {60, 170, 60}},
    {"strike", {250, 140, 40}},    {"smoke", {150, 150, 160}},    {"old", {160, 140, 110}},
    {"amsidian", {70, 40, 90}},    {"water", {80, 170, 240}},     {"lava", {250, 110, 30}},
    {"mineral", {200, 150, 240}},  {"dark", {110, 50, 140}},      {"golden", {240, 195, 50}},
    {"gold", {240, 195, 50}},      {"silver", {215, 220, 230}},   {"copper", {205, 120, 70}},
    {"bronze", {190, 130, 60}},    {"iron", {150, 155, 165}},     {"bone", {235, 225, 195}},
    {"town", {90, 200, 120}},      {"power", {250, 120, 40}},     {"knight", {200, 205, 215}},
    {"hunter", {80, 130, 60}},     {"leather", {150, 95, 55}},    {"traveller", {120, 85, 60}},
    {"spiked", {110, 95, 85}},     {"wool", {225, 215, 185}},     {"silk", {240, 180, 210}},
    {"hero", {210, 50, 50}},       {"greed", {130, 60, 160}},     {"chain", {170, 175, 185}},
    {"scale", {110, 160, 150}},    {"padded", {200, 170, 120}},   {"plate", {205, 210, 220}},
    {"crab", {230, 100, 60}},      {"royal", {240, 195, 50}},     {"cursed", {150, 80, 170}},
    {"mage", {70, 100, 210}},      {"wizard", {120, 60, 180}},    {"focus", {90, 150, 250}},
    {"swift", {150, 235, 80}},     {"rage", {235, 40, 40}},       {"strength", {245, 140, 40}},
    {"calm", {90, 215, 215}},      {"medicine", {245, 110, 160}}, {"pink", {240, 130, 200}},
    {"lucky", {90, 200, 90}},      {"curse", {130, 100, 80}},     {"strange", {190, 220, 150}},
    {"apple", {215, 50, 50}},      {"plum", {140, 60, 160}},      {"stamina", {255, 200, 33}}, {"crystal", {190, 235, 250}},
};

// The position is the value stored in ItemLook::stat, so the order is fixed, and the bound of 5 in
// LookOfItem must follow the length.
constexpr const char* kStats[] = {"atk", "def", "acc", "spd", "sta"};

// The name's words in lower case, letters only ("Greed's Coat" -> greed, s, coat).
std::vector<std::string> Words(const std::string& name) {
  // Starts with one empty word, so that back() is valid from the first letter on.
  std::vector<std::string> words(1);
  for (const char ch : name) {
    // The cast matters: a negative char passed to isalpha or tolower is undefined behaviour.
    if (std::isalpha(static_cast<unsigned char>(ch))) {
      words.back() += char(std::tolower(static_cast<unsigned char>(ch)));
    } else if (!words.back().empty()) {
      // A new word opens only after one that has letters, so a run of spaces or signs leaves no
      // empty words in between.
      words.emplace_back();
    }
  }
  // Drops the word left open by a trailing separator. A name without letters ends as an empty
  // list.
  if (words.back().empty()) words.pop_back();
  return words;
}

// Compares whole words and writes `out` only on a match, so a failed search leaves the caller's
// pictogram as it was.
bool FindNoun(const std::string& word, Pictogram* out) {
  for (const Noun& n : kNouns) {
    if (word == n.word) return *out = n.pictogram, true;
  }
  return false;
}

}  // namespace

// "Ruby Ring" has no phrase; "ring" gives Pictogram::Ring, then "ruby" gives the tint {220, 40,
// 60} and the material "ruby". An empty name skips every loop and returns the defaults: initials,
// no tint, stat -1.
ItemLook LookOfItem(const std::string& name) {
  ItemLook look;
  const std::vector<std::string> words = Words(name);
  bool found = false;
  // Written as i + 1 < size because size() - 1 would wrap round for an empty list.
  for (size_t i = 0; i + 1 < words.size() && !found; ++i) {
    for (const Phrase& p : kPhrases) {
      if (words[i] == p.first && words[i + 1] == p.second) look.pictogram = p.pictogram, found = true;
    }
  }
  // The decrement sits in the condition because a size_t cannot go below zero; i runs from the
  // last word down to 0. A phrase found above ends this loop at its first test.
  for (size_t i = words.size(); i-- > 0 && !found;) found = FindNoun(words[i], &look.pictogram);
  for (const std::string& w : words) {
    for (int32_t s = 0; s < 5; ++s) {
      // A later stat word overwrites an earlier one, while for the tint the first word wins.
      if (w == kStats[s]) look.stat = s;
    }
    // The short form is matched in kStats; this is the full word, which is also a tint.
    if (w == "stamina") look.stat = 4;
    if (w == "big") look.big = true;
    if (w == "twin") look.pair = true;
    for (const Tint& t : kTints) {
      // The first colouring word of the name wins: "Old Iron Key" takes the colour of "old", not
      // of "iron". Tint and material are set together, so they name the same word.
      if (!look.tinted && w == t.word) look.tinted = true, look.tint = t.colour, look.material = t.word;
    }
    bool hero = false;  // a hero's own gear, in the hero's colour
    const Colour own = FigureColour(w, &hero);
    // Reached after kTints for the same word, so a word known to both takes the table's colour.
    // `own` counts only when FigureColour has set `hero`.
    if (!look.tinted && hero) look.tinted = true, look.tint = own, look.material = w;
  }
  return look;
}

// Returns a pointer to a string literal: it stays valid for the whole run and is not to be freed.
const char* PictogramName(Pictogram pictogram) {
  // Indexed by the enum's value, so the names must stand in the order of Pictogram; a new
  // pictogram needs its name at the same place.
  static const char* const kNames[] = {
      "initials", "key",     "gem",      "crystal", "pebble",   "heap",    "nugget",  "bread",     "cheese",
      "meat",     "fruit",   "pear",     "berries", "bowl",     "mushroom", "herb",   "moss",      "egg",
      "fish",     "shell",   "bone",     "feather", "die",      "doubler", "coin",    "token",   "coins",     "idol",
      "chalice",  "ring",    "amulet",   "crown",   "mask",     "doll",    "lantern", "candle",    "torch",
      "compass",  "spyglass", "mirror",  "scroll",  "map",      "note",    "cards",   "parcel",    "box",
      "sack",     "pouch",   "seal",     "rope",    "cloth",    "bedroll", "bandage", "flask",     "jar",
      "bomb",     "bait",    "hook",     "knife",   "whetstone", "hammer", "sword",   "bow",  "staff",   "shield",  "cap",       "hood",
      "helm",     "hat",     "armour",   "cloak",   "boot",     "gloves",  "empty",
  };
  // Checks the count, not the order, and relies on Empty staying the last enumerator.
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(Pictogram::Empty) + 1, "a name for every pictogram");
  return kNames[size_t(pictogram)];
}

}  // namespace kvdgen
