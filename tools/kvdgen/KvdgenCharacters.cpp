/*
 * Resolves a character id to the parts and colours it is drawn with. BuildOf takes a corruption
 * marker off the id, searches a constant table for the rest and tints a copy of the colours it
 * finds; an id without a row becomes a plain person whose hue comes from a hash of its name. The
 * tint reaches only the Build's own colour fields, while the Character record inside keeps the
 * untinted ones, so anything that should show the corruption reads the former. No state is kept,
 * so the same id gives the same figure in every picture.
 */
#include "tools/kvdgen/KvdgenCharacters.h"

#include <cstdint>
#include <string_view>

namespace kvdgen {
namespace {

using P = Plan;
using W = Headwear;
using T = Tool;
using C = Clothes;
using M = Markings;

// Tones shared between rows and the fallback person. kDark serves only as the fallback's hair,
// kSteel only as the spearman's trim.
constexpr Colour kSkin{240, 200, 168}, kTan{200, 150, 110}, kDark{150, 100, 70}, kSteel{175, 180, 192};

// Designated initialisers must follow the field order of Character. A field left out takes its
// default there: bare head, empty hand, no markings, no shield, not a hero, size 1. Clothes has no
// default member value, so each row names it, creatures included. BuildOf takes the first row
// whose id matches, so ids must be unique. An id must not start with "corrupted_" or end in
// "_shadow" either, because those are cut off before the search and the row would not be found.
constexpr Character kCharacters[] = {
    // The heroes: a swordsman, an archer, a fire mage, a gambler.
    {.who = "fleet", .plan = P::Person, .main = {55, 105, 200}, .trim = {120, 78, 45},
     .skin = kSkin, .hair = {110, 70, 35}, .wear = W::Hair, .tool = T::Sword, .clothes = C::Tunic, .shield = true, .hero = true},
    {.who = "artemis", .plan = P::Person, .main = {60, 145, 75}, .trim = {130, 90, 50},
     .skin = {245, 210, 180}, .hair = {200, 85, 35}, .wear = W::Ponytail, .tool = T::Bow, .clothes = C::Tunic, .hero = true},
    {.who = "hamir", .plan = P::Person, .main = {225, 120, 35}, .trim = {150, 35, 30},
     .skin = kTan, .hair = {240, 240, 235}, .wear = W::Beard, .tool = T::Staff, .clothes = C::Robe, .hero = true},
    {.who = "slade", .plan = P::Person, .main = {120, 55, 160}, .trim = {230, 190, 70},
     .skin = {225, 185, 150}, .hair = {40, 30, 45}, .wear = W::Brim, .tool = T::Dagger, .clothes = C::Coat, .hero = true},
    // The enemies.
    {.who = "dummy", .plan = P::Person, .main = {205, 175, 105}, .trim = {130, 90, 55},
     .skin = {215, 185, 120}, .hair = {180, 150, 80}, .clothes = C::Straw},
    {.who = "weasel", .plan = P::Quadruped, .main = {160, 100, 50}, .trim = {240, 220, 185},
     .skin = {240, 220, 185}, .hair = {70, 45, 30}, .clothes = C::Tunic, .markings = M::Belly},
    {.who = "raccoon", .plan = P::Quadruped, .main = {135, 135, 142}, .trim = {45, 42, 48},
     .skin = {235, 235, 235}, .hair = {45, 42, 48}, .clothes = C::Tunic, .markings = M::Mask},
    {.who = "badger", .plan = P::Quadruped, .main = {105, 105, 112}, .trim = {248, 248, 248},
     .skin = {248, 248, 248}, .hair = {25, 25, 28}, .clothes = C::Tunic, .markings = M::Stripes},
    {.who = "spearman", .plan = P::Person, .main = {175, 45, 45}, .trim = kSteel,
     .skin = kSkin, .hair = {70, 50, 40}, .wear = W::Helmet, .tool = T::Spear, .clothes = C::Armour, .shield = true},
    {.who = "water_digger", .plan = P::Person, .main = {45, 125, 175}, .trim = {235, 200, 50},
     .skin = kSkin, .hair = {90, 60, 40}, .wear = W::Miner, .tool = T::Shovel, .clothes = C::Overalls},
    {.who = "lava_digger", .plan = P::Person, .main = {195, 80, 30}, .trim = {235, 200, 50},
     .skin = kTan, .hair = {40, 30, 30}, .wear = W::Miner, .tool = T::Hammer, .clothes = C::Overalls},
    {.who = "mineral_digger", .plan = P::Person, .main = {120, 90, 175}, .trim = {235, 200, 50},
     .skin = kSkin, .hair = {60, 45, 40}, .wear = W::Miner, .tool = T::Pick, .clothes = C::Overalls},
    {.who = "crab", .plan = P::Crab, .main = {220, 75, 45}, .trim = {250, 185, 140},
     .skin = {250, 240, 230}, .hair = {120, 30, 25}, .clothes = C::Tunic},
    {.who = "insect", .plan = P::Insect, .main = {105, 160, 45}, .trim = {205, 235, 245},
     .skin = {230, 240, 120}, .hair = {45, 70, 25}, .clothes = C::Tunic},
    {.who = "skeleton", .plan = P::Skeleton, .main = {232, 226, 205}, .trim = {140, 95, 60},
     .skin = {232, 226, 205}, .hair = {60, 55, 50}, .tool = T::Sword, .clothes = C::Rags},
    {.who = "graverobber", .plan = P::Person, .main = {70, 92, 68}, .trim = {150, 115, 70},
     .skin = {200, 175, 140}, .hair = {48, 60, 46}, .wear = W::Hood, .tool = T::Shovel, .clothes = C::Rags},
    {.who = "kohler", .plan = P::Person, .main = {85, 95, 118}, .trim = {170, 40, 35},
     .skin = {200, 160, 130}, .hair = {60, 64, 80}, .wear = W::Horns, .tool = T::Axe, .clothes = C::Armour, .size = 1.08f},
    {.who = "necromancer", .plan = P::Person, .main = {75, 35, 105}, .trim = {150, 235, 130},
     .skin = {190, 200, 180}, .hair = {50, 22, 72}, .wear = W::Hood, .tool = T::Staff, .clothes = C::Robe},
    {.who = "greed", .plan = P::Person, .main = {235, 185, 45}, .trim = {170, 35, 60},
     .skin = {245, 215, 120}, .hair = {200, 150, 30}, .wear = W::Crown, .tool = T::Sceptre, .clothes = C::Robe, .size = 1.05f},
    {.who = "chest", .plan = P::Blob, .main = {145, 92, 45}, .trim = {225, 185, 60},
     .skin = {250, 245, 235}, .hair = {60, 20, 25}, .clothes = C::Tunic},
    // The story's people, as the conversations, the map and the town show them.
    {.who = "wick", .plan = P::Person, .main = {150, 110, 60}, .trim = {90, 70, 50},
     .skin = {255, 225, 150}, .hair = {90, 70, 50}, .wear = W::Lantern, .clothes = C::Coat},
    {.who = "mayor", .plan = P::Person, .main = {170, 45, 60}, .trim = {235, 195, 70},
     .skin = kSkin, .hair = {30, 26, 34}, .wear = W::Hat, .clothes = C::Coat},
    {.who = "hooded_figure", .plan = P::Person, .main = {55, 55, 70}, .trim = {90, 90, 110},
     .skin = {170, 165, 175}, .hair = {38, 38, 50}, .wear = W::Hood, .clothes = C::Robe},
    {.who = "tove", .plan = P::Person, .main = {60, 160, 150}, .trim = {130, 90, 50},
     .skin = kSkin, .hair = {230, 190, 90}, .wear = W::Hair, .clothes = C::Tunic},
    {.who = "sister_ada", .plan = P::Person, .main = {70, 95, 160}, .trim = {235, 235, 240},
     .skin = kSkin, .hair = {235, 235, 240}, .wear = W::Veil, .clothes = C::Robe},
    {.who = "old_jory", .plan = P::Person, .main = {125, 95, 60}, .trim = {80, 60, 40},
     .skin = kTan, .hair = {170, 165, 155}, .wear = W::Beard, .clothes = C::Coat},
    {.who = "elder", .plan = P::Person, .main = {185, 180, 165}, .trim = {120, 90, 60},
     .skin = kSkin, .hair = {245, 245, 245}, .wear = W::Beard, .tool = T::Staff, .clothes = C::Robe},
    {.who = "whisper", .plan = P::Person, .main = {150, 120, 190}, .trim = {220, 210, 240},
     .skin = {220, 215, 230}, .hair = {110, 85, 150}, .wear = W::Hood, .clothes = C::Robe},
    {.who = "the_heart", .plan = P::Blob, .main = {225, 40, 70}, .trim = {255, 200, 210},
     .skin = {255, 220, 225}, .hair = {110, 10, 30}, .clothes = C::Tunic},
    {.who = "pilot", .plan = P::Person, .main = {140, 110, 70}, .trim = {90, 60, 40},
     .skin = kSkin, .hair = {100, 70, 40}, .wear = W::Cap, .clothes = C::Coat, .hero = true},
    // The town's keepers, one a building.
    {.who = "innkeeper", .plan = P::Person, .main = {150, 60, 45}, .trim = {240, 235, 220},
     .skin = kSkin, .hair = {120, 60, 30}, .wear = W::Hair, .clothes = C::Tunic},
    {.who = "banker", .plan = P::Person, .main = {40, 60, 90}, .trim = {235, 195, 70},
     .skin = kSkin, .hair = {70, 70, 75}, .wear = W::Hat, .clothes = C::Coat},
    {.who = "witch", .plan = P::Person, .main = {60, 100, 60}, .trim = {120, 60, 140},
     .skin = {200, 215, 170}, .hair = {30, 30, 36}, .wear = W::Hat, .tool = T::Staff, .clothes = C::Robe},
    {.who = "shopkeeper", .plan = P::Person, .main = {200, 160, 60}, .trim = {120, 80, 40},
     .skin = kSkin, .hair = {150, 80, 40}, .wear = W::Cap, .clothes = C::Tunic},
    {.who = "smith", .plan = P::Person, .main = {110, 80, 60}, .trim = {60, 50, 45},
     .skin = kTan, .hair = {50, 35, 30}, .wear = W::Beard, .tool = T::Hammer, .clothes = C::Tunic},
    {.who = "liftman", .plan = P::Person, .main = {60, 90, 140}, .trim = {235, 200, 50},
     .skin = kSkin, .hair = {90, 60, 40}, .wear = W::Miner, .clothes = C::Overalls},
};

// A fixed hash rather than std::hash, whose values may differ between libraries, so an unknown
// name keeps its colours on every platform. The unsigned multiplication is meant to wrap at 32
// bits.
uint32_t Hash(const std::string& text) {
  uint32_t h = 2166136261u;  // FNV-1a
  // Reading bytes as unsigned char keeps those above 127 from being sign-extended, which would
  // make the hash depend on the platform's char. FNV-1a needs the xor before the multiplication;
  // swapping them changes the hue of every unknown character.
  for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
  return h;
}

}  // namespace

// The words are string literals, so callers may keep the pointer and must not free it.
const char* PlanName(Plan plan) {
  // Having no default lets a compiler warn when a new plan lacks its word here.
  switch (plan) {
    case Plan::Person: return "person";
    case Plan::Quadruped: return "quadruped";
    case Plan::Crab: return "crab";
    case Plan::Insect: return "insect";
    case Plan::Skeleton: return "skeleton";
    case Plan::Blob: return "blob";
  }
  // Reached only by a value that is none of the enumerators.
  return "person";
}

// Answers a figure for any id and has no failure result. "fleet" gives the plain row,
// "corrupted_weasel" the weasel's row tinted violet, "fleet_shadow" the fleet row darkened. The
// Build is returned by value, so changing it leaves the table alone.
Build BuildOf(const std::string& who) {
  // "<who>_shadow": the character's own figure darkened by the corruption (Fleet's shadow).
  constexpr std::string_view kShadow = "_shadow";
  // The size test comes first so that the subtraction cannot wrap below zero. It is strict, so the
  // bare word "_shadow" counts as a name and not as a marker. For "fleet_shadow", 12 characters
  // long, the last 7 are compared from position 5.
  const bool shadow = who.size() > kShadow.size() && who.compare(who.size() - kShadow.size(), kShadow.size(), kShadow) == 0;
  // rfind with position 0 can match only at the start, which makes it a prefix test. A shadow
  // counts as corrupted too, so the Build's flag is set for both forms.
  const bool corrupted = shadow || who.rfind("corrupted_", 0) == 0;
  // 10 is the length of "corrupted_". The shadow ending is looked at first and just one marker is
  // removed, so "corrupted_weasel_shadow" is searched as "corrupted_weasel".
  const std::string base = shadow ? who.substr(0, who.size() - kShadow.size()) : corrupted ? who.substr(10) : who;
  for (const Character& ch : kCharacters) {
    // base is a std::string, so this compares the text and not the pointers.
    if (base != ch.who) continue;
    // Filled by position, so the order must match the fields of Build. The colours are copied out
    // of the row to be tinted below.
    Build b{ch, corrupted, ch.main, ch.trim, ch.skin, ch.hair};
    // Must be tested before corrupted, which is also true for a shadow. Fleet's main {55, 105,
    // 200} moves 0.8 of the way to dusk and becomes {38, 35, 77}; the skin moves only 0.7, so the
    // face keeps a little more of its own colour.
    if (shadow) {  // nearly black, a violet sheen where the light falls
      constexpr Colour kDusk{34, 18, 46};
      b.main = Mix(b.main, kDusk, 0.8f), b.trim = Mix(b.trim, kDusk, 0.75f);
      b.skin = Mix(b.skin, kDusk, 0.7f), b.hair = Mix(b.hair, kDusk, 0.8f);
    } else if (corrupted) {  // the corruption's violet over the creature's own colours
      // Weaker mixes than the shadow's, so the creature stays recognisable. The weasel's main
      // {160, 100, 50} at 0.45 becomes {142, 73, 95}; its trim and skin move only 0.3.
      constexpr Colour kViolet{120, 40, 150};
      b.main = Mix(b.main, kViolet, 0.45f), b.trim = Mix(b.trim, kViolet, 0.3f);
      b.skin = Mix(b.skin, kViolet, 0.3f), b.hair = Mix(b.hair, kViolet, 0.35f);
    }
    return b;
  }
  // Someone the table does not know: a plain person in its name's colours.
  const Colour own = Hsl(float(Hash(base) % 360), 0.55f, 0.5f);
  // Positional, so a new field in Character must be added here in its place; the last three values
  // are shield, hero and size. The name stays empty because who is a bare pointer, and one into
  // base would dangle once the function returns. The id "a" hashes to hue 340, which gives main
  // {198, 57, 104} and, mixed 0.4 toward black, trim {119, 34, 62}.
  const Character unknown{"", Plan::Person, own, Mix(own, {0, 0, 0}, 0.4f), kSkin, kDark, Headwear::Hair, Tool::None,
                          Clothes::Tunic, Markings::None, false, false, 1};
  // The corrupted flag is passed on, but these colours get no tint.
  return {unknown, corrupted, own, unknown.trim, kSkin, kDark};
}

}  // namespace kvdgen
