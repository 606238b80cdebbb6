// get_chapter(): the story chapter, 1 to 6: by the floor in a challenge run, by the debug chapter
// while map testing is on, else by the quest progression's ranges.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(DIP_map_testing_enabled);
KV_GLOBAL(DIP_current_chapter);
KV_GLOBAL(g_quest_progression);

namespace {

// The first chapter whose bound the value stays below (`under`) or at (`upTo`); else the last.
int32_t ChapterBy(const ksl::Value& value, const double* bounds, int32_t count, bool upTo) {
  for (int32_t i = 0; i < count; ++i) {
    const ksl::Value bound = bounds[i];
    if (upTo ? value <= bound : value < bound) return i + 1;
  }
  return count + 1;
}

constexpr double kFloorBounds[] = {2, 3, 4, 6, 7};                   // challenge floors, up to
constexpr double kQuestBounds[] = {100, 1999, 30000, 30004, 30009};  // quest progression, below

}  // namespace

KV_SCRIPT(get_chapter) {
  if (ksl.global[v_g_challenge_mode].Get().Truth()) {
    return ChapterBy(ksl.global[v_g_dungeon_floor].Get(), kFloorBounds, 5, true);
  }
  if (ksl.global[v_DIP_map_testing_enabled].Get().Truth()) return ksl.global[v_DIP_current_chapter].Get();
  return ChapterBy(ksl.global[v_g_quest_progression].Get(), kQuestBounds, 5, false);
}
