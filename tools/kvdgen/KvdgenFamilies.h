// The families of placeholder pictures: what a sprite is, read from its name (spr_<what>_...) or,
// for a slot known by its index only, from the "picture" its manifest record names. Each family
// is drawn as what it stands for (KvdgenPaint.h); a sprite that falls in no family keeps the
// plain shape of its kind word.
#pragma once
#include <cstdint>
#include <string>

namespace kvdgen {

struct SpriteSlot;

enum class Family {
  Plain,        // no family: a shape in the colour of the kind word, the frame number on it
  White,        // an opaque white block the game stretches and tints
  DieBody,      // a die's body in grey levels, coloured by the dice palette shader
  DieFace,      // a die's face: the pips of its value
  DieNumeral,   // a base die's face: its value as a numeral
  DicePalette,  // the dice palette: one row per die colour, one column per grey level
  Figure,       // a combatant: a silhouette in its own colour, its name over it, posed
  Heart,        // hearts (life)
  Stamina,      // stamina drops
  StatIcon,     // the stat symbols: sword, shield, eye, boot, drop
  Icon,         // status, buff and gem icons: a symbol on a round badge
  Socket,       // nests and slots: a framed, sunken socket
  Button,       // a bevelled button face, one state a frame
  Panel,        // a bevelled panel (nine-slice where the data gives slices)
  ItemSheet,    // one item a frame: a picture of what it is on its rarity's colour
  Tile,         // a map tile set: floor, wall, water, lava, bridge, joining at the edges
  House,        // a town building: a house with its name
  Backdrop,     // a zone's backdrop: layered gradients
  Lock,         // a padlock closing and opening
  Bands,        // a screen's side panels, one a frame over a clear view: the left, then the right
  Meter,        // a level meter: its slot on and off (frames 0, 1), then solid fills to cut by height
  Prompt,       // an input prompt: a pad button with its letter, one a frame, or a mouse button
  Logo,         // the title logo: the game's name in large letters
  Structure,    // a map structure: chest, shop, stairs, whirlpool, sign... by its label
  MapFigure,    // a figure on the map: the hero or an enemy, small, in its own colour
  MapPiece,     // a door, a lock, a drawbridge or a quarter-cell corner of the map's walls and floors
  Prop,         // a map decoration: rocks, plants, crates, one a frame
  Effect,       // sparks, glows, bursts, smoke and shines that grow and fade over the strip
  Pointer,      // cursors, reticles, arrows and highlight borders
  Portrait,     // a character's bust with its name
  Talk,         // a conversation portrait: the speaker's head and shoulders, one emote a frame
  Unused,       // a slot no code draws: left empty
  Mark,         // a mark that grows in: nothing at frame 0, then a chevron pointing left, growing
};

struct Picture {
  Family family = Family::Plain;
  int32_t value = 0;     // DieFace, DieNumeral: the face; DicePalette: the scheme; StatIcon: the stat;
                         // Backdrop: the zone; Icon: the symbol's number
  std::string subject;   // Figure, MapFigure, Portrait: the character ("fleet"); Tile: the ground
                         // ("water"); Icon: its kind; Prompt: its sheet ("pad", "nx", "mouse");
                         // Structure, MapPiece, Effect, Pointer: what it is ("chest", "door")
  std::string motion;    // Figure: the pose (idle, attack, hurt, parry, dodge, death); dice: the
                         // animation (spawn, despawn, reroll, degrade, frozen; empty when still)
  bool appear = false;   // DieFace, DieNumeral: the incoming face, rising into place
  bool gem = false;      // Figure: the gem overlay drawn over the figure (only the gem shows)
};

// The family of a sprite slot and what its name says about the picture.
Picture Classify(const SpriteSlot& slot);

// The family's name, as the manifests' "picture" key and the docs write it ("die face").
const char* FamilyName(Family family);
// True when `name` is a family's name (the "picture" key's check).
bool IsFamilyName(const std::string& name);

}  // namespace kvdgen
