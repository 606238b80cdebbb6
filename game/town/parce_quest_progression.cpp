// parce_quest_progression(): unpacks the progression's decimal digits into the stages of the
// chapter's quests, the ones digit into slot 0; the slots past the chapter's count keep theirs.
#include <cmath>
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_quest_intro);

KV_DECLARE_SCRIPT(get_quest_count);

KV_SCRIPT(parce_quest_progression) {
  const double value = ksl.global[v_g_quest_progression].Get().Real();
  double divisor = 1;
  // The count is asked before every pass; with no count (chapter 1) nothing is unpacked.
  for (int32_t i = 0;; ++i) {
    const ksl::Value count = ksl.Call(ksl_Script_get_quest_count);
    if (!count.IsNumber() || !(ksl::Value(i) < count)) break;
    const auto remainder = static_cast<int64_t>(std::fmod(value, divisor * 10));
    ksl.global[v_g_quest_intro][i] = static_cast<double>(remainder / static_cast<int64_t>(divisor));
    divisor *= 10;
  }
  return ksl::Value();
}
