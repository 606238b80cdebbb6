// Who the game's characters are, as every picture of them draws them: a body plan, the colours of
// their clothes, skin or fur, what they wear on the head and what they hold. The battle's
// figures, the map's small figures, the portraits and the conversation faces all read this one
// table, so that a character looks like itself everywhere.
#pragma once
#include <string>

#include "tools/kvdgen/KvdgenCanvas.h"

namespace kvdgen {

// How a body is built: its parts and how they move.
enum class Plan { Person, Quadruped, Crab, Insect, Skeleton, Blob };
const char* PlanName(Plan plan);

// What a character wears on its head (or a hero's hair), so that the story's people tell apart
// even small.
enum class Headwear { None, Hair, Hood, Veil, Crown, Helmet, Horns, Hat, Beard, Lantern, Brim, Ponytail, Miner, Cap };

// What a person holds in the weapon hand.
enum class Tool { None, Sword, Dagger, Bow, Staff, Spear, Shovel, Pick, Hammer, Axe, Sceptre, Lantern };

// A person's clothes: the torso's cut and what covers the legs.
enum class Clothes { Tunic, Robe, Coat, Armour, Overalls, Rags, Straw };

// A creature's own markings.
enum class Markings { None, Mask, Stripes, Belly };

struct Character {
  const char* who;
  Plan plan;
  Colour main;   // clothes, fur or shell
  Colour trim;   // belt, boots, sash, belly, stripes, a tool's metal
  Colour skin;   // face and hands (a creature's face or pale parts)
  Colour hair;   // hair, beard, headwear's cloth (a creature's dark parts)
  Headwear wear = Headwear::None;
  Tool tool = Tool::None;
  Clothes clothes;
  Markings markings = Markings::None;
  bool shield = false;  // a shield on the other arm
  bool hero = false;    // heroes face right, enemies left
  float size = 1;       // 1 a standard figure; more for a big one
};

// A character as drawn: its record, whether it is the corrupted form, and its colours (a
// corrupted creature's turned toward the corruption's violet).
struct Build {
  Character character;
  bool corrupted;
  Colour main, trim, skin, hair;
};

// The character of an id ("fleet", "corrupted_weasel"); an id the table does not know is a person
// in colours its name hashes to.
Build BuildOf(const std::string& who);

// The corruption's glow: the colour that marks a corrupted creature.
constexpr Colour kCorruptionGlow{230, 90, 255};

}  // namespace kvdgen
