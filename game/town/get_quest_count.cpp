// get_quest_count(): how many quests the current chapter offers: 3 in chapter 2, 4 in chapter 3,
// one in chapters 4 to 6; undefined in chapter 1, which has none.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(get_chapter);

KV_SCRIPT(get_quest_count) {
  const ksl::Value chapter = ksl.Call(ksl_Script_get_chapter);
  if (chapter == ksl::Value(2)) return 3;
  if (chapter == ksl::Value(3)) return 4;
  if (chapter == ksl::Value(4) || chapter == ksl::Value(5) || chapter == ksl::Value(6)) return 1;
  return ksl::Value();
}
