// The small rules the build and the map ask about a floor: whether it is a boss floor for the
// layout (is_boss_floor) and for the rest of the game (is_boss_floor_real), whether it holds the
// Kohler or the Amethor room, and the run's allowance of random structures by type.
#include "game/map/generation/Floor.h"

KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_huge_room_x);
KV_GLOBAL(g_huge_room_y);
KV_GLOBAL(g_structure_chance);

KV_DECLARE_SCRIPT(get_chapter);

using ksl::Value;
using namespace floor_gen;

namespace {

bool Challenge(ksl::Context& ksl) { return ksl.global[v_g_challenge_mode].Get().Truth(); }
bool FloorIs(ksl::Context& ksl, double floor) { return ksl.global[v_g_dungeon_floor].Get() == Value(floor); }
bool QuestIs(ksl::Context& ksl, double quest) { return ksl.global[v_g_current_quest].Get() == Value(quest); }
double Chapter(ksl::Context& ksl) { return ksl.Call(ksl_Script_get_chapter).Real(); }

bool ChallengeBossFloor(ksl::Context& ksl) { return FloorIs(ksl, 2) || FloorIs(ksl, 6) || FloorIs(ksl, 9); }

// With a cell given: the floor holds the huge room and the cell is its cell.
Value AtHugeRoom(ksl::Context& ksl, const ksl::Arguments& args, bool floor) {
  if (!floor || args.Count() < 2) return floor;
  return args[0] == ksl.global[v_g_huge_room_x].Get() && args[1] == ksl.global[v_g_huge_room_y].Get();
}

}  // namespace

KV_SCRIPT(is_boss_floor) {
  if (Challenge(ksl)) return ChallengeBossFloor(ksl);
  return (FloorIs(ksl, 3) && Chapter(ksl) == 1) || (FloorIs(ksl, 4) && Chapter(ksl) == 6);
}

KV_SCRIPT(is_boss_floor_real) {
  if (Challenge(ksl)) return ChallengeBossFloor(ksl);
  const double chapter = Chapter(ksl);
  if (chapter == 1 || chapter == 2 || chapter == 5) return false;
  return ksl.global[v_g_dungeon_floor].Get() >= Value(4);
}

KV_SCRIPT(is_kohler_room) {
  const bool floor = (QuestIs(ksl, 2) && FloorIs(ksl, 3)) || (Challenge(ksl) && FloorIs(ksl, 2));
  return AtHugeRoom(ksl, args, floor);
}

KV_SCRIPT(is_amethor_room) { return AtHugeRoom(ksl, args, QuestIs(ksl, 6) && FloorIs(ksl, 4)); }

KV_SCRIPT(define_structures_spawn_chance) {
  static constexpr double kChance[30] = {2, 2, 1, 4, 2, 3, 0, 0, 3, 3, 5, 0, 2, 2, 0,
                                         1, 1, 0, 3, 2, 3, 3, 0, 0, 2, 3, 0, 0, 0, 8};
  Value table = Filled(ksl, 30, 0);
  for (int32_t t = 0; t < 30; ++t) {
    const Value chance = kChance[t];
    Array_SetValue(table.Raw(), chance.Raw(), ksl.self.Object(), t);
  }
  ksl.global[v_g_structure_chance] = table;
  return Value();
}
