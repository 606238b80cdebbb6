/*
 * Chooses a group from what Classify makes of a slot: most families map straight to one name,
 * while backdrops and figures need a closer look at the label, name or subject. Group names are
 * matched by their exact spelling, so each must equal the one the drawing code prefetches.
 */
#include "tools/kvdgen/KvdgenTextureGroups.h"

#include <iterator>

#include "tools/kvdgen/KvdgenFamilies.h"
#include "tools/kvdgen/KvdgenImage.h"

namespace kvdgen {

namespace {

// The zones in their number order, as the background groups name them.
constexpr const char* kGroupZones[] = {"caves", "oasis", "lava", "mineral", "crypts", "corruption"};

// A figure's subject not listed here is taken for an enemy and gets "mon_", so a new hero must be
// added.
bool IsHero(const std::string& who) { return who == "fleet" || who == "slade" || who == "artemis" || who == "hamir"; }

bool NameStartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The slot's label decides first; the picture's number counts only for spr_bg_objects_ names.
// Label "lava" gives "bg_lava", and so does such a name with value 2. A value outside the zone
// list falls through to "Default".
std::string BackdropGroup(const SpriteSlot& slot, const Picture& p) {
  if (slot.label == "town") return "town_assets";
  if (slot.label == "intro town" || slot.label == "film" || slot.label == "film overlay" || slot.name == "spr_credits_panorama") return "bg_title";
  for (const char* zone : kGroupZones) {
    if (slot.label == zone) return std::string("bg_") + zone;
  }
  // spr_bg_objects_<zone>: a zone's backdrop details by the zone's number.
  if (NameStartsWith(slot.name, "spr_bg_objects_") && p.value >= 0 && p.value < int(std::size(kGroupZones))) {
    return std::string("bg_") + kGroupZones[p.value];
  }
  return "Default";
}

}  // namespace

std::string TextureGroupOf(const SpriteSlot& slot) {
  // The quest board's boxes, whatever their picture: the town draws them.
  if (NameStartsWith(slot.name, "spr_quest_box_")) return "town_assets";
  const Picture p = Classify(slot);
  switch (p.family) {
    case Family::Talk: return "dialog_portraits";
    case Family::Effect: return "battle_fx";
    // The lower-case name is a group of its own, apart from "UI_assets" below.
    case Family::DieBody: case Family::DieFace: case Family::DieNumeral: case Family::DicePalette: return "ui_assets";
    case Family::White: case Family::Heart: case Family::Stamina: case Family::StatIcon: case Family::Icon:
    case Family::Socket: case Family::Button: case Family::Panel: case Family::ItemSheet: case Family::Lock:
    case Family::Bands: case Family::Meter: case Family::Prompt: case Family::Logo: case Family::Pointer:
    case Family::Portrait: case Family::Mark:
      return "UI_assets";
    case Family::Backdrop: return BackdropGroup(slot, p);
    case Family::House: return "town_assets";
    case Family::Figure:
      if (p.subject.empty()) return "Default";
      // spr_<hero>_chibi_idle: the map's hero standing still.
      if (p.subject.size() > 6 && p.subject.compare(p.subject.size() - 6, 6, "_chibi") == 0) return "map_chibis";
      // The map's small figures have left by now, since their subject still ends in "_chibi":
      // "slade_chibi" went to "map_chibis", while "slade" gives "chr_slade".
      return (IsHero(p.subject) ? "chr_" : "mon_") + p.subject;
    case Family::MapFigure: return "map_chibis";
    default: return "Default";
  }
}

}  // namespace kvdgen
