/*
 * Turns a tile index into what the tile shows, in two steps: TileSetKindOf finds a set's style and
 * zone by name, and MeaningOf sends the index to the decoder for that style. The dungeon and
 * islands decoders test their own ranges first and leave the rest to Shared, so the order of the
 * tests decides wherever ranges overlap. An index that no test claims comes back as Tile::Empty.
 */
#include "tools/kvdgen/KvdgenTileMeanings.h"

#include "game/rules/AbyssRim.h"

namespace kvdgen {
namespace {

struct Named {
  const char* name;
  TileSetKind kind;
};
constexpr Named kSets[] = {
    {"ts_lava", {TileStyle::Islands, TileZone::Lava}},
    {"ts_caves", {TileStyle::Dungeon, TileZone::Caves}},
    {"ts_crypts", {TileStyle::Dungeon, TileZone::Crypts}},
    {"ts_corrupted", {TileStyle::Dungeon, TileZone::Corrupted}},
    {"ts_corals", {TileStyle::Corals, TileZone::Oasis}},
    {"ts_mineral", {TileStyle::Dungeon, TileZone::Mineral}},
    {"ts_minimap", {TileStyle::Minimap, TileZone::None}},
    {"ts_oasis", {TileStyle::Islands, TileZone::Oasis}},
};

// The numbers follow no formula, so each is listed. Passages come in pairs, visited and not yet:
// 46 and 6 both lead right (mask 4).
TileMeaning Minimap(int32_t index) {
  switch (index) {
    case 2: return {Tile::MiniHero};
    case 3: return {Tile::MiniSymbol, 0, kMiniEnemy};
    case 4: return {Tile::MiniSymbol, 0, kMiniShop};
    case 5: return {Tile::MiniSymbol, 0, kMiniChest};
    case 13: return {Tile::MiniSymbol, 0, kMiniChallenge};
    case 14: return {Tile::MiniSymbol, 0, kMiniStart};
    case 15: return {Tile::MiniSymbol, 0, kMiniStairs};
    case 10: return {Tile::MiniRoom, 0, 0};
    case 11: return {Tile::MiniRoom, 0, 1};
    case 46: return {Tile::MiniPassage, 4, 0};
    case 6: return {Tile::MiniPassage, 4, 1};
    case 47: return {Tile::MiniPassage, 2, 0};
    case 17: return {Tile::MiniPassage, 2, 1};
    case 8: return {Tile::MiniPassage, 8, 0};
    case 48: return {Tile::MiniPassage, 8, 1};
    case 18: return {Tile::MiniPassage, 1, 0};
    case 59: return {Tile::MiniPassage, 1, 1};
    default: return {};
  }
}

// The tiles both map styles share: doors, bridges on doors, abysses, webs and deep floors.
TileMeaning Shared(const TileSetKind& kind, int32_t i) {
  if (i == 32 || i == 33) return {Tile::Door, 0, i - 32};
  // Odd and even give the mask, the pair gives the direction: 35 is a bridge across that goes on
  // to the right, 36 one along that ends in its cell.
  if (i >= 34 && i <= 37) return {Tile::DoorBridge, (i - 34) % 2, (i - 34) / 2};
  if (i >= 48 && i < 64) return {Tile::DeepAbyss, i - 48};
  if (i >= abyss_rim::kPlainTile && i < 80) return {Tile::Abyss, abyss_rim::ShapeOfTile(i)};
  if (i >= 80 && i < 96) return {Tile::Web, i - 80};
  // The mineral island's floors (its rooms have no deep floor): the path across or along, its end.
  if (kind.zone == TileZone::Mineral && i >= 96 && i <= 102) return {Tile::Walkway, 0, i == 102 ? 2 : (i - 96) / 3};
  // In the mineral zone 96 to 102 are already taken by the walkway, which leaves 103 to 111 for
  // this range.
  if (i >= 96 && i < 112) return {Tile::DeepFloor, i - 96};
  return {};
}

TileMeaning Dungeon(const TileSetKind& kind, int32_t i) {
  if (i >= 1 && i < 16) return {Tile::Wall, i};
  if (i == 16) return {Tile::Floor, 0};
  if (i > 16 && i < 32) return {Tile::FloorShade, i - 16};
  if (i == 112) return {Tile::Wall, 0};
  // Must come before the general wall range, which also holds 113 and 114 and would make them
  // plain masks 1 and 2 in the caves.
  if (kind.zone == TileZone::Caves && (i == 113 || i == 114)) return {Tile::TallWall, 0, i - 113};
  // The second stone repeats the wall masks 112 higher: 117 is mask 5, walkable above and to the
  // right.
  if (i > 112 && i < 128) return {Tile::Wall, i - 112, 1};
  // The corrupted zone uses this range for a third stone, so it is tested before the water floors
  // that the other dungeon zones have here.
  if (kind.zone == TileZone::Corrupted && i >= 128 && i < 144) return {Tile::Wall, i - 128, 2};
  if (i >= 128 && i < 144) return {Tile::WaterFloor, i - 128};
  return Shared(kind, i);
}

TileMeaning Islands(const TileSetKind& kind, int32_t i) {
  if ((i >= 1 && i < 16) || (i >= 112 && i < 128)) return {Tile::Sea, i % 16};
  if (i >= 16 && i < 32) return {Tile::Floor, i - 16};
  // The face below a floor is its tile + 16: the floor has a wall below, so only 40-47 occur.
  if (i >= 40 && i < 48) return {Tile::Cliff, i - 32, 0};
  if (i >= 144 && i < 160) return {Tile::Cliff, i - 144, 1};
  // A floor's tile + 48 cuts the floor out of the room's highlight: the floor's own shape.
  if (i >= 64 && i < 80) return {Tile::Floor, i - 64};
  if (i >= 128 && i < 144) return {Tile::WaterFloor, i - 128};
  // These are the water floors' tiles + 48, the same step that leads from a floor to its cut-out
  // above.
  if (i >= 176 && i < 192) return {Tile::WaterFloor, i - 176};
  // Tiles 64 to 79 never get this far, so in an islands set they are floors and not abysses.
  return Shared(kind, i);
}

}  // namespace

// The whole name must match; `kind` is left untouched when none does.
bool TileSetKindOf(const std::string& name, TileSetKind* kind) {
  for (const Named& n : kSets) {
    if (name == n.name) {
      *kind = n.kind;
      return true;
    }
  }
  return false;
}

TileMeaning MeaningOf(const TileSetKind& kind, int32_t index) {
  switch (kind.style) {
    case TileStyle::Minimap: return Minimap(index);
    // Six rows of 16 masks: index 53 is mask 5, variant 3, the lower piece of colour 0. The bounds
    // also keep a negative index from giving a negative mask.
    case TileStyle::Corals: return index >= 0 && index < 96 ? TileMeaning{Tile::Coral, index % 16, index / 16} : TileMeaning{};
    case TileStyle::Islands: return Islands(kind, index);
    case TileStyle::Dungeon: return Dungeon(kind, index);
  }
  return {};
}

}  // namespace kvdgen
