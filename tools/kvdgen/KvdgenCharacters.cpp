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

constexpr Colour kSkin{240, 200, 168}, kTan{200, 150, 110}, kDark{150, 100, 70}, kSteel{175, 180, 192};

// who, plan, main, trim, skin, hair, headwear, tool, clothes, markings, shield, hero, size
constexpr Character kCharacters[] = {
    // The heroes: a swordsman, an archer, a fire mage, a gambler.
    {"fleet", P::Person, {55, 105, 200}, {120, 78, 45}, kSkin, {110, 70, 35}, W::Hair, T::Sword, C::Tunic, M::None, true, true, 1},
    {"artemis", P::Person, {60, 145, 75}, {130, 90, 50}, {245, 210, 180}, {200, 85, 35}, W::Ponytail, T::Bow, C::Tunic, M::None, false, true, 1},
    {"hamir", P::Person, {225, 120, 35}, {150, 35, 30}, kTan, {240, 240, 235}, W::Beard, T::Staff, C::Robe, M::None, false, true, 1},
    {"slade", P::Person, {120, 55, 160}, {230, 190, 70}, {225, 185, 150}, {40, 30, 45}, W::Brim, T::Dagger, C::Coat, M::None, false, true, 1},
    // The enemies.
    {"dummy", P::Person, {205, 175, 105}, {130, 90, 55}, {215, 185, 120}, {180, 150, 80}, W::None, T::None, C::Straw, M::None, false, false, 1},
    {"weasel", P::Quadruped, {160, 100, 50}, {240, 220, 185}, {240, 220, 185}, {70, 45, 30}, W::None, T::None, C::Tunic, M::Belly, false, false, 1},
    {"raccoon", P::Quadruped, {135, 135, 142}, {45, 42, 48}, {235, 235, 235}, {45, 42, 48}, W::None, T::None, C::Tunic, M::Mask, false, false, 1},
    {"badger", P::Quadruped, {105, 105, 112}, {248, 248, 248}, {248, 248, 248}, {25, 25, 28}, W::None, T::None, C::Tunic, M::Stripes, false, false, 1},
    {"spearman", P::Person, {175, 45, 45}, kSteel, kSkin, {70, 50, 40}, W::Helmet, T::Spear, C::Armour, M::None, true, false, 1},
    {"water_digger", P::Person, {45, 125, 175}, {235, 200, 50}, kSkin, {90, 60, 40}, W::Miner, T::Shovel, C::Overalls, M::None, false, false, 1},
    {"lava_digger", P::Person, {195, 80, 30}, {235, 200, 50}, kTan, {40, 30, 30}, W::Miner, T::Hammer, C::Overalls, M::None, false, false, 1},
    {"mineral_digger", P::Person, {120, 90, 175}, {235, 200, 50}, kSkin, {60, 45, 40}, W::Miner, T::Pick, C::Overalls, M::None, false, false, 1},
    {"crab", P::Crab, {220, 75, 45}, {250, 185, 140}, {250, 240, 230}, {120, 30, 25}, W::None, T::None, C::Tunic, M::None, false, false, 1},
    {"insect", P::Insect, {105, 160, 45}, {205, 235, 245}, {230, 240, 120}, {45, 70, 25}, W::None, T::None, C::Tunic, M::None, false, false, 1},
    {"skeleton", P::Skeleton, {232, 226, 205}, {140, 95, 60}, {232, 226, 205}, {60, 55, 50}, W::None, T::Sword, C::Rags, M::None, false, false, 1},
    {"graverobber", P::Person, {70, 92, 68}, {150, 115, 70}, {200, 175, 140}, {48, 60, 46}, W::Hood, T::Shovel, C::Rags, M::None, false, false, 1},
    {"kohler", P::Person, {85, 95, 118}, {170, 40, 35}, {200, 160, 130}, {60, 64, 80}, W::Horns, T::Axe, C::Armour, M::None, false, false, 1.08f},
    {"necromancer", P::Person, {75, 35, 105}, {150, 235, 130}, {190, 200, 180}, {50, 22, 72}, W::Hood, T::Staff, C::Robe, M::None, false, false, 1},
    {"greed", P::Person, {235, 185, 45}, {170, 35, 60}, {245, 215, 120}, {200, 150, 30}, W::Crown, T::Sceptre, C::Robe, M::None, false, false, 1.05f},
    {"chest", P::Blob, {145, 92, 45}, {225, 185, 60}, {250, 245, 235}, {60, 20, 25}, W::None, T::None, C::Tunic, M::None, false, false, 1},
    // The story's people, as the conversations, the map and the town show them.
    {"wick", P::Person, {150, 110, 60}, {90, 70, 50}, {255, 225, 150}, {90, 70, 50}, W::Lantern, T::None, C::Coat, M::None, false, false, 1},
    {"mayor", P::Person, {170, 45, 60}, {235, 195, 70}, kSkin, {30, 26, 34}, W::Hat, T::None, C::Coat, M::None, false, false, 1},
    {"hooded_figure", P::Person, {55, 55, 70}, {90, 90, 110}, {170, 165, 175}, {38, 38, 50}, W::Hood, T::None, C::Robe, M::None, false, false, 1},
    {"tove", P::Person, {60, 160, 150}, {130, 90, 50}, kSkin, {230, 190, 90}, W::Hair, T::None, C::Tunic, M::None, false, false, 1},
    {"sister_ada", P::Person, {70, 95, 160}, {235, 235, 240}, kSkin, {235, 235, 240}, W::Veil, T::None, C::Robe, M::None, false, false, 1},
    {"old_jory", P::Person, {125, 95, 60}, {80, 60, 40}, kTan, {170, 165, 155}, W::Beard, T::None, C::Coat, M::None, false, false, 1},
    {"elder", P::Person, {185, 180, 165}, {120, 90, 60}, kSkin, {245, 245, 245}, W::Beard, T::Staff, C::Robe, M::None, false, false, 1},
    {"whisper", P::Person, {150, 120, 190}, {220, 210, 240}, {220, 215, 230}, {110, 85, 150}, W::Hood, T::None, C::Robe, M::None, false, false, 1},
    {"the_heart", P::Blob, {225, 40, 70}, {255, 200, 210}, {255, 220, 225}, {110, 10, 30}, W::None, T::None, C::Tunic, M::None, false, false, 1},
    {"pilot", P::Person, {140, 110, 70}, {90, 60, 40}, kSkin, {100, 70, 40}, W::Cap, T::None, C::Coat, M::None, false, true, 1},
    // The town's keepers, one a building.
    {"innkeeper", P::Person, {150, 60, 45}, {240, 235, 220}, kSkin, {120, 60, 30}, W::Hair, T::None, C::Tunic, M::None, false, false, 1},
    {"banker", P::Person, {40, 60, 90}, {235, 195, 70}, kSkin, {70, 70, 75}, W::Hat, T::None, C::Coat, M::None, false, false, 1},
    {"witch", P::Person, {60, 100, 60}, {120, 60, 140}, {200, 215, 170}, {30, 30, 36}, W::Hat, T::Staff, C::Robe, M::None, false, false, 1},
    {"shopkeeper", P::Person, {200, 160, 60}, {120, 80, 40}, kSkin, {150, 80, 40}, W::Cap, T::None, C::Tunic, M::None, false, false, 1},
    {"smith", P::Person, {110, 80, 60}, {60, 50, 45}, kTan, {50, 35, 30}, W::Beard, T::Hammer, C::Tunic, M::None, false, false, 1},
    {"liftman", P::Person, {60, 90, 140}, {235, 200, 50}, kSkin, {90, 60, 40}, W::Miner, T::None, C::Overalls, M::None, false, false, 1},
};

uint32_t Hash(const std::string& text) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
  return h;
}

}  // namespace

const char* PlanName(Plan plan) {
  switch (plan) {
    case Plan::Person: return "person";
    case Plan::Quadruped: return "quadruped";
    case Plan::Crab: return "crab";
    case Plan::Insect: return "insect";
    case Plan::Skeleton: return "skeleton";
    case Plan::Blob: return "blob";
  }
  return "person";
}

Build BuildOf(const std::string& who) {
  // "<who>_shadow": the character's own figure darkened by the corruption (Fleet's shadow).
  constexpr std::string_view kShadow = "_shadow";
  const bool shadow = who.size() > kShadow.size() && who.compare(who.size() - kShadow.size(), kShadow.size(), kShadow) == 0;
  const bool corrupted = shadow || who.rfind("corrupted_", 0) == 0;
  const std::string base = shadow ? who.substr(0, who.size() - kShadow.size()) : corrupted ? who.substr(10) : who;
  for (const Character& ch : kCharacters) {
    if (base != ch.who) continue;
    Build b{ch, corrupted, ch.main, ch.trim, ch.skin, ch.hair};
    if (shadow) {  // nearly black, a violet sheen where the light falls
      constexpr Colour kDusk{34, 18, 46};
      b.main = Mix(b.main, kDusk, 0.8f), b.trim = Mix(b.trim, kDusk, 0.75f);
      b.skin = Mix(b.skin, kDusk, 0.7f), b.hair = Mix(b.hair, kDusk, 0.8f);
    } else if (corrupted) {  // the corruption's violet over the creature's own colours
      constexpr Colour kViolet{120, 40, 150};
      b.main = Mix(b.main, kViolet, 0.45f), b.trim = Mix(b.trim, kViolet, 0.3f);
      b.skin = Mix(b.skin, kViolet, 0.3f), b.hair = Mix(b.hair, kViolet, 0.35f);
    }
    return b;
  }
  // Someone the table does not know: a plain person in its name's colours.
  const Colour own = Hsl(float(Hash(base) % 360), 0.55f, 0.5f);
  const Character unknown{"", Plan::Person, own, Mix(own, {0, 0, 0}, 0.4f), kSkin, kDark, Headwear::Hair, Tool::None,
                          Clothes::Tunic, Markings::None, false, false, 1};
  return {unknown, corrupted, own, unknown.trim, kSkin, kDark};
}

}  // namespace kvdgen
