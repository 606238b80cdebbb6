// set_chapter(): a new story starts at the opening of the chapter chosen on the new-story screen:
// the progression, and the quest the hero is on (chapter 3 keeps the quest as it is).
#include <iterator>

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_starting_chapter);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_current_quest);
KV_FUNCTION(int64);

namespace {

struct ChapterStart {
  double progression;
  int32_t quest;  // -1: unchanged
};
constexpr ChapterStart kStarts[] = {{0, 1}, {8, 2}, {1000, 2}, {20000, -1}, {30001, 10}, {30004, 11}, {30009, 12}};

}  // namespace

KV_SCRIPT(set_chapter) {
  const ksl::Value chosen = ksl.global[v_g_starting_chapter].Get();
  for (int32_t chapter = 0; chapter < int32_t(std::size(kStarts)); ++chapter) {
    if (chosen != ksl::Value(chapter)) continue;
    ksl.global[v_g_quest_progression] = kStarts[chapter].progression;
    if (kStarts[chapter].quest >= 0) ksl.global[v_g_current_quest] = ksl.Call(f_int64, kStarts[chapter].quest);
    break;
  }
  return ksl::Value();
}
