/*
 * A fixed table of 64 timeline pointers, null where empty: an index outside it reads as null and
 * is ignored on writing, and replaced timelines are not deleted.
 */
#include "runtime/Files/TimeLine/TimeLine.h"

namespace {

constexpr int32_t kCapacity = 64;
CTimeLine* g_TimeLines[kCapacity] = {};

}  // namespace

CTimeLine* TimeLine_Get(int32_t index) { return index >= 0 && index < kCapacity ? g_TimeLines[index] : nullptr; }

const char* TimeLine_GetName(int32_t index) {
  const CTimeLine* timeline = TimeLine_Get(index);
  return timeline != nullptr ? timeline->name : nullptr;
}

void TimeLine_Set(int32_t index, CTimeLine* timeline) {
  if (index >= 0 && index < kCapacity) g_TimeLines[index] = timeline;
}
