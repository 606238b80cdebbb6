// Timelines as the event dispatcher reads them: a timeline's moments, each a time and an event
// word. This is the least the dispatcher needs; the timeline code (its chunk, built-ins and
// stepping) fills in the rest and the table behind TimeLine_Get.
//
// An event word is a CEvent pointer, or a script index shifted left by one with the lowest bit
// set; 0 means the moment has no event.
#pragma once
#include <cstdint>

struct CTimeLine {
  int32_t momentCount = 0;
  const int32_t* times = nullptr;       // momentCount entries, ascending
  const uintptr_t* events = nullptr;    // momentCount event words
  const char* name = nullptr;           // what error messages call it

  int32_t GetMomentCount() const { return momentCount; }
  // The moment's event word; 0 when out of range.
  uintptr_t GetMomentEvent(int32_t moment) const {
    return moment >= 0 && moment < momentCount ? events[moment] : 0;
  }
  // The moment's time; 0 when out of range.
  int32_t GetMomentTime(int32_t moment) const { return moment >= 0 && moment < momentCount ? times[moment] : 0; }
  // The first moment whose time is t or later; momentCount when none is.
  int32_t FindMomentIndex(float t) const {
    int32_t low = 0, high = momentCount;
    while (low < high) {
      const int32_t middle = (low + high) / 2;
      if (static_cast<float>(times[middle]) < t) low = middle + 1;
      else high = middle;
    }
    return low;
  }
  // The last moment whose time is t or earlier; -1 when none is.
  int32_t FindLastMomentAtOrBefore(float t) const {
    int32_t low = 0, high = momentCount;
    while (low < high) {
      const int32_t middle = (low + high) / 2;
      if (static_cast<float>(times[middle]) <= t) low = middle + 1;
      else high = middle;
    }
    return low - 1;
  }
};

// The timeline with that index, or null.
CTimeLine* TimeLine_Get(int32_t index);
// The name of the timeline with that index, or null.
const char* TimeLine_GetName(int32_t index);
// Puts a timeline (the caller's) at an index of the table, or clears it with null.
void TimeLine_Set(int32_t index, CTimeLine* timeline);
