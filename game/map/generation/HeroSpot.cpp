/*
 * Fits the hero's standing place to the type of a room's cell. HeroSpotVerdict runs with a
 * candidate as self and adjusts a verdict it is handed, while TakeOverStructure turns a standing
 * structure into the spot instead. SetUpHeroSpot then works on the finished spot in a fixed order:
 * Face, StoryPlaces, storing the position in the room, placing the hero, and last the fishing and
 * volcano moves. Structures are found through parent_room, so they must carry their room
 * beforehand. Positions are pixels with y growing downward, and ksl.self changes inside a With.
 */
#include "game/map/generation/HeroSpot.h"

#include "game/map/generation/Rooms.h"
#include "game/map/generation/Structures.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_quest);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(id);
KV_VARIABLE(type);
KV_VARIABLE(parent_room);
KV_VARIABLE(tile_x);
KV_VARIABLE(tile_y);
KV_VARIABLE(hero_xpos);
KV_VARIABLE(hero_ypos);
KV_VARIABLE(chibi_back);
KV_VARIABLE(fishing);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_FUNCTION(place_meeting);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(place_hero);

using ksl::Value;
using namespace map_tiles;

namespace floor_gen {
namespace {

using namespace assets;
// StructureSetUp.cpp writes the same two numbers into g_types when it claims a cell, so the values
// must agree in both files.
constexpr int32_t kVolcano = 23, kFishing = 18;

// Probes with self's collision mask as if it stood (dx, dy) pixels away; self is not moved.
bool Meets(ksl::Context& ksl, int32_t dx, int32_t dy, int32_t object) {
  return ksl.Call(f_place_meeting, ksl.self[v_x].Get() + Value(dx), ksl.self[v_y].Get() + Value(dy), object).Truth();
}

// Runs each() for every map structure of the room, self being the structure.
template <class Each>
void ForStructures(ksl::Context& ksl, const Value& room, Each&& each) {
  ksl.With(kObjMapInteractable, [&] {
    if (ksl.self[v_parent_room].Get() == room) each();
  });
}

void Move(const Value& instance, const Value& dx, const Value& dy) {
  FieldOf(instance, v_x) = FieldOf(instance, v_x).Get() + dx;
  FieldOf(instance, v_y) = FieldOf(instance, v_y).Get() + dy;
}

bool Is(ksl::Context& ksl, const ksl::Name& global, int32_t value) { return ksl.global[global].Get() == Value(value); }

// Acts for a boss cell in any chapter, but for stairs down only on floor 4 of chapters 3 and 4;
// otherwise the spot keeps its place and chibi_back is left untouched.
void Face(ksl::Context& ksl, const Value& spot, const Value& room, const Value& t, const Value& chapter) {
  if (!(t == Value(kBoss) || (t == Value(kStairsDown) && Is(ksl, v_g_dungeon_floor, 4) &&
                              (chapter == Value(3) || chapter == Value(4))))) {
    return;
  }
  FieldOf(spot, v_chibi_back) = true;
  const bool challengeFour = ksl.global[v_g_challenge_mode].Get().Truth() && chapter == Value(4);
  // Chapter 6, the stairs and chapter 4 in challenge mode skip this diagonal pose and use the
  // straight one below, with the spot directly under the structure.
  if (chapter != Value(6) && t != Value(kStairsDown) && !challengeFour) {
    // The boss steps up and left; the hero faces it from below and to the right.
    ForStructures(ksl, room, [&] {
      if (ksl.self[v_type].Get() != Value(kBoss)) return;
      ksl.self[v_x] = ksl.self[v_x].Get() - Value(48);
      ksl.self[v_y] = ksl.self[v_y].Get() - Value(48);
      // Measured from the boss after its step: a boss at (480, 480) goes to (432, 432) and the
      // spot lands at (469, 504).
      FieldOf(spot, v_x) = ksl.self[v_x].Get() + Value(37);
      FieldOf(spot, v_y) = ksl.self[v_y].Get() + Value(72);
    });
    return;
  }
  ForStructures(ksl, room, [&] {
    if (!IsOneOf(ksl.self[v_type].Get(), {kBoss, kStairsDown})) return;
    // The spot goes one cell below the structure. If a wall or door is there, the structure moves
    // up first, so the spot takes the structure's old tile instead of the blocked one.
    if (Meets(ksl, 0, kCell, kObjWall) || Meets(ksl, 0, kCell, kObjDoor)) ksl.self[v_y] = ksl.self[v_y].Get() - Value(kCell);
    FieldOf(spot, v_x) = ksl.self[v_x].Get();
    FieldOf(spot, v_y) = ksl.self[v_y].Get() + Value(kCell);
  });
}

// The story floors whose stairs rooms have fixed arrangements.
void StoryPlaces(ksl::Context& ksl, const Value& spot, const Value& room, int32_t x, int32_t y, const Value& t,
                 const Value& chapter) {
  const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth();
  if (t == Value(kStairsDown) && Is(ksl, v_g_dungeon_floor, 3) && !challenge) {
    if (Is(ksl, v_g_current_quest, 3)) Move(spot, -24, -12);
    if (Is(ksl, v_g_current_quest, 4)) Move(spot, -24, 24);
    if (Is(ksl, v_g_current_quest, 5)) Move(spot, -24, 0);
  }
  // This moves the stairs and not the spot, whatever the cell type t. Face has already run, so a
  // spot it set below the stairs stays where it was.
  if (Is(ksl, v_g_dungeon_floor, 4)) {
    const Value left = FieldOf(room, v_tile_x).Get(), top = FieldOf(room, v_tile_y).Get();
    const bool six = Is(ksl, v_g_current_quest, 6), seven = Is(ksl, v_g_current_quest, 7);
    const bool eight = Is(ksl, v_g_current_quest, 8);
    ForStructures(ksl, room, [&] {
      if (ksl.self[v_type].Get() != Value(kStairsDown)) return;
      // Tiles are counted from the room's corner: with tile_x 10, quest 6 puts the stairs at tile
      // column 15 and leaves their row alone. Quest 7 sets both axes, quest 8 the row only.
      if (six) ksl.self[v_x] = (left + Value(5)) * Value(kCell);
      if (seven) {
        ksl.self[v_x] = (left + Value(3)) * Value(kCell);
        ksl.self[v_y] = (top + Value(4)) * Value(kCell);
      }
      if (eight) ksl.self[v_y] = (top + Value(3)) * Value(kCell);
    });
  }
  if (chapter == Value(5) && Is(ksl, v_g_dungeon_floor, 5) && !challenge && x == 2 && y == 2) Move(spot, -24, 24);
}

}  // namespace

bool HeroSpotVerdict(ksl::Context& ksl, const Value& room, const Value& t, bool verdict) {
  const bool onWater = t == Value(kWhirlpool);
  // MakeWhirlpoolRoom leaves the floor beside doors as it is. The spot may neither have such floor
  // directly above it nor, by the last test below, stand on it.
  if (onWater && Meets(ksl, 0, -kCell, kObjFloor)) verdict = false;
  if (t == Value(kBridgeRoom) && !Meets(ksl, 0, 0, kObjBridge)) verdict = false;
  if (t == Value(kRiverSource) && !Meets(ksl, 0, 0, kObjWater)) verdict = false;
  // Unlike the tests around it, this one replaces the verdict: a candidate refused earlier is
  // accepted if it meets lava.
  if (t == Value(kVolcano)) verdict = Meets(ksl, 0, 0, kObjLava);
  if (t == Value(kIsland)) {
    // The island's hero stands on the island's own structure.
    const Value self = ksl.self[v_id].Get();
    ForStructures(ksl, room, [&] {
      FieldOf(self, v_x) = ksl.self[v_x].Get();
      FieldOf(self, v_y) = ksl.self[v_y].Get();
    });
    verdict = true;
  }
  if (t == Value(kFishing)) {
    // A side counts when a wall is next to the candidate and no floor lies diagonally below on
    // that side. One such side is enough, and the test can only turn the verdict down.
    const bool right = Meets(ksl, kCell, 0, kObjWall) && !Meets(ksl, kCell, kCell, kObjFloor);
    const bool left = Meets(ksl, -kCell, 0, kObjWall) && !Meets(ksl, -kCell, kCell, kObjFloor);
    if (!right && !left) verdict = false;
  }
  if (onWater && Meets(ksl, 0, 0, kObjFloor)) verdict = false;
  return verdict;
}

Value TakeOverStructure(ksl::Context& ksl, const Value& room) {
  Value last = kNoone;
  // The scale is set on each structure of the room, but only the last one visited changes its
  // type; that overwrites its former kind.
  ForStructures(ksl, room, [&] {
    ksl.self[v_image_xscale] = 1.5;
    ksl.self[v_image_yscale] = 1.5;
    last = ksl.self[v_id].Get();
  });
  if (Found(last)) FieldOf(last, v_type) = kHeroSpot;
  return last;
}

void SetUpHeroSpot(ksl::Context& ksl, const Value& spot, const Value& room, int32_t x, int32_t y, const Value& t) {
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  Face(ksl, spot, room, t, chapter);
  StoryPlaces(ksl, spot, room, x, y, t, chapter);
  // Stored after Face and StoryPlaces have moved the spot, and before place_hero, which is given
  // the room and not the spot.
  FieldOf(room, v_hero_xpos) = FieldOf(spot, v_x).Get();
  FieldOf(room, v_hero_ypos) = FieldOf(spot, v_y).Get();
  if (Is(ksl, v_g_hero_x, x) && Is(ksl, v_g_hero_y, y)) ksl.Call(ksl_Script_place_hero, room, false, false);
  const bool fishing = t == Value(kFishing);
  FieldOf(spot, v_fishing) = fishing;
  if (fishing) {
    // The fishing spot stands one tile beside the hero, on the side of the wall.
    const Value sx = FieldOf(spot, v_x).Get(), sy = FieldOf(spot, v_y).Get();
    ForStructures(ksl, room, [&] {
      if (ksl.self[v_type].Get() != Value(kFishing)) return;
      // Meets probes from self's own position, so the structure is first put on the spot's tile
      // and the wall is looked for from there. With no wall on the right it goes left without a
      // further test.
      ksl.self[v_x] = sx;
      ksl.self[v_y] = sy;
      ksl.self[v_x] = sx + Value(Meets(ksl, kCell, 0, kObjWall) ? kCell : -kCell);
    });
  }
  if (t == Value(kVolcano)) {
    // This nudge comes after the room's hero position was stored, so hero_xpos and hero_ypos keep
    // the values from before it.
    ksl.With(spot, [&] {
      const bool down = Meets(ksl, 0, kCell, kObjLava) && !Meets(ksl, 0, kCell, kObjWall);
      ksl.self[v_y] = ksl.self[v_y].Get() + Value(down ? 12 : -12);
      // The sideways probe already uses the shifted y. Lava below and to the right, with no walls
      // there, moves the spot by (12, 12); a side that fails its test gives -12 on that axis.
      const bool right = Meets(ksl, kCell, 0, kObjLava) && !Meets(ksl, kCell, 0, kObjWall);
      ksl.self[v_x] = ksl.self[v_x].Get() + Value(right ? 12 : -12);
    });
  }
}

}  // namespace floor_gen
